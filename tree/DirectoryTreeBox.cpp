/*
 * Connects the directory tree box component to its tree box and to DirectoryTree. CreateComponents
 * binds the component's own events, then the tree box's drop, label-edit, key, check, selection,
 * expand and right-click events, and only then sets up and creates the tree box. The first Shown
 * event renders the icons and builds the tree; later shows only set the shown flag. Commands from
 * the popup menu or from keys pass through UpdateMenuStates, so MenuStates decides which of them
 * may run.
 */
#include "tree/DirectoryTreeBox.h"

#include "gui/DpiScale.h"
#include "gui/InputSeam.h"
#include "gui/QtText.h"
#include "gui/SvgImageCache.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

struct IconSize {
    int32_t width;
    int32_t height;
};

// Image i of the tree is resource 520 + i.
constexpr int32_t kFirstIcon = 520;
// Each pair is the pixel width and height of one icon, in image order, and the count of 12 sets
// how many images LoadIconsAndBuild adds; for example, image 9 (RootDrive) is resource 529, drawn
// at 22 by 24.
constexpr IconSize kIconSizes[] = {
    { 24, 24 }, { 24, 24 }, { 24, 22 }, { 24, 24 }, { 24, 24 }, { 24, 24 },
    { 24, 24 }, { 24, 20 }, { 24, 24 }, { 22, 24 }, { 22, 24 }, { 24, 24 },
};

}

rg_TavenorMuLuShuKuang1::rg_TavenorMuLuShuKuang1()
{
    // DirectoryTree's FolderSelected is forwarded to this component's own event, so the owner's
    // handler result becomes FireFolderSelected's result.
    m_directory.FolderSelected = [this](int32_t reason) { return FolderSelected.Fire(*this, reason); };
}

rg_TavenorMuLuShuKuang1::~rg_TavenorMuLuShuKuang1() = default;

int32_t rg_TavenorMuLuShuKuang1::DefaultWidth() const { return ScaleByDpi(379); }

int32_t rg_TavenorMuLuShuKuang1::DefaultHeight() const { return ScaleByDpi(514); }

void rg_TavenorMuLuShuKuang1::CreateComponents()
{
    SetTabStop(true);
    BindOwnEvents();
    BindTreeEvents();
    BindTreeSelection();
    SetUpTree();
}

void rg_TavenorMuLuShuKuang1::BindOwnEvents()
{
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        // On every resize the tree box is stretched over the whole client area, replacing the
        // place and size it was given at creation.
        m_tree.Move(0, 0, GetClientWidth(), GetClientHeight());
        return 0;
    });
    // Each show runs LoadIconsAndBuild, which sets m_shown every time but builds the tree only
    // once.
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) { return LoadIconsAndBuild(); });
    Hidden.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        m_shown = false;
        return 0;
    });
    // A chosen menu item arrives as a command of the component or of its tree box.
    for (CWinControl* control : { static_cast<CWinControl*>(this), static_cast<CWinControl*>(&m_tree) }) {
        control->Command.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t command) {
            // Whichever of the two controls reports the command, its id goes to DirectoryTree
            // through OnMenuCommand.
            OnMenuCommand(command);
            return 0;
        });
    }
}

void rg_TavenorMuLuShuKuang1::BindTreeEvents()
{
    m_tree.PathsDroppedEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang& sender, int32_t, const rg_WenBenShuZuLei& paths) {
        // A drop is passed on only when it comes from this component's own tree box; any other
        // sender gets 0 and FilesDropped is not fired.
        return &sender == &m_tree ? FilesDropped.Fire(*this, paths) : 0;
    });
    m_tree.BeforeLabelEditEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t, int32_t node, const CWString&) {
        // DirectoryTree decides whether the node may enter label edit, and its result goes back to
        // the tree box as it is.
        return m_directory.OnLabelEditStarting(node);
    });
    m_tree.LabelEditedEvent.Bind(m_target, 0,
        [this](rg_TavenorShuXingKuang&, int32_t, int32_t node, const CWString& oldText, const CWString& newText) {
            // This goes through this class's RenameNode, not DirectoryTree's, so the label gets
            // written and the owner is told when the chosen path moved.
            return RenameNode(node, oldText, newText);
        });
    m_tree.KeyPressedEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t, int32_t key, int32_t modifiers) {
        return OnTreeKeyDown(key, modifiers);
    });
    m_tree.CheckStateChangedEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t, int32_t) {
        CheckStateChanged.Fire(*this);
        return 0;
    });
}

void rg_TavenorMuLuShuKuang1::BindTreeSelection()
{
    m_tree.CurrentChangedEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t, int32_t node, int32_t reason, int32_t) {
        // The tree box's select reason goes along with the node, and the last argument is ignored.
        return m_directory.OnCurrentNodeChanged(node, reason);
    });
    m_tree.ItemExpandingEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t, int32_t node) {
        return m_directory.OnNodeExpanding(node);
    });
    m_tree.ItemRightClickedEvent.Bind(m_target, 0, [this](rg_TavenorShuXingKuang&, int32_t) {
        ShowMenu();
        return 0;
    });
}

void rg_TavenorMuLuShuKuang1::SetUpTree()
{
    m_tree.ShowLines = 1;
    m_tree.ClickToEdit = 1;
    m_tree.ShowCheckBoxes = 1;
    m_tree.HotTracking = 1;
    m_tree.FontSize = 12;
    m_tree.FontName = u"微软雅黑";
    // Creation uses 8,0 and 344 by 496, scaled; the Resized handler later stretches the box to the
    // client area.
    m_tree.Create(this, ScaleByDpi(8), 0, ScaleByDpi(344), ScaleByDpi(496), kTreeId);
    m_tree.SetTabStop(true);
    m_tree.SetCompactRecords(true);
}

int32_t rg_TavenorMuLuShuKuang1::LoadIconsAndBuild()
{
    m_shown = true;
    // A repeated show returns here, so icons are never appended twice and the tree is never
    // rebuilt.
    if (m_built)
        return 0;
    m_built = true;
    // Redraw stays off while the images are appended and comes back on before BuildTree fills the
    // tree.
    m_tree.AutoRedraw = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kIconSizes)); ++i) {
        CByteBuffer picture = RenderSvgResource(kFirstIcon + i, kIconSizes[i].width, kIconSizes[i].height);
        m_tree.AddImage(&picture);
    }
    m_tree.AutoRedraw = 1;
    m_directory.BuildTree();
    return 0;
}

// The owner keeps the chosen folder's path: renaming it or a folder above it
// must reach the owner, or "确定" would hand on a path that is gone. The new
// name is written here, so the path can be compared before the owner hears.
int32_t rg_TavenorMuLuShuKuang1::RenameNode(int32_t node, const CWString& oldText, const CWString& newText)
{
    // The path is read before the rename, so the check below can see whether the chosen folder's
    // path changed.
    const CWString chosen = GetCurrentPath();
    // A nonzero result from DirectoryTree leaves the label unwritten and the owner untold; 1 is
    // returned either way.
    if (m_directory.RenameNode(node, oldText, newText) != 0)
        return 1;
    LocationHint hint;
    m_tree.SetItem(node, &newText, kKeepState, kKeepState, hint);
    // Renaming the chosen folder or one above it changes the path and fires FolderSelected with
    // cause Program; renaming an unrelated node fires nothing.
    if (GetCurrentPath() != chosen)
        m_directory.FireFolderSelected(static_cast<int32_t>(SelectCause::Program));
    return 1;
}

void rg_TavenorMuLuShuKuang1::UpdateMenuStates()
{
    // If there is no menu, the item states are left untouched.
    if (!m_menu.EnsureMenu())
        return;
    for (const MenuItemState& item : m_directory.MenuStates())
        m_menu.EnableItem(item.id, item.enabled);
}

void rg_TavenorMuLuShuKuang1::ShowMenu()
{
    // States are refreshed right before the popup, so the items match the current node.
    UpdateMenuStates();
    if (HasWindow() && m_menu.EnsureMenu()) {
        ScreenPoint cursor = CursorScreenPosition();
        m_menu.Popup(*this, cursor.x + 3, cursor.y + 3);
    }
    // RightClicked fires even when no menu could be shown.
    RightClicked.Fire(*this);
}

int32_t rg_TavenorMuLuShuKuang1::OnTreeKeyDown(int32_t virtualKey, int32_t modifiers)
{
    int32_t command = DirectoryTree::CommandForKey(virtualKey, modifiers);
    // A key with no command, or one pressed while no node is current, is ignored.
    if (command == 0 || m_tree.GetCurrentIndex() < 0)
        return 0;
    UpdateMenuStates();
    // The menu's enable states are refreshed first, so a key obeys the same rules as clicking the
    // item.
    if (m_menu.IsItemEnabled(command))
        OnMenuCommand(command);
    return 0;
}

// Only this component listens to the tree box's selection, so the shifted
// current node is handed to it directly, with the pending reason.
void rg_TavenorMuLuShuKuang1::AnnounceCurrent(int32_t node)
{
    // The reason is read and reset to Program before the call, so a later change that brings no
    // reason of its own is not given the old one.
    int32_t reason = static_cast<int32_t>(m_tree.SelectReason);
    m_tree.SelectReason = SelectCause::Program;
    m_directory.OnCurrentNodeChanged(node, reason);
}

void rg_TavenorMuLuShuKuang1::FocusTree()
{
    if (m_tree.HasWindow())
        m_tree.SetFocus();
}

CWString rg_TavenorMuLuShuKuang1::ClipboardText()
{
    // Reads the system clipboard through Qt and converts it to CWString.
    return FromQString(QGuiApplication::clipboard()->text());
}

void rg_TavenorMuLuShuKuang1::SetClipboardText(const CWString& text)
{
    QGuiApplication::clipboard()->setText(ToQString(text));
}
