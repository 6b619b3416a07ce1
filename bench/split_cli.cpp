// Splits one file the way a split run does, headless, with the options held
// in memory; parts are named file name + number and go to the result folder
// beside the file. Used by bench/split_compare.sh beside split and iconv.
//
//   split_cli FILE MODE AMOUNT [INPUT [OUTPUT]]
//
// MODE: lines (AMOUNT lines per part), chars (AMOUNT characters per part),
// size (AMOUNT bytes of UTF-16 text per part, as "大小" in bytes), parts
// (AMOUNT parts), raw-size (AMOUNT bytes per part of raw bytes), raw-parts.
// INPUT and OUTPUT name the encodings ("" detects / writes as read, "ANSI",
// "UTF-8", "UTF-16", "UTF-16BE"); both default to "". BLOCK_KB in the
// environment sets the size of the blocks read, for measuring its effect.
// DROP=1 in the environment makes it a whole run instead, as a user starts
// it by dropping FILE on "开始分割": FILE may then be a folder, whose files
// are split (what a run keeps of a walk's folders is then measured too).

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TestEngine.h"
#include "text/PathFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };

bool Configure(MemoryOptions& options, std::string_view mode, const CWString& amount)
{
    if (mode.starts_with("raw-")) {
        options.Set(Option::InputEncoding, u"5");
        mode.remove_prefix(4);
    }
    if (mode == "lines") {
        options.Choose(Option::SplitByLines, kSplitModes);
        options.Set(Option::LineCount1, amount);
        options.Set(Option::LineCount2, amount);
    } else if (mode == "chars") {
        options.Choose(Option::SplitByChars, kSplitModes);
        options.Set(Option::CharCount1, amount);
        options.Set(Option::CharCount2, amount);
    } else if (mode == "size") {
        options.Choose(Option::SplitBySize, kSplitModes);
        options.Set(Option::PartSize, amount);
        options.Set(Option::SizeUnit, u"0");
    } else if (mode == "parts") {
        options.Choose(Option::SplitByParts, kSplitModes);
        options.Set(Option::PartCount, amount);
    } else {
        return false;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    TestEngine run;
    if (argc < 4 || !Configure(run.options, argv[2], CWString::FromUtf8(argv[3]))) {
        std::fprintf(stderr, "usage: %s FILE lines|chars|size|parts|raw-size|raw-parts AMOUNT [INPUT [OUTPUT]]\n", argv[0]);
        return 2;
    }
    CWString file = PathFromNative(std::filesystem::absolute(argv[1]));
    if (std::getenv("DROP") != nullptr) {
        HeadlessHost host;
        const ScopedHost installed(host);
        run.OnFilesDropped(StartButton::Split, 1, 0, file);
        // A box besides the summary tells of inputs left out or a failure.
        for (size_t i = 0; i + 1 < host.messages.size(); ++i)
            std::fprintf(stderr, "%s\n", host.messages[i].text.ToUtf8().c_str());
        std::fprintf(stderr, "%d parts\n", run.State().progress.OutputCount);
        return run.State().progress.OutputCount > 0 && host.messages.size() == 1 ? 0 : 1;
    }
    run.State().encodings.InputEncodingName = argc > 4 ? CWString::FromUtf8(argv[4]) : CWString();
    run.State().encodings.OutputEncodingName = argc > 5 ? CWString::FromUtf8(argv[5]) : CWString();
    run.State().progress.BaseFolder = GetPathDirectory(file);
    if (const char* block = std::getenv("BLOCK_KB"))
        run.Splitter().SetBlockBytes(static_cast<size_t>(std::atol(block)) << 10);
    run.SplitOneFile(file, 1, 1);
    std::fprintf(stderr, "%d parts\n", run.State().progress.OutputCount);
    return run.State().progress.OutputCount > 0 ? 0 : 1;
}
