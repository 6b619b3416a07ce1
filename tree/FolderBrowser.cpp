/*
 * A modal folder chooser made of the directory tree box, a prompt label, a path box with a paste
 * button, and OK, Cancel and New buttons. ShowModalForFolder stores the prompt and the initial
 * folder, clears the result and runs the dialog; when it is shown with an initial folder, the tree
 * is built and that folder located. A selection in the tree writes its path into the path box,
 * pasting and dropping locate a path in the tree, and OK takes the path box text as the result
 * only when it exists. InstallFolderBrowserAsFolderChooser makes the host open a new dialog for
 * each request.
 */
#include "tree/FolderBrowser.h"

#include "platform/FileSystem.h"
#include "gui/DpiScale.h"
#include "gui/QtHost.h"
#include "gui/QtText.h"
#include "text/PathFunctions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

constexpr int32_t kTreeId = 101;
constexpr int32_t kPromptId = 102;
constexpr int32_t kOkId = 103;
constexpr int32_t kCancelId = 104;
constexpr int32_t kNewFolderId = 105;
constexpr int32_t kPasteId = 106;
constexpr int32_t kPathBoxId = 107;
const char16_t* const kPathTip = u"可以直接粘贴文件夹地址，再点击确定";

// Example: FontOfSize(13) gives u"微软雅黑, 13, 0, 0, 0, 0, 0".
CWString FontOfSize(int32_t size) { return u"微软雅黑, " + CWString::FromInt(size) + u", 0, 0, 0, 0, 0"; }

}

rg_TavenorLiuLanWenJianGaLei::rg_TavenorLiuLanWenJianGaLei()
{
    SetCaption(u"选择文件夹");
}

// The receiver goes first, so no handler reaches the dialog while its members go.
rg_TavenorLiuLanWenJianGaLei::~rg_TavenorLiuLanWenJianGaLei() = default;

int32_t rg_TavenorLiuLanWenJianGaLei::DefaultWidth() const { return ScaleByDpi(562); }

int32_t rg_TavenorLiuLanWenJianGaLei::DefaultHeight() const { return ScaleByDpi(606); }

CWString rg_TavenorLiuLanWenJianGaLei::ShowModalForFolder(const CWString& prompt, const CWString& initialFolder)
{
    m_prompt.SetCaption(prompt);
    // The result is cleared before the run, so a run that ends through Cancel, Escape or the close
    // box returns an empty path; only Accept writes it.
    m_result.Clear();
    m_initialFolder = initialFolder;
    RunModal(nullptr);
    return m_result;
}

void rg_TavenorLiuLanWenJianGaLei::CreateComponents()
{
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnWindowCreated();
        return 0;
    });
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        OnShown();
        return 0;
    });
    CreateTree();
    CreatePrompt();
    // Places and sizes are given unscaled here, and CreateButton scales them.
    CreateButton(m_ok, u"确定", 263, 542, 136, 48, kOkId, 15, 516, 28);
    CreateButton(m_cancel, u"取消", 415, 542, 136, 48, kCancelId, 15, 517, 28);
    CreateButton(m_newFolder, u"新建", 7, 542, 136, 48, kNewFolderId, 15, 519, 32);
    CreateButton(m_paste, u"粘贴", 484, 500, 64, 26, kPasteId, 11, 513, 16);
    m_paste.SetTooltip(kPathTip);
    CreatePathBox();
    // Escape ends the run as the close box does: nothing chosen.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), Widget());
    QObject::connect(escape, &QShortcut::activated, Widget(), [this] { Close(-1); });
    // This runs after the paste button exists, so its width is known for the path box margin.
    OnWindowCreated();
}

void rg_TavenorLiuLanWenJianGaLei::CreateTree()
{
    m_directoryTree.FolderSelected.Bind(m_target, 0, [this](rg_TavenorMuLuShuKuang1&, int32_t, int32_t) {
        // Every selection in the tree overwrites the path box with the tree's current path.
        m_pathBox.SetText(m_directoryTree.GetCurrentPath());
        return 0;
    });
    m_directoryTree.FilesDropped.Bind(m_target, 0, [this](rg_TavenorMuLuShuKuang1& sender, int32_t, const rg_WenBenShuZuLei& paths) {
        // Only drops from this dialog's own tree are located.
        if (&sender == &m_directoryTree)
            OnFilesDropped(paths);
        return 0;
    });
    // Made hidden: its first show builds and paints the tree, which must
    // already be without the check-box column it sets up for itself.
    m_directoryTree.SetVisible(false);
    m_directoryTree.Create(this, ScaleByDpi(7), ScaleByDpi(64), ScaleByDpi(544), ScaleByDpi(424), kTreeId);
    // Check boxes are turned off after Create, which overrides the 1 that SetUpTree set, and the
    // layout is redone without their column.
    m_directoryTree.TreeBox().ShowCheckBoxes = 0;
    m_directoryTree.TreeBox().Relayout(-1);
    // A drop on the drawing surface reaches the tree box that holds it.
    m_directoryTree.TreeBox().FileDrop.RegisterWindow(m_directoryTree.TreeBox());
    m_directoryTree.SetVisible(true);
}

void rg_TavenorLiuLanWenJianGaLei::CreatePrompt()
{
    m_prompt.SetFont(FontOfSize(13));
    m_prompt.Create(this, ScaleByDpi(7), ScaleByDpi(6), ScaleByDpi(544), ScaleByDpi(58), kPromptId);
    // Long prompts wrap inside the label instead of running past its width.
    if (auto* label = qobject_cast<QLabel*>(m_prompt.Widget()))
        label->setWordWrap(true);
    m_prompt.SetTooltip(u"选择文件夹后点击确定");
}

void rg_TavenorLiuLanWenJianGaLei::CreateButton(rg_TavenorAnNiu1& button, const CWString& caption, int32_t x, int32_t y,
    int32_t width, int32_t height, int32_t id, int32_t fontSize, int32_t icon, int32_t iconSize)
{
    button.Clicked.Bind(m_target, 0, [this](rg_TavenorAnNiu1& sender, int32_t) {
        OnButtonClick(sender);
        return 0;
    });
    button.SetCaption(caption);
    button.SetIconSize(iconSize);
    button.Create(this, ScaleByDpi(x), ScaleByDpi(y), ScaleByDpi(width), ScaleByDpi(height), id);
    button.SetFont(FontOfSize(fontSize));
    button.SetIcon(icon);
}

void rg_TavenorLiuLanWenJianGaLei::CreatePathBox()
{
    m_pathBox.SetFont(FontOfSize(13));
    m_pathBox.Create(this, ScaleByDpi(7), ScaleByDpi(497), ScaleByDpi(544), ScaleByDpi(32), kPathBoxId);
    m_pathBox.SetTooltip(kPathTip);
}

// Typed text never runs under the paste button.
void rg_TavenorLiuLanWenJianGaLei::OnWindowCreated()
{
    if (auto* line = qobject_cast<QLineEdit*>(m_pathBox.Widget()))
        line->setTextMargins(0, 0, m_paste.GetWidth() + ScaleByDpiTruncated(6), 0);
}

void rg_TavenorLiuLanWenJianGaLei::OnShown()
{
    if (!m_initialFolder.IsEmpty()) {
        // Building here ensures the tree exists before Locate; without an initial folder, the tree
        // box builds itself on its own show.
        m_directoryTree.LoadIconsAndBuild();
        Locate(m_initialFolder);
    }
    // It is cleared so that a later show does not locate the folder again.
    m_initialFolder.Clear();
}

void rg_TavenorLiuLanWenJianGaLei::Locate(const CWString& path)
{
    m_directoryTree.LocatePathOrRebuild(path);
}

// A dropped folder reveals its parent, a dropped file the folder that holds it.
void rg_TavenorLiuLanWenJianGaLei::OnFilesDropped(const rg_WenBenShuZuLei& paths)
{
    // Only the first dropped path counts; an empty drop gives an empty path.
    CWString first = paths.Count() > 0 ? paths[0] : CWString();
    // The trailing separator is removed first, so a dropped folder gives its parent rather than
    // itself.
    Locate(GetPathDirectory(RemoveTrailingBackslash(first)));
}

void rg_TavenorLiuLanWenJianGaLei::OnButtonClick(rg_TavenorAnNiu1& sender)
{
    if (&sender == &m_paste) {
        // Paste replaces the path box text with the clipboard and locates whatever it holds.
        m_pathBox.SetText(FromQString(QGuiApplication::clipboard()->text()));
        Locate(m_pathBox.Text());
    } else if (&sender == &m_ok) {
        Accept();
    } else if (&sender == &m_newFolder) {
        m_directoryTree.NewFolder();
    } else {
        // The only other bound button is Cancel, which closes with the result still empty.
        CloseDialog();
    }
}

// Whatever exists is accepted as typed: a file, or a folder with or without
// its separator. Anything else closes the dialog with nothing chosen.
void rg_TavenorLiuLanWenJianGaLei::Accept()
{
    CWString typed = m_pathBox.Text();
    // The separator is stripped only from text longer than one character, so a lone separator is
    // tested as typed.
    bool exists = !typed.IsEmpty() && FileExists(typed.Length() > 1 ? RemoveTrailingBackslash(typed) : typed);
    m_result = exists ? typed : CWString();
    CloseDialog();
}

void rg_TavenorLiuLanWenJianGaLei::CloseDialog()
{
    // Nothing happens once the window is gone, so Accept then only sets the result.
    if (HasWindow())
        Close(0);
}

void InstallFolderBrowserAsFolderChooser()
{
    QtHost::SetFolderChooser([](const CWString& title, const CWString& initialFolder) {
        // A new dialog is made for each call and destroyed once the chosen path is returned.
        rg_TavenorLiuLanWenJianGaLei browser;
        return browser.ShowModalForFolder(title, initialFolder);
    });
}
