#pragma once

#include "components/Button.h"
#include "platform/Event.h"
#include "gui/EditBox.h"
#include "gui/Form.h"
#include "gui/Label13.h"
#include "tree/DirectoryTreeBox.h"

#include <cstdint>
#include <string_view>

// The modal dialog in which a run chooses its input folder: the directory
// tree, a prompt, a path box with a paste button inside its right end, and
// "新建", "确定" and "取消". One object serves one ShowModalForFolder.
class rg_TavenorLiuLanWenJianGaLei : public CWinForm {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavenorLiuLanWenJianGaLei";

    rg_TavenorLiuLanWenJianGaLei();
    ~rg_TavenorLiuLanWenJianGaLei() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // Runs the dialog; the accepted path, or empty when nothing was chosen.
    CWString ShowModalForFolder(const CWString& prompt, const CWString& initialFolder);

    rg_TavenorMuLuShuKuang1& DirectoryTreeBox() { return m_directoryTree; }
    rg_label13& PromptLabel() { return m_prompt; }
    rg_TavenorAnNiu1& OkButton() { return m_ok; }
    rg_TavenorAnNiu1& CancelButton() { return m_cancel; }
    rg_TavenorAnNiu1& NewFolderButton() { return m_newFolder; }
    rg_TavenorAnNiu1& PasteButton() { return m_paste; }
    rg_edit_box& PathBox() { return m_pathBox; }

protected:
    void CreateComponents() override;

private:
    void CreateTree();
    void CreatePrompt();
    void CreateButton(rg_TavenorAnNiu1& button, const CWString& caption, int32_t x, int32_t y, int32_t width,
        int32_t height, int32_t id, int32_t fontSize, int32_t icon, int32_t iconSize);
    void CreatePathBox();
    void OnWindowCreated();
    void OnShown();
    void OnFilesDropped(const rg_WenBenShuZuLei& paths);
    void OnButtonClick(rg_TavenorAnNiu1& sender);
    void Accept();
    void Locate(const CWString& path);
    void CloseDialog();

    CEventTarget m_target;
    rg_TavenorMuLuShuKuang1 m_directoryTree;
    rg_label13 m_prompt;
    rg_TavenorAnNiu1 m_ok;
    rg_TavenorAnNiu1 m_cancel;
    rg_TavenorAnNiu1 m_newFolder;
    rg_TavenorAnNiu1 m_paste;
    rg_edit_box m_pathBox;
    CWString m_initialFolder;
    CWString m_result;
};

// Makes the host's folder choice run this dialog (the host's layer knows
// nothing of the tree).
void InstallFolderBrowserAsFolderChooser();
