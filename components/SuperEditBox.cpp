/*
 * Gives a multi-line plain-text edit box a right-click edit menu whose items are enabled from the
 * box's selection, undo and paste state each time it opens. The constructor binds
 * right-button-down to refresh the items, take the focus and pop the menu up just beside the
 * cursor, and binds Command so a chosen id runs the matching edit action. MakeWidget builds the Qt
 * widget through the base class, turns off Qt's own context menu and applies any stored background
 * colour. SetBackColour can change that colour later, but it reaches the screen only once the
 * window exists.
 */
#include "components/SuperEditBox.h"

#include "gui/ColourRef.h"
#include "gui/InputSeam.h"
#include "gui/QtText.h"

#include <QPlainTextEdit>

namespace {

// Each record: level, caption, name, command id, extra text, key name, Ctrl,
// Shift, separator, check mark, greyed.
constexpr char16_t kEditMenu[] = u"1\n"
                                 u"0\n顶级菜单\n顶级菜单\n9000\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n撤销(&U)\n撤销\n9001\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n\n\n0\n\n\n0\n0\n1\n0\n0\n"
                                 u"1\n剪切(&C)\n剪切\n9002\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n复制(&O)\n复制\n9003\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n粘贴(&P)\n粘贴\n9004\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n删除(&D)\n删除\n9005\n\n\n0\n0\n0\n0\n0\n"
                                 u"1\n\n\n0\n\n\n0\n0\n1\n0\n0\n"
                                 u"1\n全选(&A)\n全选\n9006\n\n\n0\n0\n0\n0\n0";

// The pop-up's corner lies this far right of and below the cursor.
constexpr int32_t kPopupOffset = 3;

// The unset value of m_backColour and its default in the header. While it holds, the widget keeps
// its own base colour.
constexpr uint32_t kNoColour = 0xFFFFFFFF;

}

CWString rg_ChaoJiBianJiKuangYouJianCaiChanLei::GetMenuDefinition() const
{
    return CWString(kEditMenu);
}

rg_TavenorChaoJiBianJiKuang1::rg_TavenorChaoJiBianJiKuang1()
{
    SetFont(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    RightButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        return OnRightButtonDown();
    });
    Command.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t commandId) {
        OnCommand(commandId);
        return 0;
    });
}

QWidget* rg_TavenorChaoJiBianJiKuang1::MakeWidget(QWidget* parent)
{
    QWidget* widget = rg_ChaoJiBianJiKuang::MakeWidget(parent);
    // The cast relies on the base class building a QPlainTextEdit, which Box assumes too.
    auto* box = static_cast<QPlainTextEdit*>(widget);
    // The edit menu of this box replaces Qt's own.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setFrameShape(QFrame::NoFrame);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection stays visible while another window has the focus.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
        palette.color(QPalette::Active, QPalette::HighlightedText));
    // A colour set before the window existed was only stored, because Box returned null then, so
    // it is applied here.
    if (m_backColour != kNoColour)
        palette.setColor(QPalette::Base, ColourFromRef(m_backColour));
    box->setPalette(palette);
    return widget;
}

QPlainTextEdit* rg_TavenorChaoJiBianJiKuang1::Box() const
{
    return HasWindow() ? static_cast<QPlainTextEdit*>(Widget()) : nullptr;
}

void rg_TavenorChaoJiBianJiKuang1::SetBackColour(uint32_t colour)
{
    m_backColour = colour;
    ApplyBackColour();
}

void rg_TavenorChaoJiBianJiKuang1::ApplyBackColour() const
{
    QPlainTextEdit* box = Box();
    // Passing kNoColour after another colour leaves the earlier colour in the palette.
    if (box == nullptr || m_backColour == kNoColour)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, ColourFromRef(m_backColour));
    box->setPalette(palette);
}

int32_t rg_TavenorChaoJiBianJiKuang1::OnRightButtonDown()
{
    // The items are refreshed just before the pop-up, so they match the box at the moment of the
    // click.
    UpdateMenuItems();
    SetFocus();
    const ScreenPoint corner = MenuCorner();
    m_menu.Popup(*this, corner.x, corner.y);
    return 0;
}

ScreenPoint rg_TavenorChaoJiBianJiKuang1::MenuCorner() const
{
    const ScreenPoint cursor = CursorScreenPosition();
    // For example, a cursor at (200, 150) puts the corner at (203, 153).
    return { cursor.x + kPopupOffset, cursor.y + kPopupOffset };
}

void rg_TavenorChaoJiBianJiKuang1::UpdateMenuItems()
{
    // Equal ends mean an empty selection, so Cut, Copy and Delete stay greyed. Cut and Delete also
    // need the box to be writable.
    const bool selected = SelectionEnd() != SelectionStart();
    m_menu.EnableItem(EditMenuCommand::Undo, CanUndo());
    m_menu.EnableItem(EditMenuCommand::Cut, selected && !IsReadOnly());
    m_menu.EnableItem(EditMenuCommand::Copy, selected);
    m_menu.EnableItem(EditMenuCommand::Paste, CanPaste());
    m_menu.EnableItem(EditMenuCommand::Delete, selected && !IsReadOnly());
    // Select all is always offered, even when the box is empty.
    m_menu.EnableItem(EditMenuCommand::SelectAll, true);
}

void rg_TavenorChaoJiBianJiKuang1::OnCommand(int32_t commandId)
{
    switch (commandId) {
    case EditMenuCommand::Undo: Undo(); break;
    case EditMenuCommand::Cut: Cut(); break;
    case EditMenuCommand::Copy: Copy(); break;
    case EditMenuCommand::Paste: Paste(); break;
    case EditMenuCommand::Delete: ClearSelection(); break;
    case EditMenuCommand::SelectAll: SelectAll(); break;
    // Ids with no case here, such as the top item's 9000 or a separator's 0, do nothing.
    default: break;
    }
}
