#pragma once

#include "engine/EngineOptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What kind of object a control of the main window is.
enum class ControlKind : uint8_t { Panel, Frame, Button, CheckMark, List, Banner, CheckBox, RadioBox, EditBox, Label };

// One control of the main window: its id, kind, parent (0: the window),
// caption or default text, logical rectangle in the parent and initial state
// (checked for check and radio boxes, the selected item for lists).
struct ControlDef {
    int32_t id;
    ControlKind kind;
    int32_t parent;
    std::u16string_view text;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t initial = 0;
};

inline constexpr int32_t kFirstControlId = 101;
inline constexpr int32_t kLastControlId = 237;
inline constexpr int32_t kForm = 0;

namespace ControlId {
inline constexpr int32_t KeywordPanel = 101;
inline constexpr int32_t KeywordList = 102;
inline constexpr int32_t NumberingPanel = 106;
inline constexpr int32_t NumberHelp = 108;
inline constexpr int32_t NumberFormat = 110;
inline constexpr int32_t PinyinPanel = 115;
inline constexpr int32_t PinyinRatio = 117;
inline constexpr int32_t ExtractionPanel = 122;
inline constexpr int32_t SplitNaming = 130;
inline constexpr int32_t SplitCustomTitle = 133;
inline constexpr int32_t SplitMainTitle = 134;
inline constexpr int32_t SplitSubTitle = 136;
inline constexpr int32_t Between = 137;
inline constexpr int32_t MiddleString = 138;
inline constexpr int32_t MiddleFile = 139;
inline constexpr int32_t StartSplit = 143;
inline constexpr int32_t SentencePanel = 144;
inline constexpr int32_t Banner = 158;
inline constexpr int32_t OutputEncoding = 159;
inline constexpr int32_t InputEncoding = 163;
inline constexpr int32_t SplitHeading = 165;
inline constexpr int32_t AggregateHeading = 166;
inline constexpr int32_t StartAggregate = 167;
inline constexpr int32_t SplitOther = 168;
inline constexpr int32_t AggregateOther = 170;
inline constexpr int32_t AggregationMode = 174;
inline constexpr int32_t NumberingSettings = 177;
inline constexpr int32_t ExtractionSettings = 178;
inline constexpr int32_t PinyinSettings = 179;
inline constexpr int32_t KeywordSettings = 180;
inline constexpr int32_t SentenceSettings = 183;
inline constexpr int32_t AggregateTitles = 195;
inline constexpr int32_t MainTitle = 198;
inline constexpr int32_t SubTitle = 204;
inline constexpr int32_t FirstLineFormat = 208;
inline constexpr int32_t FrontParagraphs = 214;
inline constexpr int32_t BackParagraphs = 215;
inline constexpr int32_t SplitMode = 219;
inline constexpr int32_t Separator = 220;
}

using enum ControlKind;

// Every control in creation order, which is the order of the ids.
inline constexpr auto kControls = std::to_array<ControlDef>({
    { 101, Panel, kForm, u"", 542, 581, 521, 24 },
    { 102, Button, 101, u"输入关键词..", 397, 0, 115, 22 },
    { 103, CheckBox, 101, u"搜索不到关键词忽略聚合", 198, 0, 218, 22 },
    { 104, CheckBox, 101, u"搜索标题", 6, 0, 96, 22, 1 },
    { 105, CheckBox, 101, u"搜索内容", 102, 0, 96, 22, 1 },
    { 106, Panel, kForm, u"", 145, 77, 512, 50 },
    { 107, CheckBox, 106, u"每篇独立序号", 401, 0, 115, 22 },
    { 108, Button, 106, u"", 347, 2, 19, 19 },
    { 109, CheckBox, 106, u"添加行头序号", 126, 0, 109, 22, 1 },
    { 110, EditBox, 106, u"[数字].", 279, 26, 109, 22 },
    { 111, CheckBox, 106, u"序号格式", 260, 0, 90, 22 },
    { 112, CheckBox, 106, u"删除行头空", 23, 26, 103, 22, 1 },
    { 113, CheckBox, 106, u"添加行头缩进", 143, 26, 109, 22, 1 },
    { 114, CheckBox, 106, u"删除行头序号", 4, 0, 109, 22, 1 },
    { 115, Panel, kForm, u"", 17, 96, 506, 24 },
    { 116, EditBox, 115, u"汉字[拼音]", 417, 0, 82, 22 },
    { 117, EditBox, 115, u"5%", 80, 0, 42, 22 },
    { 118, CheckBox, 115, u"替换格式", 329, 0, 90, 22 },
    { 119, CheckBox, 115, u"带音调", 142, 0, 77, 22, 1 },
    { 120, Label, 115, u"拼音比例:", 1, 0, 77, 22 },
    { 121, CheckBox, 115, u"首字母大写", 222, 0, 128, 22 },
    { 122, Panel, kForm, u"", 542, 613, 511, 24 },
    { 123, EditBox, 122, u"5", 310, 0, 32, 22 },
    { 124, EditBox, 122, u"3", 264, 0, 32, 22 },
    { 125, Label, 122, u"-", 294, 0, 16, 22 },
    { 126, RadioBox, 122, u"按段落数摘取", 153, 0, 115, 22, 1 },
    { 127, EditBox, 122, u"50%", 102, 0, 36, 22 },
    { 128, List, 122, u"摘取位置", 358, 0, 142, 22, 0 },
    { 129, RadioBox, 122, u"按比例摘取", 2, 0, 105, 22 },
    { 130, Frame, kForm, u"选择标题", 710, 390, 368, 112 },
    { 131, RadioBox, 130, u"文件名+序号", 10, 31, 153, 22, 1 },
    { 132, RadioBox, 130, u"随机一句", 10, 61, 109, 22 },
    { 133, RadioBox, 130, u"自定标题", 10, 89, 115, 22 },
    { 134, Button, 130, u"主标题", 98, 89, 72, 22 },
    { 135, EditBox, 130, u"，", 175, 89, 31, 22 },
    { 136, Button, 130, u"副标题", 214, 89, 72, 22 },
    { 137, Frame, kForm, u"两篇中间", 17, 577, 670, 54 },
    { 138, Button, 137, u"输入..", 194, 30, 77, 22 },
    { 139, Button, 137, u"选择..", 382, 30, 77, 22 },
    { 140, RadioBox, 137, u"使用文件", 297, 30, 94, 22 },
    { 141, RadioBox, 137, u"使用字符串", 91, 30, 96, 22 },
    { 142, RadioBox, 137, u"不需要", 11, 30, 96, 22, 1 },
    { 143, Button, kForm, u"开始分割", 710, 131, 374, 38 },
    { 144, Panel, kForm, u"", 202, 13, 507, 50 },
    { 145, EditBox, 144, u"不限", 86, 0, 38, 22 },
    { 146, Label, 144, u"最大长度:", 6, 26, 77, 22 },
    { 147, EditBox, 144, u"不限", 86, 26, 38, 22 },
    { 148, CheckBox, 144, u"加<P>", 441, 26, 64, 22 },
    { 149, CheckBox, 144, u"句子二次合成段落", 334, 0, 154, 22 },
    { 150, EditBox, 144, u"6", 334, 26, 26, 22 },
    { 151, EditBox, 144, u"10", 385, 26, 26, 22 },
    { 152, Label, 144, u"到", 362, 26, 19, 22 },
    { 153, Label, 144, u"句", 418, 26, 31, 22 },
    { 154, CheckBox, 144, u"处理为最短句子", 160, 0, 147, 22, 1 },
    { 155, CheckBox, 144, u"最大长度截断句子", 160, 26, 147, 22 },
    { 156, Label, 144, u"最小长度:", 6, 0, 77, 22 },
    // The banner then takes the client width and the height of its own look.
    { 158, Banner, kForm, u"", 0, 0, 1118, 73 },
    { 159, List, 158, u"输出", 804, 34, 151, 26, 0 },
    { 160, CheckMark, 158, u"删除原文件", 968, 34, 118, 26 },
    { 161, EditBox, 158, u"*.*", 881, 64, 186, 24 },
    { 162, Label, 158, u"文件过滤：", 803, 64, 77, 24 },
    { 163, List, 158, u"输入", 804, 3, 151, 26, 0 },
    { 164, CheckMark, 158, u"遍历子目录", 968, 3, 118, 26 },
    { 165, Frame, kForm, u"分割设置", 702, 96, 383, 31 },
    { 166, Frame, kForm, u"聚合设置", 10, 96, 677, 31 },
    { 167, Button, kForm, u"开始聚合", 17, 131, 670, 38 },
    { 168, Frame, kForm, u"其它选项", 710, 517, 362, 54 },
    { 169, CheckBox, 168, u"每个文件分割到独立目录", 10, 32, 191, 22 },
    { 170, Frame, kForm, u"其它选项", 17, 641, 670, 55 },
    { 171, EditBox, 170, u"10", 530, 30, 42, 22 },
    { 172, CheckBox, 170, u"聚合最终段落数(不包括导航、前后置描述)", 229, 30, 307, 22 },
    { 173, CheckBox, 170, u"不同子目录聚合到共同目录", 11, 30, 237, 22 },
    { 174, Frame, kForm, u"聚合方式", 17, 174, 670, 128 },
    { 175, EditBox, 174, u"3", 49, 97, 26, 19 },
    { 176, EditBox, 174, u"5", 101, 97, 26, 19 },
    { 177, Button, 174, u"设置", 523, 102, 42, 22 },
    { 178, Button, 174, u"设置", 523, 30, 42, 22 },
    { 179, Button, 174, u"设置", 523, 78, 42, 22 },
    { 180, Button, 174, u"设置", 335, 102, 42, 22 },
    { 181, CheckBox, 174, u"关键词聚合", 235, 102, 102, 22 },
    { 182, CheckBox, 174, u"随机打乱段落", 235, 78, 130, 22 },
    { 183, Button, 174, u"设置", 523, 54, 42, 22 },
    { 184, Label, 174, u"到", 77, 97, 19, 22 },
    { 185, RadioBox, 174, u"每", 11, 97, 43, 22 },
    { 186, RadioBox, 174, u"文件夹内全部聚合", 11, 65, 178, 22, 1 },
    { 187, Label, 174, u"篇聚合", 133, 97, 63, 22 },
    { 188, CheckBox, 174, u"随机替换为拼音", 398, 78, 134, 22 },
    { 189, RadioBox, 174, u"不聚合(单篇处理)", 11, 33, 157, 22 },
    { 190, CheckBox, 174, u"每篇摘取段落", 398, 30, 130, 22 },
    { 191, CheckBox, 174, u"重置行头序号", 398, 102, 130, 22 },
    { 192, CheckBox, 174, u"随机文件顺序", 235, 30, 130, 22 },
    { 193, CheckBox, 174, u"矫正为Win换行", 235, 54, 130, 22 },
    { 194, CheckBox, 174, u"处理句子折行", 398, 54, 134, 22 },
    { 195, Frame, kForm, u"选择标题", 17, 307, 670, 262 },
    { 196, EditBox, 195, u"[主标题]([副标题])", 109, 238, 229, 22 },
    { 197, EditBox, 195, u"留空或0为不限长", 183, 97, 154, 22 },
    { 198, Button, 195, u"主标题", 109, 213, 109, 22 },
    { 199, RadioBox, 195, u"自定标题", 11, 213, 95, 22 },
    { 200, RadioBox, 195, u"随机一句", 11, 190, 95, 22 },
    { 201, RadioBox, 195, u"某个文件名+某个文件名2", 11, 166, 223, 22 },
    { 202, RadioBox, 195, u"文件夹名+序号", 11, 50, 159, 22 },
    { 203, RadioBox, 195, u"某个文件名", 11, 121, 166, 22, 1 },
    { 204, Button, 195, u"副标题", 229, 213, 109, 22 },
    { 205, CheckBox, 195, u"标题插入每篇首行", 417, 108, 141, 22, 1 },
    { 206, CheckBox, 195, u"标题插入到内容首行", 398, 57, 186, 22 },
    { 207, CheckBox, 195, u"标题插入到内容随机位置", 398, 32, 186, 22 },
    { 208, Button, 195, u"首行格式..", 417, 84, 115, 22 },
    { 209, CheckBox, 195, u"标题使用原始文件名", 417, 129, 167, 22, 1 },
    { 210, RadioBox, 195, u"文件夹名+随机一句", 11, 74, 159, 22 },
    { 211, RadioBox, 195, u"文件夹名", 11, 28, 115, 22 },
    { 212, RadioBox, 195, u"文件夹名+限长文件名", 11, 97, 172, 22 },
    { 213, CheckBox, 195, u"聚合头部插入导航目录", 398, 165, 206, 22 },
    { 214, Button, 195, u"前置段落", 417, 190, 70, 22 },
    { 215, Button, 195, u"后置段落", 490, 190, 70, 22 },
    { 216, Label, 195, u"标题格式：", 29, 238, 85, 22 },
    { 217, RadioBox, 195, u"某个文件名+随机一句", 11, 144, 223, 22 },
    { 218, CheckBox, 195, u"禁止插入导航目录", 418, 214, 166, 22 },
    { 219, Frame, kForm, u"分割方式", 710, 174, 374, 203 },
    { 220, Button, 219, u"输入内容..", 86, 179, 102, 22 },
    { 221, EditBox, 219, u"5", 198, 94, 80, 22 },
    { 222, Label, 219, u"到", 171, 94, 19, 22 },
    { 223, EditBox, 219, u"3", 86, 94, 80, 22 },
    { 224, RadioBox, 219, u"按行数", 9, 94, 69, 22 },
    { 225, EditBox, 219, u"10", 86, 62, 104, 22 },
    { 226, EditBox, 219, u"100", 86, 31, 192, 22 },
    { 227, RadioBox, 219, u"按字数", 9, 149, 69, 22 },
    { 228, Label, 219, u"到", 171, 149, 19, 22 },
    { 229, EditBox, 219, u"500", 198, 149, 80, 22 },
    { 230, RadioBox, 219, u"按内容", 9, 179, 70, 22 },
    { 231, CheckBox, 219, u"删首尾空", 198, 119, 98, 22 },
    { 232, CheckBox, 219, u"多分割符", 198, 179, 98, 22 },
    { 233, List, 219, u"", 198, 62, 80, 22, 1 },
    { 234, RadioBox, 219, u"按份数", 9, 31, 70, 22, 1 },
    { 235, RadioBox, 219, u"按大小", 9, 62, 70, 22 },
    { 236, EditBox, 219, u"300", 86, 149, 80, 22 },
    { 237, CheckBox, 219, u"矫正换行", 86, 119, 101, 22 },
});

constexpr size_t CountOf(ControlKind kind)
{
    size_t count = 0;
    for (const ControlDef& def : kControls)
        count += def.kind == kind ? 1 : 0;
    return count;
}

// The definition of a control id; nothing for 157 and ids outside the window.
const ControlDef* DefOf(int32_t id);

// Which control holds an option, in binding order.
struct OptionControl {
    Option option;
    int32_t id;
};
std::span<const OptionControl> OptionControls();
int32_t ControlOf(Option option);
// The option a control holds, if any.
std::optional<Option> OptionOf(int32_t id);

// The tooltip of a control, empty when it has none.
std::u16string_view TooltipOf(int32_t id);
// The items of a list as item text (each item followed by its value line).
std::u16string_view ListItemsOf(int32_t id);
// The background of a panel, in COLORREF.
uint32_t PanelColour(int32_t id);
// Whether a list loads the item icon: only the two encoding lists show one.
bool ShowsItemIcon(int32_t listId);

// How a button looks beyond its caption.
struct ButtonLook {
    int32_t id;
    int32_t icon = 0;
    int32_t iconSize = 0;
    int32_t gap = -1;
    int32_t margin = -1;
    std::u16string_view font = u"微软雅黑, 11, 0, 0, 0, 0, 0";
    uint32_t transparent = 0;
    // Of the normal look only: hover and pressed keep their own colours.
    uint32_t normalFaceAndBorder = 0xFFFFFFFF;
    bool centred = true;
};
ButtonLook LookOf(int32_t buttonId);
