#include "app/MainWindow.h"

#include <initializer_list>

namespace {

bool IsIn(int32_t id, std::initializer_list<int32_t> ids)
{
    for (int32_t candidate : ids) {
        if (candidate == id)
            return true;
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
    if (sender.Id() != ControlId::InputEncoding)
        return 0;
    const int32_t index = List(ControlId::InputEncoding).GetSelectedIndex();
    ApplyRawInputRule(index == RawInputIndex);
    return 0;
}

void rg_my_main_window::ApplyRawInputRule(bool raw)
{
    for (int32_t id : { ControlId::WinLineBreaks, ControlId::ShuffleParagraphs, ControlId::ProcessSentences,
             ControlId::ReplacePinyin, ControlId::MiddleUseString })
        Enable(id, !raw);
    Enable(ControlId::OutputEncoding, !raw);
    OnRadioClick(*Control(ControlId::MiddleUseString));
    for (int32_t id : { ControlId::TitleSentence, ControlId::TitleFolderSentence, ControlId::TitleFileNameSentence,
             ControlId::TitleAsFirstLine, ControlId::TitleAtRandomPlace, ControlId::ExtractParagraphs,
             ControlId::InsertNavigation, ControlId::FinalParagraphCount, ControlId::ResetLineHeads,
             ControlId::SearchContent })
        Enable(id, !raw);
    for (int32_t id : { ControlId::ProcessSentences, ControlId::ReplacePinyin, ControlId::ExtractParagraphs,
             ControlId::InsertNavigation, ControlId::TitleAsFirstLine, ControlId::FinalParagraphCount,
             ControlId::ResetLineHeads, ControlId::KeywordAggregation })
        OnCheckBoxClick(*Control(id));
    for (int32_t id :
        { ControlId::PartNameSentence, ControlId::SplitByLines, ControlId::SplitByChars, ControlId::SplitBySeparator })
        Enable(id, !raw);
    OnRadioClick(*Control(ControlId::SplitByLines));
}

int32_t rg_my_main_window::OnRadioClick(CWinControl& sender)
{
    const ControlDef* def = DefOf(sender.Id());
    if (!def || def->kind != ControlKind::RadioBox)
        return 0;
    auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    switch (def->parent) {
    case ControlId::Between:
        Enable(ControlId::MiddleString, IsCheckedAndUsable(ControlId::MiddleUseString));
        Enable(ControlId::MiddleFile, IsCheckedAndUsable(ControlId::MiddleUseFile));
        break;
    case ControlId::AggregateTitles:
        Enable(ControlId::MainTitle, checked(ControlId::TitleCustom));
        Enable(ControlId::SubTitle, checked(ControlId::TitleCustom));
        Enable(ControlId::FileNameMaxLength, checked(ControlId::TitleFolderShortName));
        Enable(ControlId::TitleFormat,
            checked(ControlId::TitleFolderShortName) || checked(ControlId::TitleCustom)
                || checked(ControlId::TitleTwoFileNames) || checked(ControlId::TitleFileNameSentence)
                || checked(ControlId::TitleFolderSentence));
        break;
    case ControlId::SplitMode: ApplySplitModeRule(); break;
    case ControlId::SplitNaming:
        for (int32_t id : { ControlId::SplitMainTitle, ControlId::SplitSubTitle, ControlId::TitleSeparator })
            Enable(id, checked(ControlId::SplitCustomTitle));
        break;
    default: break;
    }
    return 0;
}

void rg_my_main_window::ApplySplitModeRule()
{
    const auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    Enable(ControlId::PartCount, checked(ControlId::SplitByParts));
    Enable(ControlId::PartSize, IsCheckedAndUsable(ControlId::SplitBySize));
    Enable(ControlId::SizeUnit, checked(ControlId::SplitBySize));
    Enable(ControlId::LineCount1, IsCheckedAndUsable(ControlId::SplitByLines));
    for (int32_t id : { ControlId::LineCount2, ControlId::SplitTrimLines, ControlId::SplitNormalizeLineBreaks })
        Enable(id, IsUsable(ControlId::LineCount1));
    Enable(ControlId::CharCount1, IsCheckedAndUsable(ControlId::SplitByChars));
    Enable(ControlId::CharCount2, IsUsable(ControlId::CharCount1));
    Enable(ControlId::Separator, IsCheckedAndUsable(ControlId::SplitBySeparator));
    Enable(ControlId::MultipleSeparators, IsUsable(ControlId::Separator));
}

int32_t rg_my_main_window::OnCheckBoxClick(CWinControl& sender)
{
    const auto checked = [this](int32_t id) { return CheckButton(id).HasWindow() && CheckButton(id).IsChecked(); };
    ApplyPanelRule(ControlId::KeywordAggregation, ControlId::KeywordSettings);
    const int32_t id = sender.Id();
    if (IsIn(id, { ControlId::DeleteLineHeads, ControlId::AddLineHeadNumbers })) {
        Enable(ControlId::DeleteLeadingBlanks,
            checked(ControlId::DeleteLineHeads) || checked(ControlId::AddLineHeadNumbers));
    } else if (id == ControlId::UseNumberFormat) {
        Enable(ControlId::NumberFormat, checked(ControlId::UseNumberFormat));
    } else if (id == ControlId::FinalParagraphCount) {
        Enable(ControlId::FinalParagraphs, IsCheckedAndUsable(ControlId::FinalParagraphCount));
    } else if (id == ControlId::PinyinUseFormat) {
        Enable(ControlId::PinyinFormat, checked(ControlId::PinyinUseFormat));
    } else if (id == ControlId::TitleAsFirstLine) {
        for (int32_t target :
            { ControlId::TitleInEveryArticle, ControlId::LabelFromFileName, ControlId::FirstLineFormat })
            Enable(target, IsCheckedAndUsable(ControlId::TitleAsFirstLine));
    } else if (id == ControlId::ResetLineHeads) {
        ApplyPanelRule(ControlId::ResetLineHeads, ControlId::NumberingSettings);
    } else if (id == ControlId::ExtractParagraphs) {
        ApplyPanelRule(ControlId::ExtractParagraphs, ControlId::ExtractionSettings);
    } else if (id == ControlId::ProcessSentences) {
        ApplyPanelRule(ControlId::ProcessSentences, ControlId::SentenceSettings);
    } else if (id == ControlId::ReplacePinyin) {
        ApplyPanelRule(ControlId::ReplacePinyin, ControlId::PinyinSettings);
    } else if (id == ControlId::RebuildParagraphs) {
        Enable(ControlId::SentenceCount1, checked(ControlId::RebuildParagraphs));
        Enable(ControlId::SentenceCount2, IsUsable(ControlId::SentenceCount1));
        Enable(ControlId::WrapInP, IsUsable(ControlId::SentenceCount2));
    } else if (id == ControlId::InsertNavigation) {
        for (int32_t target : { ControlId::FrontParagraphs, ControlId::BackParagraphs, ControlId::NoNavigationBlock })
            Enable(target, IsCheckedAndUsable(ControlId::InsertNavigation));
    }
    return 0;
}

void rg_my_main_window::ApplyPanelRule(int32_t checkBox, int32_t settingsButton)
{
    const bool usable = IsCheckedAndUsable(checkBox);
    if (!usable && Button(settingsButton).GetCaption() == CWString(u"关闭"))
        OnButtonClick(Button(settingsButton));
    Enable(settingsButton, usable);
}
