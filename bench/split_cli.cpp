// Splits one text file by lines the way a split run does (encoding detected,
// parts written as read, named file name + number), headless, with the
// options held in memory. Parts go to the result folder beside the file.
// Used by bench/split_compare.sh beside a peer tool.
//
//   split_cli FILE LINES_PER_PART

#include "platform/FileSystem.h"
#include "tests/support/TestEngine.h"
#include "text/PathFunctions.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE LINES_PER_PART\n", argv[0]);
        return 2;
    }
    CWString file = PathFromNative(std::filesystem::absolute(argv[1]));
    const CWString lines = CWString::FromUtf8(argv[2]);
    TestEngine run;
    run.options.Choose(Option::SplitByLines,
        { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines, Option::SplitByChars, Option::SplitBySeparator });
    run.options.Set(Option::LineCount1, lines);
    run.options.Set(Option::LineCount2, lines);
    run.BaseFolder = GetPathDirectory(file);
    run.SplitOneFile(file, 1, 1);
    std::fprintf(stderr, "%d parts\n", run.OutputCount);
    return run.OutputCount > 0 ? 0 : 1;
}
