/*
 * Tests the desktop-place helpers against a private home folder: user and base folders from the
 * XDG variables and user-dirs.dirs, drive labels from a mount table and label links, rename in
 * place, and moving to the trash. Before each test, SetUp points HOME, XDG_CONFIG_HOME and
 * XDG_DATA_HOME into a fresh TempFolder, so every expected path is derived from that folder.
 */
#include "platform/Drives.h"
#include "platform/SafeRename.h"
#include "platform/SystemFolders.h"
#include "platform/Trash.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Converts to UTF-8 so that expected paths can be written as std::string literals.
std::string Utf8(const CWString& text) { return text.ToUtf8(); }

class DesktopPlacesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // HOME has to point at the temporary folder before any lookup, because folders missing
        // from user-dirs.dirs fall back to defaults under HOME.
        m_env.Set("HOME", m_home.Native().string());
        m_env.Set("XDG_CONFIG_HOME", (m_home.Native() / "config").string());
        m_env.Set("XDG_DATA_HOME", (m_home.Native() / "data").string());
        fs::create_directories(m_home.Native() / "config");
    }
    // Ends in a slash because the folder paths returned in these tests do.
    std::string Home() const { return m_home.Native().string() + "/"; }
    void WriteUserDirs(const std::string& text)
    {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the next lookup reads it.
        std::ofstream(m_home.Native() / "config" / "user-dirs.dirs") << text;
    }

    TempFolder m_home;
    ScopedEnvironment m_env;
};

TEST_F(DesktopPlacesTest, UserDirsGiveDesktopAndDocumentsWithDefaultsForMissingEntries)
{
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Desktop)), Home() + "Desktop/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Documents)), Home() + "Documents/");
    // A line starting with # is skipped, $HOME is replaced by the home folder and an absolute path
    // is kept as it is; the music entry does not affect Desktop or Documents.
    WriteUserDirs("# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOCUMENTS_DIR=\"/srv/文档\"\nXDG_MUSIC_DIR=\"$HOME\"\n");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Desktop)), Home() + "桌面/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Documents)), "/srv/文档/");
    // A value that is neither absolute nor based on $HOME is not used, and Desktop falls back to
    // its default under HOME.
    WriteUserDirs("XDG_DESKTOP_DIR=relative/path\n");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Desktop)), Home() + "Desktop/");
}

TEST_F(DesktopPlacesTest, SystemFoldersFollowTheBaseDirectories)
{
    // Only Temporary is taken from TMPDIR. Fonts uses a fixed system folder, and WindowsFolder has
    // no counterpart here, so it comes back empty.
    m_env.Set("TMPDIR", "/var/tmp");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::StartMenu)), Home() + "data/applications/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Startup)), Home() + "config/autostart/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::ApplicationData)), Home() + "data/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Temporary)), "/var/tmp/");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::Fonts)), "/usr/share/fonts/");
    EXPECT_TRUE(GetSystemFolderPath(SystemFolder::WindowsFolder).IsEmpty());
    // Without XDG_DATA_HOME, the data folder falls back to .local/share under HOME.
    m_env.Unset("XDG_DATA_HOME");
    EXPECT_EQ(Utf8(GetSystemFolderPath(SystemFolder::ApplicationData)), Home() + ".local/share/");
}

TEST_F(DesktopPlacesTest, DrivesTakeLabelsFromTheLabelLinksOfTheirDevices)
{
    fs::path devices = m_home.Native() / "dev";
    fs::path labels = m_home.Native() / "by-label";
    fs::create_directories(devices);
    fs::create_directories(labels);
    std::ofstream(devices / "sdb1");
    std::ofstream(devices / "sdc1");
    // One label link is relative and one is absolute, and both resolve to device files. The
    // literal \x20 in the link name becomes a space in the label, while parentheses and a colon
    // stay as they are.
    fs::create_symlink("../dev/sdb1", labels / "My\\x20Data");
    fs::create_symlink(devices / "sdc1", labels / "备份(x:)");
    std::ostringstream table;
    // In the mount table, \040 in a mount point stands for a space. The proc line yields no drive,
    // so four lines give three drives.
    table << devices.string() << "/sda1 / ext4 rw 0 0\n"
          << "proc /proc proc rw 0 0\n"
          << devices.string() << "/sdb1 /media/u/Data ext4 rw 0 0\n"
          << devices.string() << "/sdc1 /mnt/backup\\040disk vfat rw 0 0\n";
    std::vector<DriveEntry> drives = DrivesFromMountTable(table.str(), PathFromNative(labels));
    ASSERT_EQ(drives.size(), 3u);
    // Mount points gain a trailing slash; a device that no label link points to gets an empty
    // label.
    EXPECT_EQ(Utf8(drives[0].mountPoint), "/");
    EXPECT_TRUE(drives[0].label.IsEmpty());
    EXPECT_TRUE(drives[0].ready);
    EXPECT_EQ(Utf8(drives[1].mountPoint), "/media/u/Data/");
    EXPECT_EQ(Utf8(drives[1].label), "My Data");
    EXPECT_EQ(Utf8(drives[2].mountPoint), "/mnt/backup disk/");
    EXPECT_EQ(Utf8(drives[2].label), "备份(x:)");
}

struct RenameCase {
    const char16_t* newName;
    bool renamed;
};

TEST_F(DesktopPlacesTest, RenameRefusesNamesThatLeaveTheParentAndNeverReplaces)
{
    fs::path parent = m_home.Native() / "p";
    fs::create_directories(parent / "old" / "inner");
    fs::create_directories(parent / "taken");
    std::ofstream(parent / "file.txt") << "keep";
    // A slash, a dot entry, the empty name and a tab are refused, and so are the names of an
    // existing folder and an existing file; only the last name renames.
    const RenameCase cases[] = {
        { u"a/b", false }, { u"..", false }, { u".", false }, { u"", false }, { u"tab\tname", false },
        { u"taken", false }, { u"file.txt", false }, { u"新名字", true },
    };
    CWString folder = PathFromNative(parent / "old") + u"/";
    for (const RenameCase& c : cases) {
        bool renamed = RenameEntryInPlace(folder, c.newName);
        EXPECT_EQ(renamed, c.renamed) << Utf8(c.newName);
        // The old path no longer exists after a successful rename, so any later case has to start
        // from the new name.
        if (renamed)
            folder = PathFromNative(parent) + u"/" + CWString(c.newName) + u"/";
    }
    EXPECT_TRUE(fs::exists(parent / "新名字" / "inner"));
    // The rename refused onto "taken" neither replaced that folder nor moved anything into it.
    EXPECT_TRUE(fs::is_empty(parent / "taken"));
    EXPECT_TRUE(fs::is_regular_file(parent / "file.txt"));
}

// Reads a whole file as text; if the file cannot be opened, the result is empty.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DesktopPlacesTest, TrashMovesFoldersWithInfoAndKeepsSameNamedEntriesApart)
{
    fs::path one = m_home.Native() / "a" / "同名 dir";
    fs::path two = m_home.Native() / "b" / "同名 dir";
    fs::create_directories(one / "x");
    fs::create_directories(two);
    // The first path ends in a slash and the second does not; both forms are accepted.
    ASSERT_TRUE(MoveToTrash(PathFromNative(one) + u"/"));
    ASSERT_TRUE(MoveToTrash(PathFromNative(two)));
    fs::path trash = m_home.Native() / "data" / "Trash";
    EXPECT_FALSE(fs::exists(one));
    EXPECT_TRUE(fs::exists(trash / "files" / "同名 dir" / "x"));
    // The second entry with the same name is kept apart by the suffix .2, and its info file
    // carries the same suffix.
    EXPECT_TRUE(fs::exists(trash / "files" / "同名 dir.2"));
    std::string info = ReadText(trash / "info" / "同名 dir.trashinfo");
    // The info file starts with its header and the original absolute path, with the non-ASCII
    // bytes and the space percent-encoded.
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + m_home.Native().string() + "/a/%E5%90%8C%E5%90%8D%20dir\n"))
        << info;
    // Only the start of the year is checked, so the expectation does not depend on the exact
    // deletion time.
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);
    EXPECT_TRUE(fs::exists(trash / "info" / "同名 dir.2.trashinfo"));
}

TEST_F(DesktopPlacesTest, TrashMovesALinkAsTheLinkAndRefusesWhatIsMissing)
{
    fs::path target = m_home.Native() / "target";
    fs::create_directories(target / "keep");
    fs::create_directory_symlink(target, m_home.Native() / "link");
    // Trashing a link moves the link itself, and the folder it points to keeps its content.
    ASSERT_TRUE(MoveToTrash(PathFromNative(m_home.Native() / "link")));
    EXPECT_TRUE(fs::exists(target / "keep"));
    EXPECT_TRUE(fs::is_symlink(m_home.Native() / "data" / "Trash" / "files" / "link"));
    // A path where nothing exists is refused, as are the empty path, the root and a relative path.
    EXPECT_FALSE(MoveToTrash(PathFromNative(m_home.Native() / "missing")));
    EXPECT_FALSE(MoveToTrash(u""));
    EXPECT_FALSE(MoveToTrash(u"/"));
    EXPECT_FALSE(MoveToTrash(u"relative"));
}

}
