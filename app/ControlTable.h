/*
 * Describes every control of the main window as one constexpr row: id, kind, parent, caption,
 * rectangle, initial state, and extras per kind such as the option it holds, the panel it opens or
 * its button look. The ids are named in ControlId and the rows are sorted by id, so the lookups at
 * the end find a row by binary search, in constant expressions as well as at run time. The
 * screen-reader naming and the button dispatch read the table, and the option binding follows its
 * option column. ControlTable.cpp checks the table's rules with static_asserts, so a row that
 * breaks them stops the build.
 */
#pragma once

#include "engine/EngineOptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What kind of object a control of the main window is.
enum class ControlKind : uint8_t { Panel, Frame, Button, CheckMark, List, Banner, CheckBox, RadioBox, EditBox, Label };

// Colours are COLORREF values (0x00BBGGRR).
inline constexpr uint32_t kNoColour = 0xFFFFFFFF;
// Not a COLORREF: the system's button-face colour.
inline constexpr uint32_t kSystemFace = 0xFF000000;

// How a button looks beyond its caption.
struct ButtonLook {
    // Non-zero only on buttons that show a picture. IsPlainButton compares this and every other
    // field here against the defaults, and any non-button row must keep all of them.
    int32_t icon = 0;
    // 0 keeps the default size. The two start buttons set an icon but leave this 0.
    int32_t iconSize = 0;
    // -1 is the default. Only the two split title buttons change it, to 3.
    int32_t gap = -1;
    // -1 is the default. Rows set 0 (NumberHelp and the two middle buttons) or 20 (StartSplit).
    int32_t margin = -1;
    // Empty: the button keeps its own font.
    std::u16string_view font = u"微软雅黑, 11, 0, 0, 0, 0, 0";
    // 0 on every row except the two start buttons.
    uint32_t transparent = 0;
    // Of the normal look only: hover and pressed keep their own colours.
    uint32_t normalFaceAndBorder = kNoColour;
    // True on every row. IsPlainButton still compares it, so a non-button cannot turn it off.
    bool centred = true;
};

// Where an option panel opens, in the frame of the "设置" button that opens it.
enum class PanelPlace : uint8_t {
    // The value of every non-panel row. ColumnsFitTheKind rejects a panel left at None, and
    // PlacePanel handles None like LeftOfButtonTopsLevel.
    None,
    // From the frame's left edge, its bottom at the button's top.
    AboveButtonFromFrameLeft,
    // Its right edge at the button's left, the bottoms level.
    LeftOfButtonBottomsLevel,
    // Its right edge at the button's left, the tops level.
    LeftOfButtonTopsLevel,
};

// Default: edit boxes centred, labels left-aligned.
enum class TextAlign : uint8_t { Default, Centre, Left };

// What a control has beyond the common look of its kind.
struct ControlExtras {
    // The option that the control holds: saved with the settings and read by the runs.
    std::optional<Option> option = std::nullopt;
    // No check limits the kinds that may carry a tooltip.
    std::u16string_view tooltip = {};
    // Buttons, lists and edit boxes: what a screen reader calls a control
    // that shows no caption (a picture button, a list that its neighbours
    // explain, an edit box), after what labels it on screen.
    std::u16string_view accessibleName = {};
    // Radio boxes whose caption goes on in the controls right of them, as
    // the user reads it ("每 [3] 到 [5] 篇聚合"): those controls in reading
    // order, edit boxes read with their current text.
    std::array<int32_t, 4> captionGoesOn = {};
    // Lists: the items as item text, each item followed by its value line.
    std::u16string_view items = {};
    // Lists: whether the list loads the item icon.
    bool itemIcon = false;
    // Edit boxes: the cue shown while the box is empty.
    std::u16string_view cue = {};
    // Left is allowed only on edit boxes and Centre only on labels (checked). The centred labels
    // are the "-" and "到" between two count boxes.
    TextAlign align = TextAlign::Default;
    // A panel's colour, which its check boxes, radio boxes and labels take
    // too; a label's own background; a check box's fill over its frame.
    uint32_t background = kNoColour;
    // Labels.
    uint32_t textColour = kNoColour;
    // Frames: a heading has a heading's font and colour and no group box lines.
    bool heading = false;
    // "设置" buttons: the panel they open and close.
    int32_t opens = 0;
    // Panels.
    PanelPlace place = PanelPlace::None;
    // Buttons.
    ButtonLook button = {};
};

// One control of the main window: its id, kind, parent (0: the window),
// caption or default text, logical rectangle in the parent, initial state
// (checked for check and radio boxes, the selected item for lists) and what
// it has beyond the common look of its kind.
struct ControlDef {
    // Strictly ascending from kFirstControlId to kLastControlId through the table. It is also the
    // slot the window keeps the control in.
    int32_t id;
    // Decides which extras columns may be non-empty; ColumnsFitTheKind checks every row.
    ControlKind kind;
    // kForm, or the id of a panel, frame or banner with a lower id. x and y are measured in this
    // parent.
    int32_t parent;
    // The caption, the default text of an edit box, or a list's caption. Panels and the banner
    // keep it empty, and so does SizeUnit.
    std::u16string_view text;
    // CaptionGoesOnBesideIt compares x values to prove the continuation controls read left to
    // right after their radio box.
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    // On check and radio boxes, 1 means checked at start. Rows that omit it start at 0.
    int32_t initial = 0;
    ControlExtras extra = {};
};

// Also the first row's id (a static_assert ties the two). The window's per-id slots start here.
inline constexpr int32_t kFirstControlId = 101;
// 237 − 101 + 1 = 137 slots for 136 rows, because id 157 has no row. A static_assert ties this to
// the last row.
inline constexpr int32_t kLastControlId = 237;
// The parent value of controls placed directly on the window. ParentsComeFirst skips rows that use
// it.
inline constexpr int32_t kForm = 0;

// Names for the reader; the values are the ids that the window gives its controls.
namespace ControlId {
// Opened by KeywordSettings and placed above it from the frame's left edge.
inline constexpr int32_t KeywordPanel = 101;
// A button whose name text holds the keyword list; a click edits it in the input box.
inline constexpr int32_t KeywordList = 102;
inline constexpr int32_t SkipUnmatched = 103;
inline constexpr int32_t SearchTitle = 104;
inline constexpr int32_t SearchContent = 105;
// Opened by NumberingSettings, with its bottom level with the button's bottom.
inline constexpr int32_t NumberingPanel = 106;
inline constexpr int32_t NumberEachArticle = 107;
// A picture-only button with an empty caption, so its accessible name is all a screen reader says.
// A click shows the number format help.
inline constexpr int32_t NumberHelp = 108;
inline constexpr int32_t AddLineHeadNumbers = 109;
inline constexpr int32_t NumberFormat = 110;
inline constexpr int32_t UseNumberFormat = 111;
inline constexpr int32_t DeleteLeadingBlanks = 112;
inline constexpr int32_t AddIndent = 113;
inline constexpr int32_t DeleteLineHeads = 114;
// Opened by PinyinSettings, tops level with the button.
inline constexpr int32_t PinyinPanel = 115;
inline constexpr int32_t PinyinFormat = 116;
// The edit box holding Option::PinyinRatio, the last option. ControlTable.cpp derives kOptionCount
// from that option.
inline constexpr int32_t PinyinRatio = 117;
inline constexpr int32_t PinyinUseFormat = 118;
inline constexpr int32_t PinyinTones = 119;
// A label without an option. Its row keeps the default extras.
inline constexpr int32_t PinyinRatioLabel = 120;
inline constexpr int32_t CapitalizePinyin = 121;
// Opened by ExtractionSettings, tops level with the button.
inline constexpr int32_t ExtractionPanel = 122;
// Comes before ParagraphCount1 in id order but sits to its right (x 310 against 264). The dash
// label 125 is between them.
inline constexpr int32_t ParagraphCount2 = 123;
inline constexpr int32_t ParagraphCount1 = 124;
inline constexpr int32_t ParagraphCountDash = 125;
inline constexpr int32_t ExtractByCount = 126;
inline constexpr int32_t ExtractRatio = 127;
inline constexpr int32_t ExtractPosition = 128;
inline constexpr int32_t ExtractByRatio = 129;
// Frame of the split naming radios and title buttons. Its caption matches AggregateTitles'
// caption.
inline constexpr int32_t SplitNaming = 130;
inline constexpr int32_t PartNameNumbered = 131;
inline constexpr int32_t PartNameSentence = 132;
inline constexpr int32_t SplitCustomTitle = 133;
// The title list behind this button is edited in the input box with the one-title-per-line prompt;
// SplitSubTitle 136 works the same way.
inline constexpr int32_t SplitMainTitle = 134;
inline constexpr int32_t TitleSeparator = 135;
inline constexpr int32_t SplitSubTitle = 136;
// Frame of the three "between two articles" radios and the middle string and file buttons.
inline constexpr int32_t Between = 137;
inline constexpr int32_t MiddleString = 138;
// Holds an option but has no input-box row. A click opens a file dialog instead.
inline constexpr int32_t MiddleFile = 139;
inline constexpr int32_t MiddleUseFile = 140;
inline constexpr int32_t MiddleUseString = 141;
inline constexpr int32_t NoMiddleContent = 142;
// A click starts or stops a split run through StartOrStop.
inline constexpr int32_t StartSplit = 143;
// Opened by SentenceSettings, tops level with the button.
inline constexpr int32_t SentencePanel = 144;
inline constexpr int32_t MinSentenceLength = 145;
inline constexpr int32_t MaxLengthLabel = 146;
inline constexpr int32_t MaxSentenceLength = 147;
inline constexpr int32_t WrapInP = 148;
inline constexpr int32_t RebuildParagraphs = 149;
inline constexpr int32_t SentenceCount1 = 150;
inline constexpr int32_t SentenceCount2 = 151;
inline constexpr int32_t SentenceCountTo = 152;
inline constexpr int32_t SentenceCountUnit = 153;
inline constexpr int32_t ShortestSentences = 154;
inline constexpr int32_t TruncateLongSentences = 155;
inline constexpr int32_t MinLengthLabel = 156;
// The one banner, a parent for the encoding lists, the filter box and label, and the two check
// marks. The ids jump from 156 to 158 just before it.
inline constexpr int32_t Banner = 158;
// A list whose items come from its row, each item text followed by a value line.
inline constexpr int32_t OutputEncoding = 159;
inline constexpr int32_t DeleteOriginals = 160;
inline constexpr int32_t FileFilter = 161;
inline constexpr int32_t FileFilterLabel = 162;
inline constexpr int32_t InputEncoding = 163;
inline constexpr int32_t Recurse = 164;
// A heading frame with no children: heading is allowed on frames only.
inline constexpr int32_t SplitHeading = 165;
inline constexpr int32_t AggregateHeading = 166;
// A click starts or stops an aggregation run.
inline constexpr int32_t StartAggregate = 167;
inline constexpr int32_t SplitOther = 168;
inline constexpr int32_t FolderPerFile = 169;
inline constexpr int32_t AggregateOther = 170;
inline constexpr int32_t FinalParagraphs = 171;
inline constexpr int32_t FinalParagraphCount = 172;
inline constexpr int32_t CommonOutputFolder = 173;
// The frame that holds the "设置" buttons. TogglePanel moves each panel into it when the panel
// opens.
inline constexpr int32_t AggregationMode = 174;
// Read into FixedBatch's screen-reader name with its current text, like BatchCount2.
inline constexpr int32_t BatchCount1 = 175;
inline constexpr int32_t BatchCount2 = 176;
// The five "设置" buttons (177–180 and 183) each open one panel. EveryPanelHasOneButton checks this
// pairing.
inline constexpr int32_t NumberingSettings = 177;
inline constexpr int32_t ExtractionSettings = 178;
inline constexpr int32_t PinyinSettings = 179;
inline constexpr int32_t KeywordSettings = 180;
// Keyword aggregation is switched here; the keyword options sit in KeywordPanel behind
// KeywordSettings.
inline constexpr int32_t KeywordAggregation = 181;
inline constexpr int32_t ShuffleParagraphs = 182;
inline constexpr int32_t SentenceSettings = 183;
inline constexpr int32_t BatchCountTo = 184;
// The one radio box with captionGoesOn set. Its screen-reader name reads "每", then the four
// controls to its right in order.
inline constexpr int32_t FixedBatch = 185;
inline constexpr int32_t WholeFolder = 186;
// The last control FixedBatch's caption goes on in.
inline constexpr int32_t BatchCountUnit = 187;
inline constexpr int32_t ReplacePinyin = 188;
inline constexpr int32_t SingleArticle = 189;
inline constexpr int32_t ExtractParagraphs = 190;
inline constexpr int32_t ResetLineHeads = 191;
inline constexpr int32_t RandomFileOrder = 192;
inline constexpr int32_t WinLineBreaks = 193;
inline constexpr int32_t ProcessSentences = 194;
// Frame of the aggregation title radios, the title buttons and the title-placement check boxes.
inline constexpr int32_t AggregateTitles = 195;
// The only edit box aligned Left. It and FileNameMaxLength are the two with a cue.
inline constexpr int32_t TitleFormat = 196;
inline constexpr int32_t FileNameMaxLength = 197;
// The title list behind this button is edited in the input box, with the same prompt as SubTitle.
inline constexpr int32_t MainTitle = 198;
inline constexpr int32_t TitleCustom = 199;
inline constexpr int32_t TitleSentence = 200;
inline constexpr int32_t TitleTwoFileNames = 201;
inline constexpr int32_t TitleFolderSequence = 202;
inline constexpr int32_t TitleFileName = 203;
inline constexpr int32_t SubTitle = 204;
inline constexpr int32_t TitleInEveryArticle = 205;
inline constexpr int32_t TitleAsFirstLine = 206;
inline constexpr int32_t TitleAtRandomPlace = 207;
// The first-line format is edited in the input box with the first-line format prompt.
inline constexpr int32_t FirstLineFormat = 208;
inline constexpr int32_t LabelFromFileName = 209;
inline constexpr int32_t TitleFolderSentence = 210;
inline constexpr int32_t TitleFolder = 211;
inline constexpr int32_t TitleFolderShortName = 212;
inline constexpr int32_t InsertNavigation = 213;
// The front and back paragraph buttons have no input-box row. Their prompt is built around their
// option's preset.
inline constexpr int32_t FrontParagraphs = 214;
inline constexpr int32_t BackParagraphs = 215;
inline constexpr int32_t TitleFormatLabel = 216;
inline constexpr int32_t TitleFileNameSentence = 217;
inline constexpr int32_t NoNavigationBlock = 218;
// Frame of the split mode radios, counts, size unit and separator.
inline constexpr int32_t SplitMode = 219;
// The separator text is edited in the input box. Its prompt mentions the multiple-separator check
// box 232.
inline constexpr int32_t Separator = 220;
inline constexpr int32_t LineCount2 = 221;
inline constexpr int32_t LineCountTo = 222;
inline constexpr int32_t LineCount1 = 223;
inline constexpr int32_t SplitByLines = 224;
inline constexpr int32_t PartSize = 225;
inline constexpr int32_t PartCount = 226;
inline constexpr int32_t SplitByChars = 227;
inline constexpr int32_t CharCountTo = 228;
inline constexpr int32_t CharCount2 = 229;
inline constexpr int32_t SplitBySeparator = 230;
inline constexpr int32_t SplitTrimLines = 231;
inline constexpr int32_t MultipleSeparators = 232;
// A list with an accessible name, since its caption is empty and the part-size box beside it
// explains it.
inline constexpr int32_t SizeUnit = 233;
inline constexpr int32_t SplitByParts = 234;
inline constexpr int32_t SplitBySize = 235;
inline constexpr int32_t CharCount1 = 236;
// The last row, whose id equals kLastControlId.
inline constexpr int32_t SplitNormalizeLineBreaks = 237;
}

using enum ControlKind;

namespace ControlRows {
namespace Id = ControlId;

// Every control in creation order, which is the order of the ids. A row is
// the whole description of its control: what the layout draws, the option it
// holds and the panel it opens. The enabling rules are in their own table.
inline constexpr auto kControls = std::to_array<ControlDef>({
    { Id::KeywordPanel, Panel, kForm, u"", 542, 581, 521, 24, 0,
        { .background = 0xB5FFFF, .place = PanelPlace::AboveButtonFromFrameLeft } },
    { Id::KeywordList, Button, Id::KeywordPanel, u"输入关键词..", 397, 0, 115, 22, 0,
        { .option = Option::Keywords, .button = { .icon = 500, .iconSize = 16 } } },
    { Id::SkipUnmatched, CheckBox, Id::KeywordPanel, u"搜索不到关键词忽略聚合", 198, 0, 218, 22, 0,
        { .option = Option::SkipUnmatched,
            .tooltip = u"从文章的标题或内容中无法找到给定的关键词时，是否忽略该文章的聚合。如果没有忽略，没有关键词的全部文章将归类为【没有关键词】" } },
    { Id::SearchTitle, CheckBox, Id::KeywordPanel, u"搜索标题", 6, 0, 96, 22, 1,
        { .option = Option::SearchTitle, .tooltip = u"从文件名中寻找关键词，找到就归类该篇文章到所属关键词" } },
    { Id::SearchContent, CheckBox, Id::KeywordPanel, u"搜索内容", 102, 0, 96, 22, 1,
        { .option = Option::SearchContent, .tooltip = u"从文件内容中寻找关键词，找到就归类该篇文章到所属关键词" } },
    { Id::NumberingPanel, Panel, kForm, u"", 145, 77, 512, 50, 0,
        { .background = 0x9DCEFF, .place = PanelPlace::LeftOfButtonBottomsLevel } },
    { Id::NumberEachArticle, CheckBox, Id::NumberingPanel, u"每篇独立序号", 401, 0, 115, 22, 0,
        { .option = Option::NumberEachArticle } },
    { Id::NumberHelp, Button, Id::NumberingPanel, u"", 347, 2, 19, 19, 0,
        { .accessibleName = u"序号格式帮助",
            .button = { .icon = 501, .iconSize = 15, .margin = 0, .normalFaceAndBorder = 0x9DCEFF } } },
    { Id::AddLineHeadNumbers, CheckBox, Id::NumberingPanel, u"添加行头序号", 126, 0, 109, 22, 1,
        { .option = Option::AddLineHeadNumbers } },
    { Id::NumberFormat, EditBox, Id::NumberingPanel, u"[数字].", 279, 26, 109, 22, 0,
        { .option = Option::NumberFormat, .accessibleName = u"序号格式" } },
    { Id::UseNumberFormat, CheckBox, Id::NumberingPanel, u"序号格式", 260, 0, 90, 22, 0,
        { .option = Option::UseNumberFormat } },
    { Id::DeleteLeadingBlanks, CheckBox, Id::NumberingPanel, u"删除行头空", 23, 26, 103, 22, 1,
        { .option = Option::DeleteLeadingBlanks } },
    { Id::AddIndent, CheckBox, Id::NumberingPanel, u"添加行头缩进", 143, 26, 109, 22, 1,
        { .option = Option::AddIndent } },
    { Id::DeleteLineHeads, CheckBox, Id::NumberingPanel, u"删除行头序号", 4, 0, 109, 22, 1,
        { .option = Option::DeleteLineHeads } },
    { Id::PinyinPanel, Panel, kForm, u"", 17, 96, 506, 24, 0,
        { .background = 0xD5FFD5, .place = PanelPlace::LeftOfButtonTopsLevel } },
    { Id::PinyinFormat, EditBox, Id::PinyinPanel, u"汉字[拼音]", 417, 0, 82, 22, 0,
        { .option = Option::PinyinFormat,
            .tooltip = u"可以输入[拼音]代表该汉字的拼音来自由定义替换格式",
            .accessibleName = u"替换格式" } },
    { Id::PinyinRatio, EditBox, Id::PinyinPanel, u"5%", 80, 0, 42, 22, 0,
        { .option = Option::PinyinRatio,
            .tooltip = u"如果为5%，就是100个汉字大概有5个汉字会被替换为拼音。如果要全部替换为拼音，则填写为100%",
            .accessibleName = u"拼音比例" } },
    { Id::PinyinUseFormat, CheckBox, Id::PinyinPanel, u"替换格式", 329, 0, 90, 22, 0,
        { .option = Option::PinyinUseFormat,
            .tooltip = u"默认是将汉字替换为拼音，这里可以进一步设置替换格式，如 汉字[拼音] 或 汉字(拼音) 或 汉字{拼音} "
                       u"或任意组合，就可以让汉字和拼音跟随对比" } },
    { Id::PinyinTones, CheckBox, Id::PinyinPanel, u"带音调", 142, 0, 77, 22, 1, { .option = Option::PinyinTones } },
    { Id::PinyinRatioLabel, Label, Id::PinyinPanel, u"拼音比例:", 1, 0, 77, 22 },
    { Id::CapitalizePinyin, CheckBox, Id::PinyinPanel, u"首字母大写", 222, 0, 128, 22, 0,
        { .option = Option::CapitalizePinyin, .tooltip = u"拼音的第一个字母转换为大写" } },
    { Id::ExtractionPanel, Panel, kForm, u"", 542, 613, 511, 24, 0,
        { .background = 0xFFE1C1, .place = PanelPlace::LeftOfButtonTopsLevel } },
    { Id::ParagraphCount2, EditBox, Id::ExtractionPanel, u"5", 310, 0, 32, 22, 0,
        { .option = Option::ParagraphCount2, .accessibleName = u"摘取段落数 最多" } },
    { Id::ParagraphCount1, EditBox, Id::ExtractionPanel, u"3", 264, 0, 32, 22, 0,
        { .option = Option::ParagraphCount1, .accessibleName = u"摘取段落数 最少" } },
    { Id::ParagraphCountDash, Label, Id::ExtractionPanel, u"-", 294, 0, 16, 22, 0, { .align = TextAlign::Centre } },
    { Id::ExtractByCount, RadioBox, Id::ExtractionPanel, u"按段落数摘取", 153, 0, 115, 22, 1,
        { .option = Option::ExtractByCount } },
    { Id::ExtractRatio, EditBox, Id::ExtractionPanel, u"50%", 102, 0, 36, 22, 0,
        { .option = Option::ExtractRatio, .accessibleName = u"摘取比例" } },
    { Id::ExtractPosition, List, Id::ExtractionPanel, u"摘取位置", 358, 0, 142, 22, 0,
        { .option = Option::ExtractPosition, .items = u"开头位置\n0\n中间位置\n0\n尾部位置\n0\n随机位置\n0" } },
    { Id::ExtractByRatio, RadioBox, Id::ExtractionPanel, u"按比例摘取", 2, 0, 105, 22, 0,
        { .option = Option::ExtractByRatio } },
    { Id::SplitNaming, Frame, kForm, u"选择标题", 710, 390, 368, 112 },
    { Id::PartNameNumbered, RadioBox, Id::SplitNaming, u"文件名+序号", 10, 31, 153, 22, 1,
        { .option = Option::PartNameNumbered } },
    { Id::PartNameSentence, RadioBox, Id::SplitNaming, u"随机一句", 10, 61, 109, 22, 0,
        { .option = Option::PartNameSentence } },
    { Id::SplitCustomTitle, RadioBox, Id::SplitNaming, u"自定标题", 10, 89, 115, 22, 0,
        { .option = Option::PartNameCustom } },
    { Id::SplitMainTitle, Button, Id::SplitNaming, u"主标题", 98, 89, 72, 22, 0,
        { .option = Option::SplitMainTitles, .button = { .icon = 502, .iconSize = 16, .gap = 3 } } },
    { Id::TitleSeparator, EditBox, Id::SplitNaming, u"，", 175, 89, 31, 22, 0,
        { .option = Option::TitleSeparator, .accessibleName = u"主标题与副标题的分隔符" } },
    { Id::SplitSubTitle, Button, Id::SplitNaming, u"副标题", 214, 89, 72, 22, 0,
        { .option = Option::SplitSubTitles, .button = { .icon = 503, .iconSize = 16, .gap = 3 } } },
    { Id::Between, Frame, kForm, u"两篇中间", 17, 577, 670, 54 },
    { Id::MiddleString, Button, Id::Between, u"输入..", 194, 30, 77, 22, 0,
        { .option = Option::MiddleString, .button = { .icon = 504, .iconSize = 16, .margin = 0, .font = u"" } } },
    { Id::MiddleFile, Button, Id::Between, u"选择..", 382, 30, 77, 22, 0,
        { .option = Option::MiddleFile, .button = { .icon = 504, .iconSize = 16, .margin = 0, .font = u"" } } },
    { Id::MiddleUseFile, RadioBox, Id::Between, u"使用文件", 297, 30, 94, 22, 0, { .option = Option::MiddleUseFile } },
    { Id::MiddleUseString, RadioBox, Id::Between, u"使用字符串", 91, 30, 96, 22, 0,
        { .option = Option::MiddleUseString } },
    { Id::NoMiddleContent, RadioBox, Id::Between, u"不需要", 11, 30, 96, 22, 1, { .option = Option::NoMiddleContent } },
    { Id::StartSplit, Button, kForm, u"开始分割", 710, 131, 374, 38, 0,
        { .option = Option::StartSplit,
            .button = { .icon = 505, .margin = 20, .font = u"微软雅黑, 15, 0, 0, 0, 0, 0", .transparent = 0xFFFFFF } } },
    { Id::SentencePanel, Panel, kForm, u"", 202, 13, 507, 50, 0,
        { .background = 0xFFE3FF, .place = PanelPlace::LeftOfButtonTopsLevel } },
    { Id::MinSentenceLength, EditBox, Id::SentencePanel, u"不限", 86, 0, 38, 22, 0,
        { .option = Option::MinSentenceLength, .accessibleName = u"句子最小长度" } },
    { Id::MaxLengthLabel, Label, Id::SentencePanel, u"最大长度:", 6, 26, 77, 22 },
    { Id::MaxSentenceLength, EditBox, Id::SentencePanel, u"不限", 86, 26, 38, 22, 0,
        { .option = Option::MaxSentenceLength, .accessibleName = u"句子最大长度" } },
    { Id::WrapInP, CheckBox, Id::SentencePanel, u"加<P>", 441, 26, 64, 22, 0, { .option = Option::WrapInP } },
    { Id::RebuildParagraphs, CheckBox, Id::SentencePanel, u"句子二次合成段落", 334, 0, 154, 22, 0,
        { .option = Option::RebuildParagraphs,
            .tooltip = u"原先是将句子处理为一行的，本选项可以接着将一行行的句子组合为段落" } },
    { Id::SentenceCount1, EditBox, Id::SentencePanel, u"6", 334, 26, 26, 22, 0,
        { .option = Option::SentenceCount1, .accessibleName = u"每段句数 最少" } },
    { Id::SentenceCount2, EditBox, Id::SentencePanel, u"10", 385, 26, 26, 22, 0,
        { .option = Option::SentenceCount2, .accessibleName = u"每段句数 最多" } },
    { Id::SentenceCountTo, Label, Id::SentencePanel, u"到", 362, 26, 19, 22, 0, { .align = TextAlign::Centre } },
    { Id::SentenceCountUnit, Label, Id::SentencePanel, u"句", 418, 26, 31, 22 },
    { Id::ShortestSentences, CheckBox, Id::SentencePanel, u"处理为最短句子", 160, 0, 147, 22, 1,
        { .option = Option::ShortestSentences,
            .tooltip = u"默认是按句号、问号、感叹号进行句子分割的，然后选中本选项，将进一步以逗号分割。" } },
    { Id::TruncateLongSentences, CheckBox, Id::SentencePanel, u"最大长度截断句子", 160, 26, 147, 22, 0,
        { .option = Option::TruncateLongSentences,
            .tooltip = u"如果句子超出最大长度，是否截断句子返回。如果本选项没有被选中，又超出长度，该句子将被放弃。" } },
    { Id::MinLengthLabel, Label, Id::SentencePanel, u"最小长度:", 6, 0, 77, 22 },
    // The banner then takes the client width and the height of its own look.
    { Id::Banner, Banner, kForm, u"", 0, 0, 1118, 73 },
    { Id::OutputEncoding, List, Id::Banner, u"输出", 804, 34, 151, 26, 0,
        { .option = Option::OutputEncoding,
            .items = u"自动识别\n0\nANSI\n0\nUTF-8\n0\nUnicode\n0\nUnicode Be\n0",
            .itemIcon = true } },
    { Id::DeleteOriginals, CheckMark, Id::Banner, u"删除原文件", 968, 34, 118, 26, 0,
        { .option = Option::DeleteOriginals } },
    { Id::FileFilter, EditBox, Id::Banner, u"*.*", 881, 64, 186, 24, 0,
        { .option = Option::FileFilter, .accessibleName = u"文件过滤" } },
    { Id::FileFilterLabel, Label, Id::Banner, u"文件过滤：", 803, 64, 77, 24, 0, { .background = 0xFFFFFF } },
    { Id::InputEncoding, List, Id::Banner, u"输入", 804, 3, 151, 26, 0,
        { .option = Option::InputEncoding,
            .tooltip = u"聚合非文本文件时，输入编码设置为原内容。",
            .items = u"自动识别\n0\nANSI\n0\nUTF-8\n0\nUnicode\n0\nUnicode Be\n0\n原内容\n0",
            .itemIcon = true } },
    { Id::Recurse, CheckMark, Id::Banner, u"遍历子目录", 968, 3, 118, 26, 0, { .option = Option::Recurse } },
    { Id::SplitHeading, Frame, kForm, u"分割设置", 702, 96, 383, 31, 0, { .heading = true } },
    { Id::AggregateHeading, Frame, kForm, u"聚合设置", 10, 96, 677, 31, 0, { .heading = true } },
    { Id::StartAggregate, Button, kForm, u"开始聚合", 17, 131, 670, 38, 0,
        { .option = Option::StartAggregate,
            .button = { .icon = 507, .font = u"微软雅黑, 15, 0, 0, 0, 0, 0", .transparent = 0xFFFFFF } } },
    { Id::SplitOther, Frame, kForm, u"其它选项", 710, 517, 362, 54 },
    { Id::FolderPerFile, CheckBox, Id::SplitOther, u"每个文件分割到独立目录", 10, 32, 191, 22, 0,
        { .option = Option::FolderPerFile, .background = kSystemFace } },
    { Id::AggregateOther, Frame, kForm, u"其它选项", 17, 641, 670, 55 },
    { Id::FinalParagraphs, EditBox, Id::AggregateOther, u"10", 530, 30, 42, 22, 0,
        { .option = Option::FinalParagraphs, .accessibleName = u"聚合最终段落数" } },
    { Id::FinalParagraphCount, CheckBox, Id::AggregateOther, u"聚合最终段落数(不包括导航、前后置描述)", 229, 30, 307, 22, 0,
        { .option = Option::FinalParagraphCount } },
    { Id::CommonOutputFolder, CheckBox, Id::AggregateOther, u"不同子目录聚合到共同目录", 11, 30, 237, 22, 0,
        { .option = Option::CommonOutputFolder, .background = kSystemFace } },
    { Id::AggregationMode, Frame, kForm, u"聚合方式", 17, 174, 670, 128 },
    { Id::BatchCount1, EditBox, Id::AggregationMode, u"3", 49, 97, 26, 19, 0,
        { .option = Option::BatchCount1, .accessibleName = u"每次聚合篇数 最少" } },
    { Id::BatchCount2, EditBox, Id::AggregationMode, u"5", 101, 97, 26, 19, 0,
        { .option = Option::BatchCount2, .accessibleName = u"每次聚合篇数 最多" } },
    { Id::NumberingSettings, Button, Id::AggregationMode, u"设置", 523, 102, 42, 22, 0,
        { .opens = Id::NumberingPanel } },
    { Id::ExtractionSettings, Button, Id::AggregationMode, u"设置", 523, 30, 42, 22, 0,
        { .opens = Id::ExtractionPanel } },
    { Id::PinyinSettings, Button, Id::AggregationMode, u"设置", 523, 78, 42, 22, 0, { .opens = Id::PinyinPanel } },
    { Id::KeywordSettings, Button, Id::AggregationMode, u"设置", 335, 102, 42, 22, 0, { .opens = Id::KeywordPanel } },
    { Id::KeywordAggregation, CheckBox, Id::AggregationMode, u"关键词聚合", 235, 102, 102, 22, 0,
        { .option = Option::KeywordAggregation,
            .tooltip = u"使用关键词来归类文章，然后再根据归类所属关键词，聚合同属关键词的文章" } },
    { Id::ShuffleParagraphs, CheckBox, Id::AggregationMode, u"随机打乱段落", 235, 78, 130, 22, 0,
        { .option = Option::ShuffleParagraphs, .tooltip = u"如果你希望右边的几个选项处理段落时段落是乱序的，请选中" } },
    { Id::SentenceSettings, Button, Id::AggregationMode, u"设置", 523, 54, 42, 22, 0, { .opens = Id::SentencePanel } },
    { Id::BatchCountTo, Label, Id::AggregationMode, u"到", 77, 97, 19, 22, 0, { .align = TextAlign::Centre } },
    { Id::FixedBatch, RadioBox, Id::AggregationMode, u"每", 11, 97, 43, 22, 0,
        { .option = Option::FixedBatch,
            .captionGoesOn = { Id::BatchCount1, Id::BatchCountTo, Id::BatchCount2, Id::BatchCountUnit } } },
    { Id::WholeFolder, RadioBox, Id::AggregationMode, u"文件夹内全部聚合", 11, 65, 178, 22, 1,
        { .option = Option::WholeFolder,
            .tooltip = u"当你遍历子目录或拖放多个目录时，每个目录都是独立聚合的，不会跨目录聚合" } },
    { Id::BatchCountUnit, Label, Id::AggregationMode, u"篇聚合", 133, 97, 63, 22 },
    { Id::ReplacePinyin, CheckBox, Id::AggregationMode, u"随机替换为拼音", 398, 78, 134, 22, 0,
        { .option = Option::ReplacePinyin, .tooltip = u"将部分汉字随机替换为拼音实现伪原创" } },
    { Id::SingleArticle, RadioBox, Id::AggregationMode, u"不聚合(单篇处理)", 11, 33, 157, 22, 0,
        { .option = Option::SingleArticle, .tooltip = u"如果你不需要多篇聚合，而只是想使用右边功能，可以选中" } },
    { Id::ExtractParagraphs, CheckBox, Id::AggregationMode, u"每篇摘取段落", 398, 30, 130, 22, 0,
        { .option = Option::ExtractParagraphs, .tooltip = u"将每篇文章摘取出部分段落再行聚合" } },
    { Id::ResetLineHeads, CheckBox, Id::AggregationMode, u"重置行头序号", 398, 102, 130, 22, 0,
        { .option = Option::ResetLineHeads, .tooltip = u"可以重置行头的序号，删除原来空格并缩进" } },
    { Id::RandomFileOrder, CheckBox, Id::AggregationMode, u"随机文件顺序", 235, 30, 130, 22, 0,
        { .option = Option::RandomFileOrder, .tooltip = u"默认是按读入顺序聚合的，选中的话就会乱序，一般无关紧要" } },
    { Id::WinLineBreaks, CheckBox, Id::AggregationMode, u"矫正为Win换行", 235, 54, 130, 22, 0,
        { .option = Option::WinLineBreaks,
            .tooltip = u"是否统一规范换行格式为win换行，因为还有mac换行、unix换行，个别情况下可能造成处理异常，"
                       u"就需要矫正为win换行，通常也用不着" } },
    { Id::ProcessSentences, CheckBox, Id::AggregationMode, u"处理句子折行", 398, 54, 134, 22, 0,
        { .option = Option::ProcessSentences,
            .tooltip = u"将句子拆分为一行行的，这会导致丢失所有格式，包括html代码和图片" } },
    { Id::AggregateTitles, Frame, kForm, u"选择标题", 17, 307, 670, 262 },
    { Id::TitleFormat, EditBox, Id::AggregateTitles, u"[主标题]([副标题])", 109, 238, 229, 22, 0,
        { .option = Option::TitleFormat,
            .tooltip = u"聚合标题为两个标题时，一个为[主标题]一个为[副标题]，可以使用标题格式自定义组合，标题格式为空时按默认格式组合",
            .accessibleName = u"标题格式",
            .cue = u"可以使用[主标题]和[副标题]自定义组合，留空默认",
            .align = TextAlign::Left } },
    { Id::FileNameMaxLength, EditBox, Id::AggregateTitles, u"留空或0为不限长", 183, 97, 154, 22, 0,
        { .option = Option::FileNameMaxLength,
            .tooltip = u"限长文件名的最大长度，超出则忽略该文件名而只有文件夹名，标题格式也就无效",
            .accessibleName = u"限长文件名的最大长度",
            .cue = u"留空或0为不限长" } },
    { Id::MainTitle, Button, Id::AggregateTitles, u"主标题", 109, 213, 109, 22, 0,
        { .option = Option::MainTitles, .button = { .icon = 502, .iconSize = 16 } } },
    { Id::TitleCustom, RadioBox, Id::AggregateTitles, u"自定标题", 11, 213, 95, 22, 0,
        { .option = Option::TitleCustom } },
    { Id::TitleSentence, RadioBox, Id::AggregateTitles, u"随机一句", 11, 190, 95, 22, 0,
        { .option = Option::TitleSentence } },
    { Id::TitleTwoFileNames, RadioBox, Id::AggregateTitles, u"某个文件名+某个文件名2", 11, 166, 223, 22, 0,
        { .option = Option::TitleTwoFileNames } },
    { Id::TitleFolderSequence, RadioBox, Id::AggregateTitles, u"文件夹名+序号", 11, 50, 159, 22, 0,
        { .option = Option::TitleFolderSequence } },
    { Id::TitleFileName, RadioBox, Id::AggregateTitles, u"某个文件名", 11, 121, 166, 22, 1,
        { .option = Option::TitleFileName } },
    { Id::SubTitle, Button, Id::AggregateTitles, u"副标题", 229, 213, 109, 22, 0,
        { .option = Option::SubTitles, .button = { .icon = 503, .iconSize = 16 } } },
    { Id::TitleInEveryArticle, CheckBox, Id::AggregateTitles, u"标题插入每篇首行", 417, 108, 141, 22, 1,
        { .option = Option::TitleInEveryArticle } },
    { Id::TitleAsFirstLine, CheckBox, Id::AggregateTitles, u"标题插入到内容首行", 398, 57, 186, 22, 0,
        { .option = Option::TitleAsFirstLine } },
    { Id::TitleAtRandomPlace, CheckBox, Id::AggregateTitles, u"标题插入到内容随机位置", 398, 32, 186, 22, 0,
        { .option = Option::TitleAtRandomPlace } },
    { Id::FirstLineFormat, Button, Id::AggregateTitles, u"首行格式..", 417, 84, 115, 22, 0,
        { .option = Option::FirstLineFormat, .button = { .icon = 508, .iconSize = 15 } } },
    { Id::LabelFromFileName, CheckBox, Id::AggregateTitles, u"标题使用原始文件名", 417, 129, 167, 22, 1,
        { .option = Option::LabelFromFileName } },
    { Id::TitleFolderSentence, RadioBox, Id::AggregateTitles, u"文件夹名+随机一句", 11, 74, 159, 22, 0,
        { .option = Option::TitleFolderSentence } },
    { Id::TitleFolder, RadioBox, Id::AggregateTitles, u"文件夹名", 11, 28, 115, 22, 0,
        { .option = Option::TitleFolder } },
    { Id::TitleFolderShortName, RadioBox, Id::AggregateTitles, u"文件夹名+限长文件名", 11, 97, 172, 22, 0,
        { .option = Option::TitleFolderShortName } },
    { Id::InsertNavigation, CheckBox, Id::AggregateTitles, u"聚合头部插入导航目录", 398, 165, 206, 22, 0,
        { .option = Option::InsertNavigation } },
    { Id::FrontParagraphs, Button, Id::AggregateTitles, u"前置段落", 417, 190, 70, 22, 0,
        { .option = Option::FrontParagraphs } },
    { Id::BackParagraphs, Button, Id::AggregateTitles, u"后置段落", 490, 190, 70, 22, 0,
        { .option = Option::BackParagraphs } },
    { Id::TitleFormatLabel, Label, Id::AggregateTitles, u"标题格式：", 29, 238, 85, 22, 0, { .textColour = 0xFF8800 } },
    { Id::TitleFileNameSentence, RadioBox, Id::AggregateTitles, u"某个文件名+随机一句", 11, 144, 223, 22, 0,
        { .option = Option::TitleFileNameSentence } },
    { Id::NoNavigationBlock, CheckBox, Id::AggregateTitles, u"禁止插入导航目录", 418, 214, 166, 22, 0,
        { .option = Option::NoNavigationBlock } },
    { Id::SplitMode, Frame, kForm, u"分割方式", 710, 174, 374, 203 },
    { Id::Separator, Button, Id::SplitMode, u"输入内容..", 86, 179, 102, 22, 0, { .option = Option::SeparatorText } },
    { Id::LineCount2, EditBox, Id::SplitMode, u"5", 198, 94, 80, 22, 0,
        { .option = Option::LineCount2, .accessibleName = u"每份行数 最多" } },
    { Id::LineCountTo, Label, Id::SplitMode, u"到", 171, 94, 19, 22, 0, { .align = TextAlign::Centre } },
    { Id::LineCount1, EditBox, Id::SplitMode, u"3", 86, 94, 80, 22, 0,
        { .option = Option::LineCount1, .accessibleName = u"每份行数 最少" } },
    { Id::SplitByLines, RadioBox, Id::SplitMode, u"按行数", 9, 94, 69, 22, 0, { .option = Option::SplitByLines } },
    { Id::PartSize, EditBox, Id::SplitMode, u"10", 86, 62, 104, 22, 0,
        { .option = Option::PartSize, .accessibleName = u"每份大小" } },
    { Id::PartCount, EditBox, Id::SplitMode, u"100", 86, 31, 192, 22, 0,
        { .option = Option::PartCount, .accessibleName = u"份数" } },
    { Id::SplitByChars, RadioBox, Id::SplitMode, u"按字数", 9, 149, 69, 22, 0, { .option = Option::SplitByChars } },
    { Id::CharCountTo, Label, Id::SplitMode, u"到", 171, 149, 19, 22, 0, { .align = TextAlign::Centre } },
    { Id::CharCount2, EditBox, Id::SplitMode, u"500", 198, 149, 80, 22, 0,
        { .option = Option::CharCount2, .accessibleName = u"每份字数 最多" } },
    { Id::SplitBySeparator, RadioBox, Id::SplitMode, u"按内容", 9, 179, 70, 22, 0,
        { .option = Option::SplitBySeparator } },
    { Id::SplitTrimLines, CheckBox, Id::SplitMode, u"删首尾空", 198, 119, 98, 22, 0,
        { .option = Option::SplitTrimLines, .background = kSystemFace } },
    { Id::MultipleSeparators, CheckBox, Id::SplitMode, u"多分割符", 198, 179, 98, 22, 0,
        { .option = Option::MultipleSeparators } },
    { Id::SizeUnit, List, Id::SplitMode, u"", 198, 62, 80, 22, 1,
        { .option = Option::SizeUnit,
            .accessibleName = u"按大小分割的单位",
            .items = u"B\n0\nKB\n0\nMB\n0\nGB\n0" } },
    { Id::SplitByParts, RadioBox, Id::SplitMode, u"按份数", 9, 31, 70, 22, 1, { .option = Option::SplitByParts } },
    { Id::SplitBySize, RadioBox, Id::SplitMode, u"按大小", 9, 62, 70, 22, 0, { .option = Option::SplitBySize } },
    { Id::CharCount1, EditBox, Id::SplitMode, u"300", 86, 149, 80, 22, 0,
        { .option = Option::CharCount1, .accessibleName = u"每份字数 最少" } },
    { Id::SplitNormalizeLineBreaks, CheckBox, Id::SplitMode, u"矫正换行", 86, 119, 101, 22, 0,
        { .option = Option::SplitNormalizeLineBreaks } },
});
}
using ControlRows::kControls;

// Counts rows of a kind by scanning the whole table. It can be used in constant expressions.
constexpr size_t CountOf(ControlKind kind)
{
    size_t count = 0;
    for (const ControlDef& def : kControls)
        count += def.kind == kind ? 1 : 0;
    return count;
}

// The row of a control id in the table; the table's size for 157 and ids
// outside the window. (The checks of the tables test rows, not pointers: a
// build that keeps null pointer checks cannot compare an address with null
// at compile time.)
constexpr size_t RowOf(int32_t id)
{
    // The engine reads options a score of times per file: the table is in id order.
    size_t low = 0;
    // The search keeps the half-open range [low, high). When it ends, low is the first row whose
    // id is not below the target.
    size_t high = kControls.size();
    while (low < high) {
        // Writing it as low plus half the distance keeps low + high from overflowing.
        const size_t middle = low + (high - low) / 2;
        if (kControls[middle].id < id)
            low = middle + 1;
        else
            high = middle;
    }
    // Example, id 157: rows 0–55 hold ids 101–156 and row 56 holds Banner (158). The search ends
    // at low 56, whose id differs, so 136 comes back.
    return low < kControls.size() && kControls[low].id == id ? low : kControls.size();
}

constexpr bool IsControl(int32_t id)
{
    // False for ids below 101, above 237, and for 157.
    return RowOf(id) < kControls.size();
}

// Whether a control is of a kind; false for an id without a control.
constexpr bool IsOfKind(int32_t id, ControlKind kind)
{
    // Checks IsControl first, so the row index is valid when the kind is read.
    return IsControl(id) && kControls[RowOf(id)].kind == kind;
}

// The definition of a control id; nothing for 157 and ids outside the window.
constexpr const ControlDef* DefOf(int32_t id)
{
    // Returns null exactly where IsControl is false, so callers that may pass any id must test the
    // result.
    return IsControl(id) ? &kControls[RowOf(id)] : nullptr;
}

// Which control holds an option, in binding order.
struct OptionControl {
    // In OptionControls, the entry at index i holds option i.
    Option option;
    // Never 0 in the table, by OneControlPerOption.
    int32_t id;
};
// The option column in option order, with kOptionCount entries. This is the order in which
// settings are bound.
std::span<const OptionControl> OptionControls();
// Indexes the option column directly; by the table's checks the result is never 0.
int32_t ControlOf(Option option);
// The option a control holds, if any.
std::optional<Option> OptionOf(int32_t id);
