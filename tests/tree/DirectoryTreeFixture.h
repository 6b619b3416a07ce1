#pragma once

#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "services/ControlBinder.h"
#include "services/SettingsStore.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tree/DirectoryTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

// A tree box with the component's selection rules and nothing drawn.
class BareTreeBox : public TreeBoxCore, public DirectoryTreeView {
public:
    TreeBoxCore& Tree() override { return *this; }
    void ResetScroll() override { ++resets; }
    void Relayout() override { }
    void SetCurrentIndex(int32_t node) override
    {
        CurrentIndex = Store().Contains(node) ? node : -1;
        if (CurrentIndex >= 0)
            ExpandAncestors(CurrentIndex);
        AnnounceCurrent(CurrentIndex);
    }
    void AnnounceCurrent(int32_t node) override
    {
        int32_t reason = SelectReason;
        SelectReason = 0;
        FireCurrentChanged(node, reason, 0);
    }
    void EnsureVisible(int32_t node) override { ExpandAncestors(node); }
    int32_t BeginLabelEdit(int32_t node) override
    {
        if (!Store().Contains(node) || (directory && directory->OnLabelEditStarting(node) != 0))
            return 0;
        if (node != GetCurrentIndex())
            SetCurrentIndex(node);
        editing = node;
        return 1;
    }
    void FocusTree() override { }
    CWString ClipboardText() override { return clipboard; }
    void SetClipboardText(const CWString& text) override { clipboard = text; }

    int32_t FireCurrentChanged(int32_t node, int32_t reason, int32_t) override
    {
        return directory ? directory->OnCurrentNodeChanged(node, reason) : 0;
    }

    DirectoryTree* directory = nullptr;
    int32_t SelectReason = 0;
    int32_t editing = -1;
    int32_t resets = 0;
    CWString clipboard;
};

// HOME, the XDG folders, the temporary folder and the program folder all in
// a fresh folder beneath the working folder (so that mount points there are
// places a user browses), with drives from a mount table of the test's own.
class DirectoryTreeFixture : public testing::Test {
protected:
    DirectoryTreeFixture()
    {
        // One folder per test process: a shared one could be removed by
        // another test's end between its creation here and its first use.
        m_scratch = ScratchRoot() / ("lumaset-directory-tree-scratch-" + std::to_string(::getpid()));
        std::filesystem::path scratch = m_scratch;
        std::filesystem::create_directories(scratch);
        m_env.Set("TMPDIR", scratch.string());
        m_temp = std::make_unique<TempFolder>();
        m_env.Set("HOME", Native("home").string());
        m_env.Set("XDG_CONFIG_HOME", Native("home/.config").string());
        m_env.Set("XDG_DATA_HOME", Native("home/.local/share").string());
        for (const char* folder : { "home/Desktop", "home/Documents", "home/.config", "program", "mnt/nested" })
            std::filesystem::create_directories(Native(folder));
        SetProgramFolder(Path("program") + u"/");
        SettingsStore().Close();
        SettingsStore().Load(SettingsFile(), 2);
        m_mountTable = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + Native("mnt").string() + " ext4 rw 0 0\n/dev/sdc1 "
            + Native("mnt/nested").string() + " ext4 rw 0 0\n";
        m_directory.DriveSource = [this] { return DrivesFromMountTable(m_mountTable, Path("no-labels")); };
        m_directory.FolderSelected = [this](int32_t reason) {
            selections.push_back(reason);
            return 0;
        };
        m_box.directory = &m_directory;
        m_box.SetCompactRecords(true);
    }
    ~DirectoryTreeFixture() override
    {
        SettingsStore().Close();
        SetProgramFolder(CWString());
        m_temp.reset();
        std::error_code ignored;
        std::filesystem::remove(m_scratch, ignored);
    }

    // Mount points under the system's own folders (/tmp, /var, ...) or hidden
    // ones are never listed as drives, so the test's mount table needs a folder
    // a user browses: the working folder when it is one, else the user's home.
    static std::filesystem::path ScratchRoot()
    {
        static const std::set<std::string> kSystem { "bin", "boot", "dev", "etc", "lib", "lib32", "lib64",
            "libx32", "opt", "proc", "run", "sbin", "snap", "sys", "tmp", "usr", "var" };
        const std::filesystem::path here = std::filesystem::current_path();
        const std::string top = here.has_relative_path() ? here.relative_path().begin()->string() : std::string();
        if (!kSystem.contains(top) && here.string().find("/.") == std::string::npos)
            return here;
        const char* home = std::getenv("HOME");
        return home != nullptr && *home != '\0' ? std::filesystem::path(home) : here;
    }

    std::filesystem::path Native(const std::string& relative) const { return m_temp->Native() / relative; }
    CWString Path(const std::string& relative) const { return PathFromNative(Native(relative)); }
    CWString Folder(const std::string& relative) const { return Path(relative) + u"/"; }
    CWString SettingsFile() const { return Path("program") + u"/软件配置.ini"; }
    void MakeFolders(std::initializer_list<const char*> folders)
    {
        for (const char* folder : folders)
            std::filesystem::create_directories(Native(folder));
    }

    // The texts of the nodes in order, each indented by two blanks a level.
    std::string Outline()
    {
        std::string out;
        LocationHint hint;
        for (int32_t node = 0; node < m_box.NodeCount(); ++node)
            out += std::string(2 * m_box.GetItemLevel(node, hint), ' ') + m_box.GetItemText(node, hint).ToUtf8() + "\n";
        return out;
    }
    int32_t NodeWithText(const CWString& text, int32_t from = 0)
    {
        LocationHint hint;
        for (int32_t node = from; node < m_box.NodeCount(); ++node) {
            if (m_box.GetItemText(node, hint) == text)
                return node;
        }
        return -1;
    }

    ScopedEnvironment m_env;
    std::filesystem::path m_scratch;
    std::unique_ptr<TempFolder> m_temp;
    std::string m_mountTable;
    BareTreeBox m_box;
    DirectoryTree m_directory { m_box };
    HeadlessHost m_host;
    ScopedHost m_scopedHost { m_host };
    std::vector<int32_t> selections;
};
