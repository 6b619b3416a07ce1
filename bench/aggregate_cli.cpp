// Aggregates the files of one folder headless, as a run from the folder
// browser would: the folder walk hands the files to the per-file loop, one
// batch holds the whole folder, the output goes below FOLDER/聚合结果. Used by
// bench/aggregate_compare.sh beside `cat`.
//
//   aggregate_cli FOLDER [--all]
//
// Without --all no text option is on (titles by file name, output in each
// input's encoding). With --all every article text option is on, together
// with first lines, titles at random places, navigation, front and back
// paragraphs and a middle string.

#include "engine/ArticleEngine.h"
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <string_view>

namespace {

void TurnEveryTextOptionOn(MemoryOptions& options, ArticleEngine& engine)
{
    for (Option option : { Option::WinLineBreaks, Option::ShuffleParagraphs, Option::ExtractParagraphs,
             Option::ProcessSentences, Option::RebuildParagraphs, Option::WrapInP, Option::ReplacePinyin,
             Option::ResetLineHeads, Option::TitleAsFirstLine, Option::TitleAtRandomPlace, Option::InsertNavigation })
        options.Check(option);
    options.Choose(Option::ExtractByRatio, { Option::ExtractByRatio, Option::ExtractByCount });
    options.Set(Option::ExtractRatio, u"80%");
    options.Choose(Option::MiddleUseString, { Option::NoMiddleContent, Option::MiddleUseString, Option::MiddleUseFile });
    options.Set(Option::MiddleString, u"\r\n<hr>\r\n");
    options.Choose(Option::TitleFileNameSentence,
        { Option::TitleFileName, Option::TitleTwoFileNames, Option::TitleFileNameSentence, Option::TitleFolderSequence,
            Option::TitleSentence, Option::TitleCustom, Option::TitleFolder, Option::TitleFolderShortName,
            Option::TitleFolderSentence });
    engine.State().navigation.FrontParagraphs.Add(u"今天给各位分享<i>[主标题]</i>的知识，其中也会对<i>[副标题]</i>进行解释。");
    engine.State().navigation.BackParagraphs.Add(u"<hr><i>[主标题]</i>的介绍就聊到这里吧。");
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [--all]\n", argv[0]);
        return 2;
    }
    TestEngine engine;
    MemoryOptions& options = engine.options;
    if (argc > 2 && std::string_view(argv[2]) == "--all")
        TurnEveryTextOptionOn(options, engine);

    engine.SetMode(StartButton::Aggregate);
    engine.State().encodings.InputEncodingName = InputEncodingForIndex(options.SelectedIndex(Option::InputEncoding));
    engine.State().encodings.OutputEncodingName = OutputEncodingForIndex(options.SelectedIndex(Option::OutputEncoding));
    engine.Walk.WalkFolder(CWString::FromUtf8(argv[1]), options.Text(Option::FileFilter), 0, u"聚合结果|分割结果|原文件备份");
    engine.FinishOpenBatch();
    std::fprintf(stderr, "%d output(s)\n", engine.State().progress.OutputCount);
    return engine.State().progress.OutputCount > 0 ? 0 : 1;
}
