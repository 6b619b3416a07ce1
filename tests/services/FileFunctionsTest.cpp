/*
 * Tests the path helpers, folder listing with '|'-separated wildcard filters, subfolder checks,
 * the drive list, whole-file writes and a file object class. The FolderListing fixture fills a
 * temporary folder with files, folders, dot-named entries and a FIFO, so each listing case also
 * shows what is left out; its List helper checks that the returned count matches the array and
 * that old contents are cleared. Failure paths use a lowered file-size limit, an unreadable folder
 * and a file standing where a folder should be. HasSubfoldersEach is compared with one
 * HasSubfolders call per folder over a large, mixed set.
 */
#include "services/FileFunctions.h"
#include "text/PathFunctions.h"

#include "tests/support/TempFolder.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(PathFunctions, SplitPathsAtTheLastSeparator)
{
    // The directory is everything before the last '/', the parent only its last part; base name
    // and extension split at the last dot of the file name, so "a.b.c" gives "a.b" and "c",
    // ".profile" gives an empty base, and the dot in "/d.x" is ignored.
    struct Case {
        const char16_t* path;
        const char16_t* directory;
        const char16_t* fileName;
        const char16_t* baseName;
        const char16_t* extension;
        const char16_t* parent;
    } cases[] = {
        { u"/a/b/file.txt", u"/a/b", u"file.txt", u"file", u"txt", u"b" },
        { u"/a.txt", u"", u"a.txt", u"a", u"txt", u"" },
        { u"a.b.c", u"", u"a.b.c", u"a.b", u"c", u"" },
        { u"/a/", u"/a", u"", u"", u"", u"a" },
        { u"/d.x/file", u"/d.x", u"file", u"file", u"", u"d.x" },
        { u"/d/.profile", u"/d", u".profile", u"", u"profile", u"d" },
        { u"/d/name.", u"/d", u"name.", u"name", u"", u"d" },
        { u"", u"", u"", u"", u"", u"" },
    };
    for (const Case& c : cases) {
        CWString path(c.path);
        SCOPED_TRACE(path.ToUtf8());
        EXPECT_EQ(GetPathDirectory(path), CWString(c.directory));
        EXPECT_EQ(GetPathFileName(path), CWString(c.fileName));
        EXPECT_EQ(GetPathBaseName(path), CWString(c.baseName));
        EXPECT_EQ(GetPathExtension(path), CWString(c.extension));
        EXPECT_EQ(GetParentFolderName(path), CWString(c.parent));
    }
}

// A '/' is added only when missing, even to an empty path; removal takes off one separator only,
// so "/a//" keeps one.
TEST(PathFunctions, TrailingSeparator)
{
    EXPECT_EQ(AddTrailingBackslash(u""), CWString(u"/"));
    EXPECT_EQ(AddTrailingBackslash(u"/a"), CWString(u"/a/"));
    EXPECT_EQ(AddTrailingBackslash(u"/a/"), CWString(u"/a/"));
    EXPECT_EQ(RemoveTrailingBackslash(u"/a//"), CWString(u"/a/"));
    EXPECT_EQ(RemoveTrailingBackslash(u"/a"), CWString(u"/a"));
    EXPECT_EQ(RemoveTrailingBackslash(u""), CWString());
}

class FolderListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mixed-case extensions, a name with no extension and a dot-named file, then a non-ASCII
        // folder, a folder named like a .txt file, a dot folder and a FIFO named pipe.txt that a
        // file listing must skip.
        for (const char* name : { "b.txt", "A.TXT", "c.htm", "noext", ".hidden.txt" })
            TempFolder::WriteBytes(m_temp.Path(CWString::FromUtf8(name)), { 'x' });
        for (const char* name : { "子目录", "folder.txt", ".git" })
            fs::create_directory(m_temp.Native() / name);
        ::mkfifo((m_temp.Native() / "pipe.txt").c_str(), 0600);
    }

    // The array starts with "left over", so the count matching out.Count() shows the function
    // clears it before filling; folders set to 1 lists folders instead of files.
    std::vector<CWString> List(const CWString& folder, const CWString& filter, int32_t folders = 0)
    {
        rg_WenBenShuZuLei out { u"left over" };
        int32_t count = FindFilesInFolder(folder, filter, out, folders);
        EXPECT_EQ(count, out.Count());
        return out.Items();
    }

    CWString In(const char16_t* name) const { return m_temp.Path(name); }

    TempFolder m_temp;
};

// Patterns are trimmed and empty ones skipped; results come pattern by pattern in filter order,
// each name once even when a later pattern matches it again, "*.txt" also matches "A.TXT", and the
// dot-named file is never listed.
TEST_F(FolderListing, ListsEachVisibleFileOncePatternByPattern)
{
    CWString folder = m_temp.Path();
    EXPECT_EQ(List(folder, u"*.txt|*.TXT"), (std::vector<CWString> { In(u"A.TXT"), In(u"b.txt") }));
    EXPECT_EQ(List(folder, u" *.htm | |\t*.txt "), (std::vector<CWString> { In(u"c.htm"), In(u"A.TXT"), In(u"b.txt") }));
    EXPECT_EQ(List(folder, u"*.txt|*.*"), (std::vector<CWString> { In(u"A.TXT"), In(u"b.txt"), In(u"c.htm"), In(u"noext") }));
    EXPECT_EQ(List(folder + u"/", u"*.htm"), List(folder, u"*.htm"));
}

// ListFolder keeps the folder once, with a trailing '/', and its Paths equal the full paths the
// older function gives for the same filter and kind.
TEST_F(FolderListing, EntriesHoldTheFolderOnceAndListAsThePaths)
{
    const CWString folder = m_temp.Path();
    struct Case {
        const char16_t* filter;
        FindKind kind;
    };
    for (const Case& c : { Case { u"*.txt", FindKind::Files }, Case { u"*.txt|*.TXT|*.htm", FindKind::Files },
             Case { u"*", FindKind::Folders }, Case { u"", FindKind::Files } }) {
        const FolderEntries entries = ListFolder(folder, c.filter, c.kind);
        EXPECT_EQ(entries.Base(), folder + u"/");
        EXPECT_EQ(entries.Paths().Items(), List(folder, c.filter, c.kind == FindKind::Folders ? 1 : 0)) << CWString(c.filter).ToUtf8();
    }
    EXPECT_TRUE(ListFolder(CWString(), u"*", FindKind::Files).IsEmpty());
}

// A pattern with a path part or a dot name lists nothing, so a filter never reaches out of the
// folder or into a subfolder, even though both hold matching entries.
TEST_F(FolderListing, ListsNothingForNoPatternNoFolderOrAPathInThePattern)
{
    CWString folder = m_temp.Path();
    fs::create_directory(m_temp.Native() / "子目录" / "deeper");
    TempFolder::WriteBytes(m_temp.Path(u"子目录/inner.txt"), { 'x' });
    for (const char16_t* filter : { u"", u" | ", u"../*", u"子目录/*", u"..", u"*/..", u"." })
        EXPECT_TRUE(List(folder, filter).empty()) << CWString(filter).ToUtf8();
    EXPECT_TRUE(List(u"", u"*").empty());
    EXPECT_TRUE(List(In(u"missing"), u"*").empty());
    EXPECT_TRUE(List(In(u"子目录"), u"..", 1).empty());
}

TEST_F(FolderListing, FoldersFlagListsOnlyVisibleFolders)
{
    // Folder mode lists folder.txt despite its file-like name and skips .git; file mode skips
    // folder.txt and the FIFO pipe.txt.
    EXPECT_EQ(List(m_temp.Path(), u"*", 1), (std::vector<CWString> { In(u"folder.txt"), In(u"子目录") }));
    EXPECT_EQ(List(m_temp.Path(), u"*.txt", 0), (std::vector<CWString> { In(u"A.TXT"), In(u"b.txt") }));
}

TEST_F(FolderListing, HasSubfoldersCountsOnlyVisibleFolders)
{
    // The result is 1 although two visible folders exist; the dot folder added inside does not
    // count, a trailing '/' is accepted and a missing folder gives 0.
    EXPECT_EQ(HasSubfolders(m_temp.Path()), 1);
    EXPECT_EQ(HasSubfolders(In(u"子目录")), 0);
    fs::create_directory(m_temp.Native() / "子目录" / ".hidden");
    EXPECT_EQ(HasSubfolders(In(u"子目录") + u"/"), 0);
    EXPECT_EQ(HasSubfolders(In(u"missing")), 0);
}

// One folder per case, made of the entries named: "name/" a folder,
// "name->target" a link, "|name" a FIFO, anything else a file.
struct SubfolderCase {
    const char* folder;
    std::vector<std::string> entries;
    int32_t expected;
};

// "->" is checked first, so a link is never taken for a folder or FIFO; link targets are relative
// to the link's folder, so "../x" points at a sibling case folder.
void MakeEntry(const fs::path& folder, const std::string& entry)
{
    const size_t arrow = entry.find("->");
    if (arrow != std::string::npos)
        fs::create_symlink(entry.substr(arrow + 2), folder / entry.substr(0, arrow));
    else if (entry.ends_with("/"))
        fs::create_directories(folder / entry);
    else if (entry.starts_with("|"))
        ::mkfifo((folder / entry.substr(1)).c_str(), 0600);
    else
        TempFolder::WriteBytes(PathFromNative(folder / entry), { 'x' });
}

const std::vector<SubfolderCase>& SubfolderCases()
{
    // Built once and shared by both loops; the link cases point at sibling case folders and files
    // by their names here.
    static const std::vector<SubfolderCase> cases = {
        { "empty", {}, 0 },
        { "files only", { "a.txt", "b", "c.htm" }, 0 },
        { "dot folders only", { ".git/", ".cache/x/" }, 0 },
        { "a link to a folder", { "link->../a folder among files" }, 1 },
        { "a link to a file", { "link->../files only/a.txt" }, 0 },
        { "a dangling link", { "link->../none" }, 0 },
        { "a FIFO", { "|pipe" }, 0 },
        { "a folder among files", { "a.txt", "b.txt", "子目录/", "z.txt" }, 1 },
        { "a folder under a dot folder only", { ".hidden/visible/" }, 0 },
    };
    return cases;
}

TEST(HasSubfolders, CountsVisibleFoldersAndLinksToThemOnly)
{
    TempFolder temp;
    // Every case folder is made before any check, so each link target already exists when
    // HasSubfolders runs.
    for (const SubfolderCase& c : SubfolderCases()) {
        fs::create_directories(temp.Native() / c.folder);
        for (const std::string& entry : c.entries)
            MakeEntry(temp.Native() / c.folder, entry);
    }
    for (const SubfolderCase& c : SubfolderCases()) {
        const CWString folder = temp.Path(CWString::FromUtf8(c.folder));
        EXPECT_EQ(HasSubfolders(folder), c.expected) << c.folder;
        EXPECT_EQ(HasSubfolders(folder + u"/"), c.expected) << c.folder << "/";
    }
    EXPECT_EQ(HasSubfolders(temp.Path(u"missing")), 0);
    EXPECT_EQ(HasSubfolders(temp.Path(u"files only/a.txt")), 0) << "a file is no folder";
    EXPECT_EQ(HasSubfolders(temp.Path(u"a link to a folder/link")), 1) << "a link is followed to its folder";
    EXPECT_EQ(HasSubfolders(temp.Path(u"a folder among files/子目录/..")), 1);
}

TEST(HasSubfolders, AnUnreadableFolderHasNone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not keep root out, so the case cannot be shown";
    TempFolder temp;
    fs::create_directories(temp.Native() / "locked" / "inner");
    ::chmod((temp.Native() / "locked").c_str(), 0);
    // The result is kept and the permission restored before the check, so the folder can still be
    // removed if the expectation fails.
    const int32_t found = HasSubfolders(temp.Path(u"locked"));
    ::chmod((temp.Native() / "locked").c_str(), 0700);
    EXPECT_EQ(found, 0);
}

// Enough folders to be shared among threads; the results must still come in
// the folders' order, each as the single test gives it.
TEST(HasSubfolders, EachFolderTestedInOrderAsAlone)
{
    TempFolder temp;
    rg_WenBenShuZuLei folders;
    // One folder in seven is never made; a third get a visible "sub", the rest only ".dot"; one in
    // eleven gets a link to f0, which counts, as for f10: made, ".dot" only, but linked, so 1.
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "f" + std::to_string(i);
        folders.Add(temp.Path(CWString::FromUtf8(name)));
        if (i % 7 == 6)
            continue; // missing
        fs::create_directories(temp.Native() / name / (i % 3 == 0 ? "sub" : ".dot"));
        if (i % 11 == 10)
            fs::create_directory_symlink(temp.Native() / "f0", temp.Native() / name / "link");
    }
    std::vector<uint8_t> alone;
    for (const CWString& folder : folders)
        alone.push_back(static_cast<uint8_t>(HasSubfolders(folder)));
    // Both results must be common, so a shifted or shuffled answer from the threaded version would
    // show.
    ASSERT_GT(std::count(alone.begin(), alone.end(), 1), 300);
    ASSERT_GT(std::count(alone.begin(), alone.end(), 0), 300);
    EXPECT_EQ(HasSubfoldersEach(folders), alone);
    EXPECT_TRUE(HasSubfoldersEach(rg_WenBenShuZuLei()).empty());
}

TEST(FindFilesInFolder, ListsDistinctNamesWhoseHashesCollide)
{
    TempFolder temp;
    // The names must really hash alike, or the count of 2 would not show that equal hashes do not
    // drop a distinct name.
    ASSERT_EQ(CByteBuffer::FromTextChars(u"afkz.txt").Hash(), CByteBuffer::FromTextChars(u"bffz.txt").Hash());
    TempFolder::WriteBytes(temp.Path(u"afkz.txt"), { 'x' });
    TempFolder::WriteBytes(temp.Path(u"bffz.txt"), { 'x' });
    rg_WenBenShuZuLei out;
    EXPECT_EQ(FindFilesInFolder(temp.Path(), u"*.htm|*.txt", out, 0), 2);
}

TEST(LogicalDrives, RootsThenOneEmptyText)
{
    // The roots come first, starting with "/", and an empty text ends the list.
    rg_WenBenShuZuLei drives = ListLogicalDrives();
    ASSERT_GE(drives.Count(), 2);
    EXPECT_EQ(drives[0], CWString(u"/"));
    EXPECT_TRUE(drives[drives.Count() - 1].IsEmpty());
    for (int32_t i = 0; i + 1 < drives.Count(); ++i)
        EXPECT_TRUE(drives[i].EndsWith(u"/")) << drives[i].ToUtf8();
}

TEST(WriteBytesToFile, CreatesMissingFoldersAndReplacesTheFile)
{
    TempFolder temp;
    CWString path = temp.Path(u"聚合结果/两级/out.txt");
    // 1 means written; missing folders are made and an empty buffer leaves an empty file, while a
    // folder at the path stays and gives 0.
    EXPECT_EQ(WriteBytesToFile(path, CByteBuffer { 1, 2, 3 }), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(WriteBytesToFile(path, CByteBuffer {}), 1);
    EXPECT_TRUE(TempFolder::ReadBytes(path).empty());
    EXPECT_EQ(WriteBytesToFile(temp.Path(u"聚合结果"), CByteBuffer { 1 }), 0) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(temp.Native() / "聚合结果"));
}

// Lets no file grow beyond a few bytes, so that a write fails halfway.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(WriteBytesToFile, AFailedWriteLeavesTheOldContentWhole)
{
    TempFolder temp;
    CWString path = temp.Path(u"out.txt");
    const std::vector<uint8_t> old { 'o', 'l', 'd' };
    TempFolder::WriteBytes(path, old);
    int32_t written = 0;
    {
        // 8 bytes is far below the 100 written; the limit ends before the file is read back.
        FileSizeLimit limit(8);
        written = WriteBytesToFile(path, CByteBuffer(std::vector<uint8_t>(100, 'n')));
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(TempFolder::ReadBytes(path), old);
    // Only out.txt remains, so any temporary file used by the write was removed after the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Native()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(TavenorFileObject, IsTheSharedFileObjectUnderItsOwnName)
{
    TempFolder temp;
    rg_TavenorWenJianDouXieLei file;
    EXPECT_EQ(file.GetClassInfo().name, "rg_TavenorMingLingJi_ChangYongJiChengLei::rg_TavenorWenJianDouXieLei");
    EXPECT_TRUE(file.IsKindOf<rg_WenJianDouXieLei>());
    ASSERT_TRUE(file.Open(temp.Path(u"f"), FileOpenMode::ReadWriteOpenOrCreate));
    // Closing the clone closes the original too, so both use one open file; an object of the base
    // class is never equal.
    std::unique_ptr<CBaseObject> clone = file.Clone();
    ASSERT_TRUE(clone->IsKindOf<rg_TavenorWenJianDouXieLei>());
    EXPECT_TRUE(clone->IsEqual(file));
    static_cast<rg_TavenorWenJianDouXieLei&>(*clone).Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.IsEqual(rg_WenJianDouXieLei())) << "another class";
}
