#pragma once

#include "app/ControlTable.h"
#include "components/BrandBanner.h"
#include "components/Button.h"
#include "components/CheckMark.h"
#include "components/ComboBox.h"
#include "components/FileDropManager.h"
#include "components/HeadingLabel.h"
#include "engine/ArticleEngine.h"
#include "gui/CheckButtons.h"
#include "gui/Container.h"
#include "gui/EditBox.h"
#include "gui/Form.h"
#include "gui/Label13.h"
#include "services/SettingsSaveResult.h"

#include <array>
#include <cstdint>

// The program's main window: every option control of a run, the settings
// they are saved in, the rules that keep dependent options usable only where
// they mean something, and the run of the article engine, which reads the
// controls live through EngineOptions.
class rg_my_main_window : public CWinForm, public EngineOptions {
public:
    static constexpr int32_t kClientWidth = 1094;
    static constexpr int32_t kClientHeight = 704;

    rg_my_main_window();
    ~rg_my_main_window() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // The control of an id (101 to 237, without 157); null for any other id.
    CWinControl* Control(int32_t id) const;
    rg_TavenorAnNiu1& Button(int32_t id) const;
    CheckButtonBase& CheckButton(int32_t id) const;
    rg_edit_box& EditBox(int32_t id) const;
    rg_TavenorZuGeKuang1& List(int32_t id) const;
    rg_TavenorXuanZhongKuang1& CheckMark(int32_t id) const;
    // Enabled as the enabling rules see it: the button's look, the list's flag or the window's state.
    bool IsUsable(int32_t id) const;
    // Checked and enabled.
    bool IsCheckedAndUsable(int32_t id) const;

    // Handlers of the controls, also called directly.
    int32_t OnButtonClick(CWinControl& sender);
    int32_t OnCheckBoxClick(CWinControl& sender);
    int32_t OnRadioClick(CWinControl& sender);
    int32_t OnInputEncodingChanged(CWinControl& sender);
    int32_t OnDrop(StartButton target, int32_t count, int32_t index, const CWString& path);

    // The run of this window, and its operations as the handlers start them.
    ArticleEngine& Run() { return m_run; }
    const ArticleEngine& Run() const { return m_run; }
    void StartOrStopRun(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, StartButton button)
    {
        m_run.StartOrStopRun(files, folders, button);
    }
    int32_t OnFilesDropped(StartButton target, int32_t count, int32_t index, const CWString& path)
    {
        return m_run.OnFilesDropped(target, count, index, path);
    }
    int32_t ProcessFileList(const FolderEntries& files, const CWString& folder, const CWString& keyword)
    {
        return m_run.ProcessFileList(files, folder, keyword);
    }

    // Mode 0 loads every option from the settings, any other mode saves them
    // and tells what the save came to (a load has nothing to tell).
    SettingsSaveResult BindSettings(int32_t mode);

    // EngineOptions over the real controls.
    bool IsChecked(Option option) const override;
    CWString Text(Option option) const override;
    int32_t SelectedIndex(Option option) const override;
    CWString DataText(Option option) const override;
    void SetDataText(Option option, const CWString& text) override;
    CWString Caption(Option option) const override;
    void SetCaption(Option option, const CWString& caption) override;
    void SaveSettings() override;

    const rg_TavenorWenJianTuoFangLei& AggregateDrops() const { return m_aggregateDrops; }
    const rg_TavenorWenJianTuoFangLei& SplitDrops() const { return m_splitDrops; }
    // The number-format help that the help button shows.
    static CWString NumberFormatHelp();

protected:
    void CreateComponents() override;

private:
    // Layout.
    void CreateControl(const ControlDef& def);
    CWinControl& Make(const ControlDef& def);
    void Style(const ControlDef& def);
    void StyleButton(rg_TavenorAnNiu1& button, const ControlDef& def);
    void StyleFrame(rg_TavenorBiaoQian& frame, const ControlDef& def);
    void StyleList(rg_TavenorZuGeKuang1& list, const ControlDef& def);
    void StyleEdit(rg_edit_box& box, const ControlDef& def);
    void StylePanelChild(CWinControl& control, const ControlDef& def);
    void BindHandler(const ControlDef& def);
    void SetInitialState(const ControlDef& def);

    // Names for screen readers.
    void NameForScreenReaders(const ControlDef& def);
    // A radio box whose caption goes on beside it: the whole caption, with the current numbers.
    void NameAfterWholeCaption(const ControlDef& radio);
    void NameRadiosReadWith(int32_t editBox);
    // A "设置" button: the check box whose panel it opens, and its caption.
    void NameAfterWhatItSetsUp(int32_t settingsButton);

    // Window events.
    int32_t OnCreated();
    int32_t OnResized();
    int32_t OnClosing();
    void LowerFrames();

    // Settings.
    void BindOption(const OptionInfo& info);
    void ApplyRulesAfterLoad();
    void KeepOneRadioPerGroup();
    static void TellIfNotSaved(const SettingsSaveResult& result);

    // Enabling rules.
    void Enable(int32_t id, bool enabled);
    void ApplyRawInputRule(bool raw);
    // The enabling rules of a check box, or of a radio group.
    void ApplyRules(int32_t trigger);
    void ApplyPanelRule(int32_t checkBox, int32_t settingsButton);
    // The check box that a "设置" button's panel belongs to.
    static int32_t CheckBoxOfSettings(int32_t settingsButton);

    // Dispatcher.
    bool EditNameText(int32_t buttonId);
    void ChooseMiddleFile();
    void TogglePanel(int32_t settingsButton);
    void PlacePanel(CWinControl& panel, const rg_TavenorAnNiu1& button);
    void StartOrStop(StartButton button);
    void CloseIfAsked();

    rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1 m_banner;
    std::array<rg_ZuJianBuJuQi, CountOf(ControlKind::Panel)> m_panels;
    std::array<rg_TavenorBiaoQian, CountOf(ControlKind::Frame)> m_frames;
    std::array<rg_TavenorAnNiu1, CountOf(ControlKind::Button)> m_buttons;
    std::array<rg_TavenorXuanZhongKuang1, CountOf(ControlKind::CheckMark)> m_marks;
    std::array<rg_TavenorZuGeKuang1, CountOf(ControlKind::List)> m_lists;
    std::array<rg_check_box, CountOf(ControlKind::CheckBox)> m_checkBoxes;
    std::array<rg_radio_box, CountOf(ControlKind::RadioBox)> m_radioBoxes;
    std::array<rg_edit_box, CountOf(ControlKind::EditBox)> m_editBoxes;
    std::array<rg_label13, CountOf(ControlKind::Label)> m_labels;
    std::array<CWinControl*, kLastControlId - kFirstControlId + 1> m_byId {};

    rg_TavenorWenJianTuoFangLei m_aggregateDrops;
    rg_TavenorWenJianTuoFangLei m_splitDrops;
    // A close asked for during a run waits for the run to stop.
    bool m_closeWhenStopped = false;
    CEventTarget m_receiver;
    // Reads the controls above through this window's EngineOptions.
    ArticleEngine m_run { static_cast<EngineOptions&>(*this) };
};
