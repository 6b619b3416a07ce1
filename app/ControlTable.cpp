#include "app/ControlTable.h"

#include <algorithm>

namespace {

using enum Option;

constexpr auto kOptionControls = std::to_array<OptionControl>({
    { WholeFolder, 186 }, { SingleArticle, 189 }, { FixedBatch, 185 }, { BatchCount1, 175 }, { BatchCount2, 176 },
    { RandomFileOrder, 192 }, { WinLineBreaks, 193 }, { ShuffleParagraphs, 182 }, { KeywordAggregation, 181 },
    { SearchTitle, 104 }, { SearchContent, 105 }, { SkipUnmatched, 103 }, { Keywords, 102 },
    { ProcessSentences, 194 }, { ShortestSentences, 154 }, { TruncateLongSentences, 155 },
    { MinSentenceLength, 145 }, { MaxSentenceLength, 147 }, { RebuildParagraphs, 149 }, { SentenceCount1, 150 },
    { SentenceCount2, 151 }, { WrapInP, 148 }, { ReplacePinyin, 188 }, { CapitalizePinyin, 121 },
    { PinyinTones, 119 }, { PinyinUseFormat, 118 }, { PinyinFormat, 116 }, { ExtractParagraphs, 190 },
    { ExtractByRatio, 129 }, { ExtractByCount, 126 }, { ExtractRatio, 127 }, { ParagraphCount1, 124 },
    { ParagraphCount2, 123 }, { ExtractPosition, 128 }, { DeleteLineHeads, 114 }, { AddLineHeadNumbers, 109 },
    { ResetLineHeads, 191 }, { DeleteLeadingBlanks, 112 }, { AddIndent, 113 }, { UseNumberFormat, 111 },
    { NumberFormat, 110 }, { NumberEachArticle, 107 }, { NoMiddleContent, 142 }, { MiddleUseString, 141 },
    { MiddleString, 138 }, { MiddleUseFile, 140 }, { MiddleFile, 139 }, { TitleFileName, 203 },
    { TitleTwoFileNames, 201 }, { TitleFileNameSentence, 217 }, { TitleFolderSequence, 202 },
    { TitleSentence, 200 }, { TitleCustom, 199 }, { MainTitles, 198 }, { SubTitles, 204 }, { TitleFolder, 211 },
    { TitleFolderShortName, 212 }, { TitleFolderSentence, 210 }, { FileNameMaxLength, 197 },
    { TitleFormat, 196 }, { TitleAtRandomPlace, 207 }, { TitleAsFirstLine, 206 }, { TitleInEveryArticle, 205 },
    { LabelFromFileName, 209 }, { FirstLineFormat, 208 }, { InsertNavigation, 213 }, { FrontParagraphs, 214 },
    { BackParagraphs, 215 }, { NoNavigationBlock, 218 }, { CommonOutputFolder, 173 },
    { FinalParagraphCount, 172 }, { FinalParagraphs, 171 },
    { SplitByParts, 234 }, { PartCount, 226 }, { SplitBySize, 235 }, { PartSize, 225 }, { SizeUnit, 233 },
    { SplitByLines, 224 }, { LineCount1, 223 }, { LineCount2, 221 }, { SplitNormalizeLineBreaks, 237 },
    { SplitTrimLines, 231 }, { SplitByChars, 227 }, { CharCount1, 236 }, { CharCount2, 229 },
    { SplitBySeparator, 230 }, { SeparatorText, 220 }, { MultipleSeparators, 232 }, { PartNameNumbered, 131 },
    { PartNameSentence, 132 }, { PartNameCustom, 133 }, { SplitMainTitles, 134 }, { SplitSubTitles, 136 },
    { TitleSeparator, 135 }, { FolderPerFile, 169 },
    { FileFilter, 161 }, { InputEncoding, 163 }, { OutputEncoding, 159 }, { DeleteOriginals, 160 },
    { Recurse, 164 }, { StartAggregate, 167 }, { StartSplit, 143 },
    { PinyinRatio, 117 },
});

constexpr bool InOptionOrder()
{
    for (size_t i = 0; i < kOptionControls.size(); ++i) {
        if (static_cast<size_t>(kOptionControls[i].option) != i)
            return false;
    }
    return true;
}
static_assert(InOptionOrder(), "one control for every option, in the order of the option table");

constexpr bool InIdOrder()
{
    for (size_t i = 1; i < kControls.size(); ++i) {
        if (kControls[i].id <= kControls[i - 1].id)
            return false;
    }
    return true;
}
static_assert(InIdOrder(), "controls are created in the order of their ids");

struct IdText {
    int32_t id;
    std::u16string_view text;
};

constexpr auto kTooltips = std::to_array<IdText>({
    { 103, u"从文章的标题或内容中无法找到给定的关键词时，是否忽略该文章的聚合。如果没有忽略，没有关键词的全部文章将归类为【没有关键词】" },
    { 104, u"从文件名中寻找关键词，找到就归类该篇文章到所属关键词" },
    { 105, u"从文件内容中寻找关键词，找到就归类该篇文章到所属关键词" },
    { 116, u"可以输入[拼音]代表该汉字的拼音来自由定义替换格式" },
    { 117, u"如果为5%，就是100个汉字大概有5个汉字会被替换为拼音。如果要全部替换为拼音，则填写为100%" },
    { 118, u"默认是将汉字替换为拼音，这里可以进一步设置替换格式，如 汉字[拼音] 或 汉字(拼音) 或 汉字{拼音} "
           u"或任意组合，就可以让汉字和拼音跟随对比" },
    { 121, u"拼音的第一个字母转换为大写" },
    { 149, u"原先是将句子处理为一行的，本选项可以接着将一行行的句子组合为段落" },
    { 154, u"默认是按句号、问号、感叹号进行句子分割的，然后选中本选项，将进一步以逗号分割。" },
    { 155, u"如果句子超出最大长度，是否截断句子返回。如果本选项没有被选中，又超出长度，该句子将被放弃。" },
    { 163, u"聚合非文本文件时，输入编码设置为原内容。" },
    { 181, u"使用关键词来归类文章，然后再根据归类所属关键词，聚合同属关键词的文章" },
    { 182, u"如果你希望右边的几个选项处理段落时段落是乱序的，请选中" },
    { 186, u"当你遍历子目录或拖放多个目录时，每个目录都是独立聚合的，不会跨目录聚合" },
    { 188, u"将部分汉字随机替换为拼音实现伪原创" },
    { 189, u"如果你不需要多篇聚合，而只是想使用右边功能，可以选中" },
    { 190, u"将每篇文章摘取出部分段落再行聚合" },
    { 191, u"可以重置行头的序号，删除原来空格并缩进" },
    { 192, u"默认是按读入顺序聚合的，选中的话就会乱序，一般无关紧要" },
    { 193, u"是否统一规范换行格式为win换行，因为还有mac换行、unix换行，个别情况下可能造成处理异常，"
           u"就需要矫正为win换行，通常也用不着" },
    { 194, u"将句子拆分为一行行的，这会导致丢失所有格式，包括html代码和图片" },
    { 196, u"聚合标题为两个标题时，一个为[主标题]一个为[副标题]，可以使用标题格式自定义组合，标题格式为空时按默认格式组合" },
    { 197, u"限长文件名的最大长度，超出则忽略该文件名而只有文件夹名，标题格式也就无效" },
});

constexpr auto kListItems = std::to_array<IdText>({
    { 128, u"开头位置\n0\n中间位置\n0\n尾部位置\n0\n随机位置\n0" },
    { 159, u"自动识别\n0\nANSI\n0\nUTF-8\n0\nUnicode\n0\nUnicode Be\n0" },
    { 163, u"自动识别\n0\nANSI\n0\nUTF-8\n0\nUnicode\n0\nUnicode Be\n0\n原内容\n0" },
    { 233, u"B\n0\nKB\n0\nMB\n0\nGB\n0" },
});

constexpr auto kButtonLooks = std::to_array<ButtonLook>({
    { .id = 102, .icon = 500, .iconSize = 16 },
    { .id = 108, .icon = 501, .iconSize = 15, .margin = 0, .normalFaceAndBorder = 0x9DCEFF },
    { .id = 134, .icon = 502, .iconSize = 16, .gap = 3 },
    { .id = 136, .icon = 503, .iconSize = 16, .gap = 3 },
    { .id = 138, .icon = 504, .iconSize = 16, .margin = 0, .font = u"" },
    { .id = 139, .icon = 504, .iconSize = 16, .margin = 0, .font = u"" },
    { .id = 143, .icon = 505, .margin = 20, .font = u"微软雅黑, 15, 0, 0, 0, 0, 0", .transparent = 0xFFFFFF },
    { .id = 167, .icon = 507, .font = u"微软雅黑, 15, 0, 0, 0, 0, 0", .transparent = 0xFFFFFF },
    { .id = 198, .icon = 502, .iconSize = 16 },
    { .id = 204, .icon = 503, .iconSize = 16 },
    { .id = 208, .icon = 508, .iconSize = 15 },
});

template <class Table>
std::u16string_view TextIn(const Table& table, int32_t id)
{
    const auto found = std::ranges::find(table, id, &IdText::id);
    return found == table.end() ? std::u16string_view() : found->text;
}

}

const ControlDef* DefOf(int32_t id)
{
    // The engine reads options a score of times per file: the table is in id order.
    const auto found = std::ranges::lower_bound(kControls, id, {}, &ControlDef::id);
    return found == kControls.end() || found->id != id ? nullptr : &*found;
}

std::span<const OptionControl> OptionControls()
{
    return kOptionControls;
}

int32_t ControlOf(Option option)
{
    return kOptionControls[static_cast<size_t>(option)].id;
}

std::optional<Option> OptionOf(int32_t id)
{
    const auto found = std::ranges::find(kOptionControls, id, &OptionControl::id);
    if (found == kOptionControls.end())
        return std::nullopt;
    return found->option;
}

std::u16string_view TooltipOf(int32_t id)
{
    return TextIn(kTooltips, id);
}

std::u16string_view ListItemsOf(int32_t id)
{
    return TextIn(kListItems, id);
}

uint32_t PanelColour(int32_t id)
{
    switch (id) {
    case ControlId::KeywordPanel: return 0xB5FFFF;
    case ControlId::NumberingPanel: return 0x9DCEFF;
    case ControlId::PinyinPanel: return 0xD5FFD5;
    case ControlId::ExtractionPanel: return 0xFFE1C1;
    default: return 0xFFE3FF;
    }
}

bool ShowsItemIcon(int32_t listId)
{
    return listId == ControlId::InputEncoding || listId == ControlId::OutputEncoding;
}

ButtonLook LookOf(int32_t buttonId)
{
    const auto found = std::ranges::find(kButtonLooks, buttonId, &ButtonLook::id);
    return found == kButtonLooks.end() ? ButtonLook { .id = buttonId } : *found;
}
