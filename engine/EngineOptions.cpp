/*
 * Holds the table of every option that a run reads: its control kind, the settings section and key
 * it is saved under, and its preset. The table is indexed by the Option value itself, so InfoOf is
 * a single array lookup. A compile-time check keeps the rows in the enum's order, and AllOptions
 * hands them out in that order for saving and loading. Two helpers turn the selected index of the
 * encoding lists into an encoding name.
 */
#include "engine/EngineOptions.h"

#include "platform/TextOps.h"

#include <array>

namespace {

// Section names under which the main window saves the options; the rows of the enum's three
// sections use them in turn.
constexpr std::u16string_view kAggregate = u"主界面.聚合设置v2";
constexpr std::u16string_view kSplit = u"主界面.分割设置v2";
constexpr std::u16string_view kExecution = u"主界面.执行区";
// Checked states are preset with these two texts; combo boxes take a decimal index, and other
// controls take their text as it stands.
constexpr std::u16string_view kOn = u"真";
constexpr std::u16string_view kOff = u"假";

using enum Option;
using enum OptionKind;

// One row per option, in enum order: option, control kind, section, key (the caption, for controls
// bound by caption) and preset. Edit box presets are texts, not numbers, so Number reads "50%" as
// 50. PinyinRatio, the last row, is the only one with an empty section, so it is not saved and
// starts from "5%" at every program start. The presets of FirstLineFormat, FrontParagraphs and
// BackParagraphs contain bracketed placeholders such as [标题] and [主标题].
constexpr std::array kOptions = std::to_array<OptionInfo>({
    { WholeFolder, RadioBox, kAggregate, u"文件夹内全部聚合", kOn },
    { SingleArticle, RadioBox, kAggregate, u"不聚合(单篇处理)", kOff },
    { FixedBatch, RadioBox, kAggregate, u"每", kOff },
    { BatchCount1, EditBox, kAggregate, u"篇数1", u"3" },
    { BatchCount2, EditBox, kAggregate, u"篇数2", u"5" },
    { RandomFileOrder, CheckBox, kAggregate, u"随机文件顺序", kOff },
    { WinLineBreaks, CheckBox, kAggregate, u"矫正为Win换行", kOff },
    { ShuffleParagraphs, CheckBox, kAggregate, u"随机打乱段落", kOff },
    { KeywordAggregation, CheckBox, kAggregate, u"关键词聚合", kOff },
    { SearchTitle, CheckBox, kAggregate, u"搜索标题", kOn },
    { SearchContent, CheckBox, kAggregate, u"搜索内容", kOn },
    { SkipUnmatched, CheckBox, kAggregate, u"搜索不到关键词忽略聚合", kOff },
    { Keywords, LongTextButton, kAggregate, u"聚合的关键词", u"" },
    { ProcessSentences, CheckBox, kAggregate, u"处理句子折行", kOff },
    { ShortestSentences, CheckBox, kAggregate, u"处理为最短句子", kOn },
    { TruncateLongSentences, CheckBox, kAggregate, u"最大长度截断句子", kOff },
    { MinSentenceLength, EditBox, kAggregate, u"最小长度", u"不限" },
    { MaxSentenceLength, EditBox, kAggregate, u"最大长度", u"不限" },
    { RebuildParagraphs, CheckBox, kAggregate, u"句子二次合成段落", kOff },
    { SentenceCount1, EditBox, kAggregate, u"句子数1", u"6" },
    { SentenceCount2, EditBox, kAggregate, u"句子数2", u"10" },
    { WrapInP, CheckBox, kAggregate, u"加<P>", kOff },
    { ReplacePinyin, CheckBox, kAggregate, u"随机替换为拼音", kOff },
    { CapitalizePinyin, CheckBox, kAggregate, u"首字母大写", kOff },
    { PinyinTones, CheckBox, kAggregate, u"带音调", kOn },
    { PinyinUseFormat, CheckBox, kAggregate, u"替换格式", kOff },
    { PinyinFormat, EditBox, kAggregate, u"替换格式", u"汉字[拼音]" },
    { ExtractParagraphs, CheckBox, kAggregate, u"每篇摘取段落", kOff },
    { ExtractByRatio, RadioBox, kAggregate, u"按比例摘取", kOff },
    { ExtractByCount, RadioBox, kAggregate, u"按段落数摘取", kOn },
    { ExtractRatio, EditBox, kAggregate, u"摘取比例", u"50%" },
    { ParagraphCount1, EditBox, kAggregate, u"段落数1", u"3" },
    { ParagraphCount2, EditBox, kAggregate, u"段落数2", u"5" },
    { ExtractPosition, ComboBox, kAggregate, u"摘取位置", u"0" },
    { DeleteLineHeads, CheckBox, kAggregate, u"删除行头序号", kOn },
    { AddLineHeadNumbers, CheckBox, kAggregate, u"添加行头序号", kOn },
    { ResetLineHeads, CheckBox, kAggregate, u"重置行头序号", kOff },
    { DeleteLeadingBlanks, CheckBox, kAggregate, u"删除行头空", kOn },
    { AddIndent, CheckBox, kAggregate, u"添加行头缩进", kOn },
    { UseNumberFormat, CheckBox, kAggregate, u"序号格式", kOff },
    { NumberFormat, EditBox, kAggregate, u"序号格式", u"[数字]." },
    { NumberEachArticle, CheckBox, kAggregate, u"每篇独立序号", kOff },
    { NoMiddleContent, RadioBox, kAggregate, u"不需要", kOn },
    { MiddleUseString, RadioBox, kAggregate, u"使用字符串", kOff },
    { MiddleString, Button, kAggregate, u"字符串", u"" },
    { MiddleUseFile, RadioBox, kAggregate, u"使用文件", kOff },
    { MiddleFile, Button, kAggregate, u"文件", u"" },
    { TitleFileName, RadioBox, kAggregate, u"某个文件名", kOn },
    { TitleTwoFileNames, RadioBox, kAggregate, u"某个文件名+某个文件名2", kOff },
    { TitleFileNameSentence, RadioBox, kAggregate, u"某个文件名+随机一句", kOff },
    { TitleFolderSequence, RadioBox, kAggregate, u"文件夹名+序号", kOff },
    { TitleSentence, RadioBox, kAggregate, u"随机一句", kOff },
    { TitleCustom, RadioBox, kAggregate, u"自定标题", kOff },
    { MainTitles, LongTextButton, kAggregate, u"主标题", u"" },
    { SubTitles, LongTextButton, kAggregate, u"副标题", u"" },
    { TitleFolder, RadioBox, kAggregate, u"文件夹名", kOff },
    { TitleFolderShortName, RadioBox, kAggregate, u"文件夹名+限长文件名", kOff },
    { TitleFolderSentence, RadioBox, kAggregate, u"文件夹名+随机一句", kOff },
    { FileNameMaxLength, EditBox, kAggregate, u"文件名最大长度", u"留空或0为不限长" },
    { TitleFormat, EditBox, kAggregate, u"标题格式", u"[主标题]([副标题])" },
    { TitleAtRandomPlace, CheckBox, kAggregate, u"标题插入到内容随机位置", kOff },
    { TitleAsFirstLine, CheckBox, kAggregate, u"标题插入到内容首行", kOff },
    { TitleInEveryArticle, CheckBox, kAggregate, u"标题插入每篇首行", kOn },
    { LabelFromFileName, CheckBox, kAggregate, u"标题使用原始文件名", kOn },
    { FirstLineFormat, Button, kAggregate, u"首行格式..",
        u"<h2>[标题] <a href=\"#本文导读目录\" title=\"点击回到本文导读目录\" alt=\"点击回到本文导读目录\" "
        u"style=\"font-size: 11pt;color=#ff0000;text-decoration:none\">♂</a></h2>" },
    { InsertNavigation, CheckBox, kAggregate, u"聚合头部插入导航目录", kOff },
    { FrontParagraphs, LongTextButton, kAggregate, u"前置段落",
        u"今天给各位分享<i>[主标题]</i>的知识，其中也会对<i>[副标题]</i>进行解释，如果能碰巧解决你现在面临的问题，"
        u"别忘了关注本站，现在开始吧！" },
    { BackParagraphs, LongTextButton, kAggregate, u"后置段落",
        u"<hr><i>[主标题]</i>的介绍就聊到这里吧，感谢你花时间阅读本站内容，更多关于<i>[副标题]</i>、<i>[主标题]</i>"
        u"的信息别忘了在本站进行查找喔。" },
    { NoNavigationBlock, CheckBox, kAggregate, u"禁止插入导航目录", kOff },
    { CommonOutputFolder, CheckBox, kAggregate, u"不同子目录聚合到共同目录", kOff },
    { FinalParagraphCount, CheckBox, kAggregate, u"聚合最终段落数(不包括导航、前后置描述)", kOff },
    { FinalParagraphs, EditBox, kAggregate, u"聚合最终段落数", u"10" },
    { SplitByParts, RadioBox, kSplit, u"按份数", kOn },
    { PartCount, EditBox, kSplit, u"份数", u"100" },
    { SplitBySize, RadioBox, kSplit, u"按大小", kOff },
    { PartSize, EditBox, kSplit, u"大小", u"10" },
    { SizeUnit, ComboBox, kSplit, u"大小单位", u"1" },
    { SplitByLines, RadioBox, kSplit, u"按行数", kOff },
    { LineCount1, EditBox, kSplit, u"行数1", u"3" },
    { LineCount2, EditBox, kSplit, u"行数2", u"5" },
    { SplitNormalizeLineBreaks, CheckBox, kSplit, u"矫正换行", kOff },
    { SplitTrimLines, CheckBox, kSplit, u"删首尾空", kOff },
    { SplitByChars, RadioBox, kSplit, u"按字数", kOff },
    { CharCount1, EditBox, kSplit, u"字数1", u"300" },
    { CharCount2, EditBox, kSplit, u"字数2", u"500" },
    { SplitBySeparator, RadioBox, kSplit, u"按内容", kOff },
    { SeparatorText, Button, kSplit, u"输入内容..", u"" },
    { MultipleSeparators, CheckBox, kSplit, u"多分割符", kOff },
    { PartNameNumbered, RadioBox, kSplit, u"文件名+序号", kOn },
    { PartNameSentence, RadioBox, kSplit, u"随机一句", kOff },
    { PartNameCustom, RadioBox, kSplit, u"自定标题", kOff },
    { SplitMainTitles, LongTextButton, kSplit, u"主标题", u"" },
    { SplitSubTitles, LongTextButton, kSplit, u"副标题", u"" },
    { TitleSeparator, EditBox, kSplit, u"组合间隔符", u"，" },
    { FolderPerFile, CheckBox, kSplit, u"每个文件分割到独立目录", kOff },
    { FileFilter, EditBox, kExecution, u"文件过滤", u"*.*" },
    { InputEncoding, ComboBox, kExecution, u"输入编码", u"0" },
    { OutputEncoding, ComboBox, kExecution, u"输出编码", u"0" },
    { DeleteOriginals, CheckMark, kExecution, u"删除原文件", kOff },
    { Recurse, CheckMark, kExecution, u"遍历子目录", kOff },
    { StartAggregate, Button, kExecution, u"开始聚合", u"" },
    { StartSplit, Button, kExecution, u"开始分割", u"" },
    { PinyinRatio, EditBox, u"", u"拼音比例:", u"5%" },
});

// Compares each row's option value with its position in the table. A row out of place, or a second
// row for the same option, makes some position differ from its option, and the static_assert below
// then fails the build.
constexpr bool InEnumOrder()
{
    for (size_t i = 0; i < kOptions.size(); ++i) {
        if (static_cast<size_t>(kOptions[i].option) != i)
            return false;
    }
    return true;
}
static_assert(InEnumOrder(), "the option table lists every option once, in the order of the enum");

}

// The table has static storage, so the span stays valid for the whole program; its rows come in
// enum order, the order in which settings are saved and loaded.
std::span<const OptionInfo> AllOptions()
{
    return kOptions;
}

// Relies on the order the static_assert proves, in which an option's enum value is its row index.
// Example: Option::FixedBatch is 2, so the lookup returns the row {FixedBatch, RadioBox,
// "主界面.聚合设置v2", "每", "假"}.
const OptionInfo& InfoOf(Option option)
{
    return kOptions[static_cast<size_t>(option)];
}

// Six entries: index 1 gives "ANSI", 2 "UTF-8", 3 "UTF-16" and 4 "UTF-16BE", while both index 0
// and index 5 give an empty name.
CWString InputEncodingForIndex(int32_t index)
{
    return PickText(index, { u"", u"ANSI", u"UTF-8", u"UTF-16", u"UTF-16BE", u"" });
}

// The output list has five entries, ending at "UTF-16BE"; unlike the input list it has no sixth,
// empty entry.
CWString OutputEncodingForIndex(int32_t index)
{
    return PickText(index, { u"", u"ANSI", u"UTF-8", u"UTF-16", u"UTF-16BE" });
}
