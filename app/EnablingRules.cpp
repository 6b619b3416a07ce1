#include "app/MainWindow.h"

#include <algorithm>
#include <array>

using namespace ControlId;

namespace {

// What a rule reads of a control it depends on.
enum class Reads : uint8_t {
    // The box's window exists and the box is checked.
    Checked,
    // Checked, and enabled.
    CheckedAndUsable,
    // Enabled: a control that a row above has just enabled or disabled.
    Usable,
};
using enum Reads;

// The target is enabled iff one of the controls in `anyOf` holds as read.
// The trigger is the check box whose click applies the row, or the group
// (frame) whose radio boxes apply it. The rows of a trigger run in table
// order, so that a row can read a target set just above it.
struct EnablingRule {
    int32_t trigger;
    int32_t target;
    Reads reads;
    std::array<int32_t, 5> anyOf;
};

// clang-format off
constexpr auto kRules = std::to_array<EnablingRule>({
    // trigger            target                    reads              any of
    { Between,             MiddleString,             CheckedAndUsable, { MiddleUseString } },
    { Between,             MiddleFile,               CheckedAndUsable, { MiddleUseFile } },

    { AggregateTitles,     MainTitle,                Checked,          { TitleCustom } },
    { AggregateTitles,     SubTitle,                 Checked,          { TitleCustom } },
    { AggregateTitles,     FileNameMaxLength,        Checked,          { TitleFolderShortName } },
    { AggregateTitles,     TitleFormat,              Checked,          { TitleFolderShortName, TitleCustom,
                                                                         TitleTwoFileNames, TitleFileNameSentence,
                                                                         TitleFolderSentence } },

    { SplitMode,           PartCount,                Checked,          { SplitByParts } },
    { SplitMode,           PartSize,                 CheckedAndUsable, { SplitBySize } },
    { SplitMode,           SizeUnit,                 Checked,          { SplitBySize } },
    { SplitMode,           LineCount1,               CheckedAndUsable, { SplitByLines } },
    { SplitMode,           LineCount2,               Usable,           { LineCount1 } },
    { SplitMode,           SplitTrimLines,           Usable,           { LineCount1 } },
    { SplitMode,           SplitNormalizeLineBreaks, Usable,           { LineCount1 } },
    { SplitMode,           CharCount1,               CheckedAndUsable, { SplitByChars } },
    { SplitMode,           CharCount2,               Usable,           { CharCount1 } },
    { SplitMode,           Separator,                CheckedAndUsable, { SplitBySeparator } },
    { SplitMode,           MultipleSeparators,       Usable,           { Separator } },

    { SplitNaming,         SplitMainTitle,           Checked,          { SplitCustomTitle } },
    { SplitNaming,         SplitSubTitle,            Checked,          { SplitCustomTitle } },
    { SplitNaming,         TitleSeparator,           Checked,          { SplitCustomTitle } },

    { DeleteLineHeads,     DeleteLeadingBlanks,      Checked,          { DeleteLineHeads, AddLineHeadNumbers } },
    { AddLineHeadNumbers,  DeleteLeadingBlanks,      Checked,          { DeleteLineHeads, AddLineHeadNumbers } },
    { UseNumberFormat,     NumberFormat,             Checked,          { UseNumberFormat } },
    { FinalParagraphCount, FinalParagraphs,          CheckedAndUsable, { FinalParagraphCount } },
    { PinyinUseFormat,     PinyinFormat,             Checked,          { PinyinUseFormat } },
    { TitleAsFirstLine,    TitleInEveryArticle,      CheckedAndUsable, { TitleAsFirstLine } },
    { TitleAsFirstLine,    LabelFromFileName,        CheckedAndUsable, { TitleAsFirstLine } },
    { TitleAsFirstLine,    FirstLineFormat,          CheckedAndUsable, { TitleAsFirstLine } },
    { RebuildParagraphs,   SentenceCount1,           Checked,          { RebuildParagraphs } },
    { RebuildParagraphs,   SentenceCount2,           Usable,           { SentenceCount1 } },
    { RebuildParagraphs,   WrapInP,                  Usable,           { SentenceCount2 } },
    { InsertNavigation,    FrontParagraphs,          CheckedAndUsable, { InsertNavigation } },
    { InsertNavigation,    BackParagraphs,           CheckedAndUsable, { InsertNavigation } },
    { InsertNavigation,    NoNavigationBlock,        CheckedAndUsable, { InsertNavigation } },
});
// clang-format on

// A "设置" button is usable iff its check box is; made unusable, it first
// closes its panel if that is open.
struct PanelRule {
    int32_t checkBox;
    int32_t settings;
};

// Applied on the click of any check box, before the rules of the box.
constexpr PanelRule kKeywordPanelRule { KeywordAggregation, KeywordSettings };

constexpr auto kPanelRules = std::to_array<PanelRule>({
    { ResetLineHeads, NumberingSettings },
    { ExtractParagraphs, ExtractionSettings },
    { ProcessSentences, SentenceSettings },
    { ReplacePinyin, PinyinSettings },
});

// Raw input is copied as it is: the options that rework its text, and the
// output encoding, mean nothing for it.
constexpr auto kUnusableForRawInput = std::to_array<int32_t>({
    WinLineBreaks, ShuffleParagraphs, ProcessSentences, ReplacePinyin, MiddleUseString, OutputEncoding,
    TitleSentence, TitleFolderSentence, TitleFileNameSentence, TitleAsFirstLine, TitleAtRandomPlace,
    ExtractParagraphs, InsertNavigation, FinalParagraphCount, ResetLineHeads, SearchContent,
    PartNameSentence, SplitByLines, SplitByChars, SplitBySeparator,
});

// The check boxes whose rules read one of those controls, applied again once
// they are switched.
constexpr auto kBoxesToApplyAgain = std::to_array<int32_t>({
    ProcessSentences, ReplacePinyin, ExtractParagraphs, InsertNavigation, TitleAsFirstLine, FinalParagraphCount,
    ResetLineHeads, KeywordAggregation,
});

// A rule is applied by the click of a check box or of a radio box in a group.
constexpr bool IsTrigger(int32_t id)
{
    if (IsOfKind(id, ControlKind::CheckBox))
        return true;
    return std::ranges::any_of(
        kControls, [id](const ControlDef& def) { return def.parent == id && def.kind == ControlKind::RadioBox; });
}

constexpr bool IsBox(int32_t id)
{
    return IsOfKind(id, ControlKind::CheckBox) || IsOfKind(id, ControlKind::RadioBox);
}

// A radio group's rules read the boxes of the group; a row that reads
// whether a control is usable reads one that a row above it has just set.
constexpr bool ReadsWhatItMay(size_t row, int32_t id)
{
    const EnablingRule& rule = kRules[row];
    if (rule.reads != Usable) {
        const ControlDef* def = DefOf(id);
        return IsBox(id) && (def->kind == ControlKind::CheckBox || def->parent == rule.trigger);
    }
    for (size_t above = 0; above < row; ++above) {
        if (kRules[above].trigger == rule.trigger && kRules[above].target == id)
            return true;
    }
    return false;
}

constexpr bool RulesFitTheControls()
{
    for (size_t row = 0; row < kRules.size(); ++row) {
        const EnablingRule& rule = kRules[row];
        if (!IsTrigger(rule.trigger) || !IsControl(rule.target) || rule.anyOf[0] == 0)
            return false;
        for (int32_t id : rule.anyOf) {
            if (id != 0 && !ReadsWhatItMay(row, id))
                return false;
        }
    }
    return true;
}
static_assert(RulesFitTheControls(), "every rule reads the controls it may, in an order that gives it their new state");

constexpr bool EveryPanelButtonHasItsRule()
{
    for (const ControlDef& def : kControls) {
        if (def.extra.opens == 0)
            continue;
        const auto governs = [&def](const PanelRule& rule) {
            return rule.settings == def.id && IsOfKind(rule.checkBox, ControlKind::CheckBox);
        };
        if (!governs(kKeywordPanelRule) && std::ranges::none_of(kPanelRules, governs))
            return false;
    }
    return true;
}
static_assert(EveryPanelButtonHasItsRule(), "every \"设置\" button follows a check box");

constexpr bool RawInputListsAreControls()
{
    const auto isCheckBox = [](int32_t id) { return IsOfKind(id, ControlKind::CheckBox); };
    return std::ranges::all_of(kUnusableForRawInput, IsControl) && std::ranges::all_of(kBoxesToApplyAgain, isCheckBox);
}
static_assert(RawInputListsAreControls(), "the raw-input lists name controls, and check boxes to apply again");

bool Holds(const rg_my_main_window& window, Reads reads, int32_t id)
{
    switch (reads) {
    case Checked: return window.CheckButton(id).HasWindow() && window.CheckButton(id).IsChecked();
    case CheckedAndUsable: return window.IsCheckedAndUsable(id);
    case Usable: return window.IsUsable(id);
    }
    return false;
}

}

void rg_my_main_window::Enable(int32_t id, bool enabled)
{
    const ControlDef* def = DefOf(id);
    if (def->kind == ControlKind::Button || def->kind == ControlKind::CheckMark) {
        rg_TavenorAnNiu1& button = Button(id);
        if ((button.State == ButtonState::Disabled) == !enabled)
            return;
        button.State = enabled ? ButtonState::Normal : ButtonState::Disabled;
        button.Redraw();
        return;
    }
    if (def->kind == ControlKind::List) {
        List(id).SetDisabled(!enabled);
        return;
    }
    Control(id)->SetEnabled(enabled);
}

int32_t rg_my_main_window::OnInputEncodingChanged(CWinControl& sender)
{
    if (sender.Id() != InputEncoding)
        return 0;
    const int32_t index = List(InputEncoding).GetSelectedIndex();
    ApplyRawInputRule(index == m_run.State().encodings.RawInputIndex);
    return 0;
}

void rg_my_main_window::ApplyRawInputRule(bool raw)
{
    for (int32_t id : kUnusableForRawInput)
        Enable(id, !raw);
    OnRadioClick(*Control(MiddleUseString));
    for (int32_t id : kBoxesToApplyAgain)
        OnCheckBoxClick(*Control(id));
    OnRadioClick(*Control(SplitByLines));
}

int32_t rg_my_main_window::OnRadioClick(CWinControl& sender)
{
    const ControlDef* def = DefOf(sender.Id());
    if (def && def->kind == ControlKind::RadioBox)
        ApplyRules(def->parent);
    return 0;
}

int32_t rg_my_main_window::OnCheckBoxClick(CWinControl& sender)
{
    ApplyPanelRule(kKeywordPanelRule.checkBox, kKeywordPanelRule.settings);
    const int32_t id = sender.Id();
    for (const PanelRule& rule : kPanelRules) {
        if (rule.checkBox == id)
            ApplyPanelRule(rule.checkBox, rule.settings);
    }
    ApplyRules(id);
    return 0;
}

void rg_my_main_window::ApplyRules(int32_t trigger)
{
    for (const EnablingRule& rule : kRules) {
        if (rule.trigger != trigger)
            continue;
        const auto holds = [&](int32_t id) { return id != 0 && Holds(*this, rule.reads, id); };
        Enable(rule.target, std::ranges::any_of(rule.anyOf, holds));
    }
}

int32_t rg_my_main_window::CheckBoxOfSettings(int32_t settingsButton)
{
    if (kKeywordPanelRule.settings == settingsButton)
        return kKeywordPanelRule.checkBox;
    const auto* rule = std::ranges::find(kPanelRules, settingsButton, &PanelRule::settings);
    return rule != kPanelRules.end() ? rule->checkBox : 0;
}

void rg_my_main_window::ApplyPanelRule(int32_t checkBox, int32_t settingsButton)
{
    const bool usable = IsCheckedAndUsable(checkBox);
    if (!usable && Button(settingsButton).GetCaption() == CWString(u"关闭"))
        OnButtonClick(Button(settingsButton));
    Enable(settingsButton, usable);
}
