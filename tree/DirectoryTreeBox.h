#pragma once

#include "platform/Arrays.h"
#include "platform/Event.h"
#include "gui/Container.h"
#include "tree/DirectoryTree.h"
#include "tree/DirectoryTreeMenu.h"
#include "tree/DirectoryTreeView.h"
#include "tree/TreeBox.h"

#include <cstdint>
#include <string_view>

// The folder tree of the folder browser: a tree box filled with the
// computer's folders, its context menu and the favourites. The directory
// logic lives in DirectoryTree; this component creates the tree box, routes
// its events there and offers the owner four events of its own.
class rg_TavenorMuLuShuKuang1 : public rg_ZuJianBuJuQi, private DirectoryTreeView {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavenorMuLuShuKuang1";
    static constexpr int32_t kTreeId = 101;

    rg_TavenorMuLuShuKuang1();
    ~rg_TavenorMuLuShuKuang1() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    rg_TavenorShuXingKuang& TreeBox() { return m_tree; }
    DirectoryTree& Directory() { return m_directory; }
    rg_TavenorMuLuShuKuangCaiChanLei& Menu() { return m_menu; }
    bool IsShownFlag() const { return m_shown; }
    bool IsBuilt() const { return m_built; }

    // Sets the shown flag; the first time also loads the icons and builds the tree.
    int32_t LoadIconsAndBuild();
    void BuildTree() { m_directory.BuildTree(); }
    int32_t LocatePath(const CWString& path) { return m_directory.LocatePath(path); }
    void LocatePathOrRebuild(const CWString& path) { m_directory.LocatePathOrRebuild(path); }
    CWString GetCurrentPath() { return m_directory.GetCurrentPath(); }
    void NewFolder() { m_directory.NewFolder(); }
    void UpdateMenuStates();
    void OnMenuCommand(int32_t id) { m_directory.OnMenuCommand(id); }
    int32_t OnTreeKeyDown(int32_t virtualKey, int32_t modifiers);
    // The label edit's end: 1 in every case, as the new name, when taken, is
    // written here.
    int32_t RenameNode(int32_t node, const CWString& oldText, const CWString& newText);

    // Events (handler(directory tree box, id, ...)).
    EventSlot<rg_TavenorMuLuShuKuang1, const rg_WenBenShuZuLei&> FilesDropped;
    EventSlot<rg_TavenorMuLuShuKuang1, int32_t> FolderSelected;
    EventSlot<rg_TavenorMuLuShuKuang1> RightClicked;
    EventSlot<rg_TavenorMuLuShuKuang1> CheckStateChanged;

protected:
    void CreateComponents() override;

private:
    // DirectoryTreeView over the tree box.
    TreeBoxCore& Tree() override { return m_tree; }
    void ResetScroll() override { }
    void Relayout() override { m_tree.Relayout(-1); }
    void SetCurrentIndex(int32_t node) override { m_tree.SetCurrentIndex(node); }
    void AnnounceCurrent(int32_t node) override;
    void EnsureVisible(int32_t node) override { m_tree.EnsureVisible(node); }
    int32_t BeginLabelEdit(int32_t node) override { return m_tree.BeginLabelEdit(node, -1); }
    void FocusTree() override;
    CWString ClipboardText() override;
    void SetClipboardText(const CWString& text) override;

    void BindOwnEvents();
    void BindTreeEvents();
    void BindTreeSelection();
    void SetUpTree();
    void ShowMenu();

    CEventTarget m_target;
    bool m_shown = false;
    rg_TavenorShuXingKuang m_tree;
    bool m_built = false;
    DirectoryTree m_directory { *this };
    rg_TavenorMuLuShuKuangCaiChanLei m_menu;
};
