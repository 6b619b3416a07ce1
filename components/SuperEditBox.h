#pragma once

#include "gui/InputSeam.h"
#include "gui/Menu.h"
#include "gui/RichEdit.h"

#include <cstdint>

class QPlainTextEdit;

// Command ids of the edit menu.
namespace EditMenuCommand {
inline constexpr int32_t Top = 9000;
inline constexpr int32_t Undo = 9001;
inline constexpr int32_t Cut = 9002;
inline constexpr int32_t Copy = 9003;
inline constexpr int32_t Paste = 9004;
inline constexpr int32_t Delete = 9005;
inline constexpr int32_t SelectAll = 9006;
}

// The right-click menu of the edit box: undo, cut, copy, paste, delete and
// select all under an invisible top item.
class rg_ChaoJiBianJiKuangYouJianCaiChanLei : public rg_CaiChanLei {
public:
    CWString GetMenuDefinition() const override;
};

// The multi-line plain-text edit box with a font of its own and a right-click
// edit menu whose items follow the state of the box each time it opens. The
// pop-up appears just beside the cursor, so the item under the pointer is
// never chosen by the release of the button that opened it.
class rg_TavenorChaoJiBianJiKuang1 : public rg_ChaoJiBianJiKuang {
public:
    rg_TavenorChaoJiBianJiKuang1();

    // The menu, for owners that look at its items.
    const rg_ChaoJiBianJiKuangYouJianCaiChanLei& Menu() const { return m_menu; }
    // 0xECECEC for text that is only shown; -1 keeps the window's own colour.
    void SetBackColour(uint32_t colour);
    uint32_t BackColour() const { return m_backColour; }
    // Enables each item by the state of the box, as every opening does.
    void UpdateMenuItems();
    // Where the pop-up's top-left corner goes: just beside the cursor, in
    // screen pixels.
    ScreenPoint MenuCorner() const;

protected:
    QWidget* MakeWidget(QWidget* parent) override;

private:
    int32_t OnRightButtonDown();
    void OnCommand(int32_t commandId);
    void ApplyBackColour() const;
    QPlainTextEdit* Box() const;

    rg_ChaoJiBianJiKuangYouJianCaiChanLei m_menu;
    uint32_t m_backColour = 0xFFFFFFFF;
    CEventTarget m_target;
};
