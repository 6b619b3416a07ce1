#pragma once

#include "components/Button.h"
#include "components/SuperEditBox.h"
#include "gui/EditBox.h"
#include "gui/Form.h"
#include "gui/Painter.h"
#include "gui/PictureBox.h"
#include "text/PositionRecord.h"

#include <cstdint>
#include <vector>

// What a showing of the input box opens with: the content given, or the
// text the box held when it last closed (the content is then not shown).
enum class InputBoxOpening { Content, KeepText };

// Shows the input box and returns when it closes: 1 when the user pressed
// OK, else 0; 0 at once when the box is showing already. With a result, the
// box edits (OK copies the editing area's text into it); without one it only
// shows the content, read-only. An empty caption becomes "输入：" or "信息：".
// The box stays above other windows and leaves its owner, the main window,
// usable; it closes with its owner and when the application quits.
int32_t ShowInputBox(const CWString& content, const CWString& prompt, const CWString& caption, CWString* result,
    InputBoxOpening opening = InputBoxOpening::Content);

// The buttons of the input box.
enum class InputBoxButton { Restore, Clear, Paste, ImportContents, ImportPaths, Ok, Close };

// What the input box keeps between showings; no window lives in it.
struct InputBoxState {
    CWString resultText;
    int32_t resultFlag = 0;
    rg_TavenorWeiZhiLei cellMetrics;
    // The editing area's text when the box last closed.
    CWString text;
    // What restore brings back and what the closing question compares with.
    CWString openingText;
};

// The window of one showing: a green prompt over the editing area, a row of
// buttons below. It is built for each showing from the process-wide state
// and gives its text back to that state when it goes.
class rg_TavenorShuRuKuangLei : public CWinForm {
public:
    enum class Mode { Input, Information };

    rg_TavenorShuRuKuangLei(InputBoxState& state, Mode mode, const CWString& prompt);
    ~rg_TavenorShuRuKuangLei() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    Mode GetMode() const { return m_mode; }
    rg_TavenorChaoJiBianJiKuang1& EditingArea() { return m_editingArea; }
    rg_edit_box& PromptBox() { return m_promptBox; }
    rg_TuPianKuang& ButtonArea() { return m_buttonArea; }
    rg_TavenorAnNiu1& Button(InputBoxButton which);
    const rg_TavenorWeiZhiLei& CellMetrics() const { return m_state.cellMetrics; }

protected:
    void CreateComponents() override;

private:
    void ApplyMode();
    void CreateButtons();
    void CreateButton(rg_TavenorAnNiu1& button, CWinControl& parent, int32_t id, int32_t x, int32_t width,
        int32_t icon);
    void CreateTextBoxes();
    void StylePromptBox();
    void BindFormEvents();
    void OnCreated();
    void MeasureCell();
    void OnResized();
    int32_t OnClosing();
    bool IsUnchanged() const;
    void OnFilesDropped(const std::vector<CWString>& paths);
    void OnButtonClicked(const rg_TavenorAnNiu1& sender);

    InputBoxState& m_state;
    Mode m_mode;
    rg_TuPianKuang m_buttonArea;
    rg_TavenorAnNiu1 m_restoreButton;
    rg_TavenorAnNiu1 m_clearButton;
    rg_TavenorAnNiu1 m_pasteButton;
    rg_TavenorAnNiu1 m_importContentsButton;
    rg_TavenorAnNiu1 m_importPathsButton;
    rg_TavenorAnNiu1 m_okButton;
    rg_edit_box m_promptBox;
    rg_painter m_measuringBoard;
    rg_TavenorChaoJiBianJiKuang1 m_editingArea;
    rg_TavenorAnNiu1 m_closeButton;
    CEventTarget m_target;
};

// The window of the showing in progress; null while the box is hidden. For
// code that acts from inside the wait, as tests do.
rg_TavenorShuRuKuangLei* ShowingInputBox();
// The process-wide state of the box.
InputBoxState& InputBoxStateOf();
