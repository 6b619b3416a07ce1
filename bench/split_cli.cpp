// Splits one text file by lines the way a split run does (encoding detected,
// parts written as read, named file name + number), headless, with the
// options held in memory. Parts go to the result folder beside the file.
// Used by bench/split_compare.sh beside a peer tool.
//
//   split_cli FILE LINES_PER_PART

#include "engine/ArticleEngine.h"
#include "platform/FileSystem.h"
#include "tests/support/MemoryOptions.h"
#include "text/PathFunctions.h"

#include <cstdio>
#include <filesystem>

namespace {

struct OptionsHolder {
    MemoryOptions options;
};

class HeadlessSplit : private OptionsHolder, public ArticleEngine {
public:
    HeadlessSplit(const CWString& file, const CWString& lines) : ArticleEngine(OptionsHolder::options)
    {
        options.Choose(Option::SplitByLines, { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
                                                  Option::SplitByChars, Option::SplitBySeparator });
        options.Set(Option::LineCount1, lines);
        options.Set(Option::LineCount2, lines);
        BaseFolder = GetPathDirectory(file);
    }

protected:
    void BindSettings(int32_t) override { }
};

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE LINES_PER_PART\n", argv[0]);
        return 2;
    }
    CWString file = PathFromNative(std::filesystem::absolute(argv[1]));
    HeadlessSplit run(file, CWString::FromUtf8(argv[2]));
    run.SplitOneFile(file, 1, 1);
    std::fprintf(stderr, "%d parts\n", run.OutputCount);
    return run.OutputCount > 0 ? 0 : 1;
}
