/*
 * Tests the file object, the file finder, mount roots and content replacement on real files in a
 * TempFolder. The file object opens only regular files and reads and writes at one position. Its
 * copies share a single open descriptor, which is closed when the last copy lets go. The finder
 * matches name patterns without regard to case, sorts the names it returns, and can report link
 * names or leave out chosen places.
 */
#include "platform/FileFinder.h"
#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

namespace fs = std::filesystem;

namespace {

size_t OpenDescriptorCount()
{
    // Counts the open descriptors of this process, which is how the copy test checks that copies
    // share a single descriptor.
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

std::vector<CWString> FindAll(const CWString& folder, const CWString& pattern, FindKind kind)
{
    rg_WenJianChaZhaoLei finder;
    finder.Start(folder, pattern, kind);
    std::vector<CWString> names;
    // FindNext returns an empty name once the listing is exhausted, which ends the loop.
    for (CWString name = finder.FindNext(); !name.IsEmpty(); name = finder.FindNext())
        names.push_back(name);
    return names;
}

}

TEST(FileObject, OpenModesAndOnlyRegularFiles)
{
    TempFolder temp;
    CWString existing = temp.Path(u"existing.txt");
    TempFolder::WriteBytes(existing, Bytes("old"));
    ::mkfifo(NativePath(temp.Path(u"pipe")).c_str(), 0600);

    rg_WenJianDouXieLei file;
    EXPECT_FALSE(file.Open(temp.Path(u"missing"), FileOpenMode::ReadWrite));
    // Opening a FIFO fails instead of waiting for a writer; the folder itself is refused as well,
    // since it is no regular file.
    EXPECT_FALSE(file.Open(temp.Path(u"pipe"), FileOpenMode::ReadWrite)) << "a FIFO must neither open nor block";
    EXPECT_FALSE(file.Open(temp.Path(), FileOpenMode::ReadWrite));
    EXPECT_FALSE(file.IsOpen());
    // After failed opens the object stays closed: the size is -1, Read returns nothing and Write
    // fails.
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_TRUE(file.Read(10).IsEmpty());
    EXPECT_FALSE(file.Write(Bytes("x")));

    // Opening an existing file replaces the previous state of the object, and OpenOrCreate keeps
    // the existing three bytes.
    ASSERT_TRUE(file.Open(existing, FileOpenMode::ReadWriteOpenOrCreate));
    EXPECT_EQ(file.GetSize(), 3) << "opening never truncates";
    ASSERT_TRUE(file.Open(temp.Path(u"new"), FileOpenMode::ReadWriteOpenOrCreate));
    EXPECT_EQ(file.GetSize(), 0);
    ASSERT_TRUE(file.Open(existing, FileOpenMode::ReadWrite));
    EXPECT_EQ(file.Read(10), CByteBuffer(Bytes("old")));
}

TEST(FileObject, ReadsAndWritesAtThePosition)
{
    TempFolder temp;
    CWString path = temp.Path(u"文件.bin");
    rg_WenJianDouXieLei file;
    ASSERT_TRUE(file.Open(path, FileOpenMode::ReadWriteOpenOrCreate));
    EXPECT_TRUE(file.Write(Bytes("abc")));
    EXPECT_TRUE(file.Write(CByteBuffer(Bytes("def")).Bytes()));
    EXPECT_EQ(file.GetSize(), 6);

    ASSERT_TRUE(file.SeekTo(2));
    EXPECT_EQ(file.Read(2), CByteBuffer(Bytes("cd")));
    // From position 4 only two bytes remain, so asking for 100 returns "ef"; one more read at the
    // end returns nothing.
    EXPECT_EQ(file.Read(100), CByteBuffer(Bytes("ef"))) << "fewer bytes at the end";
    EXPECT_TRUE(file.Read(100).IsEmpty());
    ASSERT_TRUE(file.SeekTo(0));
    EXPECT_TRUE(file.Read(0).IsEmpty());
    // A count of zero or less reads nothing, and a negative seek position is refused.
    EXPECT_TRUE(file.Read(-5).IsEmpty());
    EXPECT_FALSE(file.SeekTo(-1));

    ASSERT_TRUE(file.SeekTo(1));
    // Writing at position 1 overwrites "bc" in place, so "abcdef" becomes "aXYdef".
    EXPECT_TRUE(file.Write(Bytes("XY")));
    file.Close();
    EXPECT_EQ(TempFolder::ReadBytes(path), Bytes("aXYdef"));
}

TEST(FileObject, CopiesShareOneFileThatClosesWithTheLastCopy)
{
    TempFolder temp;
    size_t before = OpenDescriptorCount();
    std::optional<rg_WenJianDouXieLei> original(std::in_place);
    ASSERT_TRUE(original->Open(temp.Path(u"shared"), FileOpenMode::ReadWriteOpenOrCreate));
    rg_WenJianDouXieLei copy(*original);
    std::unique_ptr<CBaseObject> clone = original->Clone();
    rg_WenJianDouXieLei copiedInto;
    copiedInto.CopyFrom(*original);
    // A copy, a clone and CopyFrom all share the one descriptor, so the count rises by one only,
    // and each compares equal to the original.
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    EXPECT_TRUE(original->IsEqual(copy) && original->IsEqual(*clone) && original->IsEqual(copiedInto));
    // A closed object does not compare equal to an open one.
    EXPECT_FALSE(original->IsEqual(rg_WenJianDouXieLei()));

    EXPECT_TRUE(copy.Write(Bytes("12")));
    // The copies share one position, so "34" lands after "12" instead of overwriting it.
    EXPECT_TRUE(original->Write(Bytes("34"))) << "one position for all copies";
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"shared")), Bytes("1234"));

    copiedInto.Reset();
    EXPECT_FALSE(copiedInto.IsOpen());
    // Reset closes only this copy, which then no longer equals the others.
    EXPECT_FALSE(copiedInto.IsEqual(*original));
    original.reset();
    clone.reset();
    EXPECT_TRUE(copy.IsOpen()) << "the file stays open while a copy holds it";
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    // Assigning a closed object releases the last holder, and only then does the descriptor count
    // return to its starting value.
    copy = rg_WenJianDouXieLei();
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(FileFinder, MatchesPatternsAsFileSearchesDo)
{
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    } cases[] = {
        { u"a.txt", u"*.txt", true },
        { u"A.TXT", u"*.txt", true },
        { u"a.txt.bak", u"*.txt", false },
        { u"a.txt", u"*.*", true },
        { u"noext", u"*.*", true },
        { u"noext", u"noext.*", true },
        { u"noext", u"*.txt", false },
        { u"ab.txt", u"?.txt", false },
        { u"b.txt", u"?.txt", true },
        { u"文章1.txt", u"文章?.TXT", true },
        { u"x", u"*", true },
        { u"x", u"", false },
        { u"x", u"../*", false },
        { u"x", u"sub/*", false },
        { u"a..b", u"a..b", false },
    };
    // Matching ignores case, and ? stands for exactly one character. "*.*" also matches a name
    // without a dot, and "noext.*" matches "noext". An empty pattern or one with a slash matches
    // nothing, and "a..b" does not match even itself.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << CWString(c.name).ToUtf8() << " ~ " << CWString(c.pattern).ToUtf8();
}

TEST(FileFinder, FindsVisibleFilesOrFoldersSortedIgnoringCase)
{
    TempFolder temp;
    for (const char* name : { "b.txt", "A.txt", "c.TXT", ".hidden.txt" })
        TempFolder::WriteBytes(temp.Path(CWString::FromUtf8(name)), Bytes("x"));
    for (const char* name : { "folder.txt", "Sub", ".git" })
        fs::create_directory(temp.Native() / name);
    ::mkfifo((temp.Native() / "pipe.txt").c_str(), 0600);
    fs::create_symlink(temp.Native() / "b.txt", temp.Native() / "link-to-file.txt");
    fs::create_symlink(temp.Native() / "Sub", temp.Native() / "link-to-folder");
    fs::create_symlink(temp.Native() / "gone", temp.Native() / "dangling.txt");

    // Hidden names, the folder named folder.txt, the FIFO and the dangling link are left out; the
    // link to a file counts as a file. Names are sorted without regard to case.
    EXPECT_EQ(FindAll(temp.Path(), u"*.txt", FindKind::Files),
        (std::vector<CWString> { u"A.txt", u"b.txt", u"c.TXT", u"link-to-file.txt" }));
    // A trailing slash on the folder is accepted. The link to a folder counts as a folder, and
    // .git is hidden; the case-blind order puts "Sub" last.
    EXPECT_EQ(FindAll(temp.Path() + u"/", u"*", FindKind::Folders),
        (std::vector<CWString> { u"folder.txt", u"link-to-folder", u"Sub" }));
    EXPECT_TRUE(rg_WenJianChaZhaoLei::HasAny(temp.Path(), u"*", FindKind::Folders));
    EXPECT_FALSE(rg_WenJianChaZhaoLei::HasAny(temp.Path(), u"*.htm", FindKind::Files));

    rg_WenJianChaZhaoLei finder;
    // Start fails on a missing folder, and FindNext then returns an empty name.
    EXPECT_FALSE(finder.Start(temp.Path(u"missing"), u"*", FindKind::Files));
    EXPECT_TRUE(finder.FindNext().IsEmpty());
}

// A listing tells which of its names may lead elsewhere (links), and leaves
// out the files at the places it is told to skip, and the links that lead
// there; another name of such a file is another place, and is listed.
TEST(FileFinder, NamesTheLinksAndLeavesOutTheFilesToSkip)
{
    TempFolder temp;
    for (const char* name : { "a.txt", "b.txt", "placed.txt" })
        TempFolder::WriteBytes(temp.Path(CWString::FromUtf8(name)), Bytes(name));
    fs::create_directory(temp.Native() / "Sub");
    fs::create_symlink("b.txt", temp.Native() / "to-b.txt");
    fs::create_symlink("placed.txt", temp.Native() / "to-placed.txt");
    fs::create_symlink("Sub", temp.Native() / "to-sub");
    fs::create_hard_link(temp.Native() / "placed.txt", temp.Native() / "placed-too.txt");

    const auto list = [&temp](const CWString& pattern, FindKind kind, const ListingLeavesOut* leftOut) {
        rg_WenJianChaZhaoLei finder;
        finder.Start(temp.Path(), std::span(&pattern, 1), kind, leftOut);
        // TakeRestIn gathers every entry that is left into a FolderEntries, given the folder path
        // with its trailing slash.
        return finder.TakeRestIn(temp.Path() + u"/");
    };
    const FolderEntries files = list(u"*.txt", FindKind::Files, nullptr);
    // Only names that are links are reported as linked, sorted as the listing is.
    EXPECT_EQ(files.LinkedNames(), (std::vector<CWString> { u"to-b.txt", u"to-placed.txt" }));
    EXPECT_TRUE(files.IsLinked(u"to-b.txt"));
    EXPECT_FALSE(files.IsLinked(u"a.txt"));
    const FolderEntries folders = list(u"*", FindKind::Folders, nullptr);
    EXPECT_EQ(folders.LinkedNames(), std::vector<CWString> { u"to-sub" });

    RealPlaces placed;
    const CWString realFolder = RealFolderPath(temp.Path());
    // placed.txt is recorded by its real folder and name, so both it and the link to-placed.txt
    // are left out; the hard link placed-too.txt has another name and is kept.
    placed.Add(RealPlaces::PlaceOf(realFolder, u"placed.txt"));
    const ListingLeavesOut leftOut { placed, realFolder };
    const FolderEntries kept = list(u"*.txt", FindKind::Files, &leftOut);
    std::vector<CWString> names;
    for (int32_t i = 0; i < kept.Count(); ++i)
        names.push_back(kept.Name(i));
    EXPECT_EQ(names, (std::vector<CWString> { u"a.txt", u"b.txt", u"placed-too.txt", u"to-b.txt" }));
}

TEST(FileFinder, MountRootsAreTheUsersPlaces)
{
    const char* table =
        "proc /proc proc rw 0 0\n"
        "/dev/sda2 / ext4 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sdb1 /run/media/me/U\\040Disk exfat rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "server:/share /mnt/nas nfs4 rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
        "portal /home/me/.cache/doc fuse.portal rw 0 0\n"
        "/dev/sdc1 /media/me/Backup ntfs3 rw 0 0\n"
        "/dev/sdc1 /media/me/Backup ntfs3 rw 0 0\n"
        "garbage\n";
    // From this table, proc, /boot/efi, tmpfs, cgroup2, squashfs, the fuse portal and the
    // malformed line all yield no root. The duplicate line appears once, \040 becomes a space, and
    // the roots are sorted, each ending in a slash.
    EXPECT_EQ(MountRootsFromTable(table),
        (std::vector<CWString> { u"/", u"/home/", u"/media/me/Backup/", u"/mnt/nas/", u"/run/media/me/U Disk/" }));
    // An empty table still yields the root folder.
    EXPECT_EQ(MountRootsFromTable(""), std::vector<CWString> { u"/" });
    EXPECT_EQ(ListMountRoots().front(), CWString(u"/"));
}

TEST(ReplaceFileContent, KeepsModeAndLinks)
{
    TempFolder temp;
    CWString target = temp.Path(u"target");
    TempFolder::WriteBytes(target, Bytes("old"));
    fs::permissions(NativePath(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(NativePath(target), temp.Native() / "link");

    // The content is replaced through the link: the link stays a link, the target keeps its
    // permissions, and only the target and the link remain in the folder.
    ASSERT_TRUE(ReplaceFileContent(temp.Path(u"link"), Bytes("new")));
    EXPECT_TRUE(fs::is_symlink(temp.Native() / "link"));
    EXPECT_EQ(TempFolder::ReadBytes(target), Bytes("new"));
    EXPECT_EQ(fs::status(NativePath(target)).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Native()), fs::directory_iterator()), 2) << "no temporary file left";
}
