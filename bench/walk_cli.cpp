// One whole aggregation run over a tree of folders, as a user starts it by
// dropping the tree's top folder on "开始聚合": every folder below it is
// walked (遍历子目录), each folder is one batch, titles come from a file
// name. The results go to 聚合结果 beside FOLDER. bench/walk_compare.sh also
// builds it against an older commit, so it uses nothing the engine and the
// test doubles did not offer there.
//
//   walk_cli FOLDER EXPECTED
//
// Prints the number of outputs; exits 0 only when it is EXPECTED, so that a
// run that did less work never passes for a faster one.

#include "engine/ArticleEngine.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TestEngine.h"

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    int32_t expected = 0;
    const char* end = argc == 3 ? argv[2] + std::strlen(argv[2]) : nullptr;
    if (argc != 3 || std::from_chars(argv[2], end, expected).ptr != end || expected < 0) {
        std::fprintf(stderr, "usage: %s FOLDER EXPECTED (the number of outputs)\n", argv[0]);
        return 2;
    }
    // Each batch draws the article that gives its title from a generator
    // seeded by the clock: a fixed tick makes every run draw the same ones,
    // so that two builds write the same outputs.
    const ScopedFixedTick fixedTick(20240601);
    HeadlessHost host;
    const ScopedHost installed(host);
    TestEngine engine;
    engine.options.Check(Option::Recurse);
    engine.options.Choose(Option::WholeFolder, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
    engine.OnFilesDropped(StartButton::Aggregate, 1, 0, CWString::FromUtf8(argv[1]));

    // A box besides the summary tells of inputs left out or a failure.
    for (const HeadlessHost::Message& message : host.messages)
        std::fprintf(stderr, "%s\n", message.text.ToUtf8().c_str());
    const int32_t outputs = engine.State().progress.OutputCount;
    std::printf("%d\n", outputs);
    if (outputs != expected) {
        std::fprintf(stderr, "%d output(s), not %d\n", outputs, expected);
        return 1;
    }
    return 0;
}
