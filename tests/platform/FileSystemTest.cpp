/*
 * Tests the file-system helpers: making folder paths, telling why a link finds no file, resolving
 * real folders, moving files without replacing a target, reading whole files, and the
 * user-language text for error numbers. Failures are reported through errno or LastSystemError,
 * using ordinary error numbers and the platform's own kErrorDanglingLink, kErrorNotRegularFile and
 * kErrorLinkNotMoved. RealFolders, which remembers what it has resolved, is checked against
 * RealFolderPath, which looks up a whole path at once.
 */
#include "platform/CByteBuffer.h"
#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"
#include "platform/RealFolders.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(FileSystem, CreateDirectoryPathMakesEveryParent)
{
    TempFolder temp;
    CWString deep = temp.Path(u"聚合结果/a/b");
    // Every missing parent is made, and calling it again on the existing folder also succeeds.
    EXPECT_TRUE(CreateDirectoryPath(deep));
    EXPECT_TRUE(fs::is_directory(NativePath(deep)));
    EXPECT_TRUE(CreateDirectoryPath(deep)) << "an existing folder counts as success";
    TempFolder::WriteBytes(temp.Path(u"file"), { 1 });
    // A regular file in the way makes the path fail, and so does an empty path.
    EXPECT_FALSE(CreateDirectoryPath(temp.Path(u"file/sub")));
    EXPECT_FALSE(CreateDirectoryPath(CWString()));
}

// A folder cannot be made where a link leads nowhere, or round: the reason
// says which, not that a file of that name exists.
TEST(FileSystem, AFolderBehindALinkThatFindsNoFileIsRefusedForWhatItIs)
{
    TempFolder temp;
    // "results" points into a folder that does not exist, and "loop" points at itself.
    fs::create_symlink(temp.Native() / "missing" / "deeper", temp.Native() / "results");
    fs::create_symlink("loop", temp.Native() / "loop");
    struct Case {
        const char* label;
        const char16_t* folder;
        int32_t reason;
    };
    const Case cases[] = {
        { "the link itself", u"results", kErrorDanglingLink },
        { "a folder below it", u"results/in/a", kErrorDanglingLink },
        { "a link loop itself", u"loop", ELOOP },
        { "a folder below a link loop", u"loop/in/a", ELOOP },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // errno is cleared first so that the reason read afterwards comes from this call.
        errno = 0;
        EXPECT_FALSE(CreateDirectoryPath(temp.Path(c.folder)));
        EXPECT_EQ(LastSystemError(), c.reason);
    }
    // The platform's own code for a dangling link has a text of its own.
    EXPECT_EQ(SystemErrorText(kErrorDanglingLink), u"路径中有一个符号链接指向不存在的位置");
    TempFolder::WriteBytes(temp.Path(u"file"), { 1 });
    EXPECT_FALSE(CreateDirectoryPath(temp.Path(u"file")));
    // A regular file at the path is reported as ENOTDIR, not as a name that already exists.
    EXPECT_EQ(LastSystemError(), ENOTDIR) << "a file of the name is no folder";
}

// The real place of a folder, found from its parents with one look each,
// is the one a lookup of the whole path gives, for every kind of path.
TEST(RealFolders, EachFolderLiesWhereTheWholePathLookupSays)
{
    TempFolder temp;
    fs::create_directories(temp.Native() / "real" / "sub");
    fs::create_directories(temp.Native() / "other");
    fs::create_symlink("real", temp.Native() / "to-real");
    fs::create_symlink("../other", temp.Native() / "real" / "up");
    fs::create_symlink(temp.Native() / "missing", temp.Native() / "dangling");
    // The paths mix plain folders, links to folders, links reaching up with .., missing and
    // dangling paths, a dot entry, and repeated or trailing slashes.
    const char16_t* relatives[] = { u"real", u"real/sub", u"to-real", u"to-real/sub", u"to-real/up", u"to-real/up/x/y",
        u"real/../other", u"to-real/../other", u"missing/a/b", u"dangling", u"dangling/below", u"real/./sub/",
        u"real/sub//" };
    RealFolders folders;
    for (const char16_t* relative : relatives) {
        const CWString path = temp.Path(relative);
        SCOPED_TRACE(path.ToUtf8());
        EXPECT_EQ(folders.Of(path), RealFolderPath(path));
        // The second lookup is answered from what the first one stored, and has to give the same
        // result.
        EXPECT_EQ(folders.Of(path), RealFolderPath(path)) << "the same when known";
    }
    EXPECT_EQ(folders.Of(u"/"), CWString(u"/"));
    // OfChild resolves one child of a folder whose real path is already known, following a link
    // child such as to-real.
    EXPECT_EQ(RealFolders::OfChild(RealFolderPath(temp.Path()), u"to-real"), RealFolderPath(temp.Path(u"real")));
    const CWString walked = RealFolderPath(temp.Path(u"real"));
    // When the child is declared a plain folder, the result is the parent with the name appended.
    EXPECT_EQ(RealFolders::OfChild(walked, u"sub", RealFolders::Kind::PlainFolder), walked + u"/sub");
    // After Note, any path below "told" is resolved under the given place, so told/x gives
    // /elsewhere/x.
    folders.Note(temp.Path(u"told"), u"/elsewhere");
    EXPECT_EQ(folders.Of(temp.Path(u"told/x")), CWString(u"/elsewhere/x"));
}

TEST(FileSystem, FileExistsSeesAnythingAtThePath)
{
    TempFolder temp;
    EXPECT_TRUE(FileExists(temp.Path()));
    EXPECT_FALSE(FileExists(temp.Path(u"none")));
    EXPECT_FALSE(FileExists(CWString()));
    fs::create_symlink(temp.Native() / "missing-target", temp.Native() / "dangling");
    // A dangling link counts as existing, since something does lie at the path.
    EXPECT_TRUE(FileExists(temp.Path(u"dangling")));
}

// A link that finds no file is dangling whether it leads nowhere or round,
// but the reason tells the two apart.
TEST(FileSystem, IsDanglingLinkOnlyWhereNothingLiesBehindTheLinks)
{
    TempFolder temp;
    TempFolder::WriteBytes(temp.Path(u"file"), { 1 });
    fs::create_symlink("file", temp.Native() / "to-file");
    const struct {
        const char* name;
        const char* target; // none: no link made
        int32_t reason; // 0: not dangling
    } cases[] = {
        { "file", nullptr, 0 },
        { "none", nullptr, 0 },
        { "to-file", nullptr, 0 },
        { "to-a-link-to-a-file", "to-file", 0 },
        { "to-the-folder", ".", 0 },
        { "to-nothing", "missing", kErrorDanglingLink },
        { "to-a-link-to-nothing", "to-nothing", kErrorDanglingLink },
        { "through-a-file", "file/missing", kErrorDanglingLink },
        { "to-itself", "to-itself", ELOOP },
        { "round-by-two", "round-back", ELOOP },
        { "round-back", "round-by-two", ELOOP },
        { "to-a-loop", "to-itself", ELOOP },
    };
    // All the links are made before any is checked, because several of them point at links named
    // later in the list.
    for (const auto& c : cases) {
        if (c.target != nullptr)
            fs::create_symlink(c.target, temp.Native() / c.name);
    }
    for (const auto& c : cases) {
        // Names are joined to the folder path by hand, so the link names go in exactly as they
        // are.
        const CWString path = temp.Path() + u"/" + PathFromNative(c.name);
        EXPECT_EQ(IsDanglingLink(path), c.reason != 0) << c.name;
        EXPECT_EQ(WhyLinkFindsNoFile(path), c.reason) << c.name;
    }
    EXPECT_FALSE(IsDanglingLink(CWString()));
    // An empty path is neither dangling nor given a reason.
    EXPECT_EQ(WhyLinkFindsNoFile(CWString()), 0);
}

TEST(FileSystem, MoveFileToNeverLosesTheSourceNorReplacesTheTarget)
{
    TempFolder temp;
    CWString source = temp.Path(u"原文.txt");
    const std::vector<uint8_t> content { 'a', 0, 'b' };
    const std::vector<uint8_t> old { 'o', 'l', 'd' };

    struct Case {
        const char16_t* target;
        MoveResult result;
    } cases[] = {
        { u"moved.txt", MoveResult::Moved },
        { u"no-such-folder/moved.txt", MoveResult::Failed },
        { u"a-folder", MoveResult::TargetExists },
        { u"existing.txt", MoveResult::TargetExists },
        { u"原文.txt", MoveResult::TargetExists },
    };
    fs::create_directory(temp.Native() / "a-folder");
    TempFolder::WriteBytes(temp.Path(u"existing.txt"), old);
    for (const Case& c : cases) {
        // The source is written again before each case, so every case starts from the same file.
        TempFolder::WriteBytes(source, content);
        CWString target = temp.Path(c.target);
        // A missing parent folder fails, while an existing folder, an existing file or the source
        // itself gives TargetExists.
        EXPECT_EQ(MoveFileTo(source, target), c.result) << CWString(c.target).ToUtf8();
        if (c.result == MoveResult::Moved) {
            EXPECT_FALSE(FileExists(source));
            EXPECT_EQ(TempFolder::ReadBytes(target), content);
        } else {
            EXPECT_EQ(TempFolder::ReadBytes(source), content) << "the source stays where it was";
        }
    }
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"existing.txt")), old) << "an existing file is never replaced";
}

TEST(FileSystem, MoveFileToCopiesAcrossFileSystems)
{
    TempFolder temp;
    // /dev/shm is used as a second file system, so that the move has to copy instead of renaming.
    fs::path other = "/dev/shm";
    if (!fs::is_directory(other))
        GTEST_SKIP() << "no second file system here";
    CWString source = temp.Path(u"a.txt");
    TempFolder::WriteBytes(source, { 'x', 'y' });
    // The process id keeps the target name apart from other test runs sharing /dev/shm.
    CWString target = PathFromNative(other / ("lumaset-move-" + std::to_string(::getpid())));
    EXPECT_EQ(MoveFileTo(source, target), MoveResult::Moved);
    EXPECT_FALSE(FileExists(source));
    EXPECT_EQ(TempFolder::ReadBytes(target), (std::vector<uint8_t> { 'x', 'y' }));
    TempFolder::WriteBytes(source, { 'z' });
    // A copy across file systems refuses an existing target too, leaving both files unchanged.
    EXPECT_EQ(MoveFileTo(source, target), MoveResult::TargetExists) << "the copy never replaces a file either";
    EXPECT_EQ(TempFolder::ReadBytes(target), (std::vector<uint8_t> { 'x', 'y' }));
    EXPECT_EQ(TempFolder::ReadBytes(source), (std::vector<uint8_t> { 'z' }));
    fs::remove(NativePath(target));
}

TEST(FileSystem, NamesThatAreNotUtf8CanBeReopened)
{
    TempFolder temp;
    // The escaped bytes make a name that is not valid UTF-8, and the path has to round-trip
    // through CWString to the same file.
    fs::path native = temp.Native() / "gbk-\xD6\xD0.txt";
    { std::ofstream(native) << "hi"; }
    CWString name = PathFromNative(native);
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(CByteBuffer::FromFile(name).Size(), 2);
}

TEST(FileSystem, ReadingAFifoFailsAtOnce)
{
    TempFolder temp;
    CWString fifo = temp.Path(u"pipe");
    ASSERT_EQ(::mkfifo(NativePath(fifo).c_str(), 0600), 0);
    CByteBuffer buffer({ 1, 2 });
    // A failed read from a FIFO empties the buffer instead of leaving its old content; a folder
    // fails as well.
    EXPECT_FALSE(buffer.ReadFromFile(fifo));
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_FALSE(buffer.ReadFromFile(temp.Path()));
}

TEST(FileSystem, WhatIsNoRegularFileIsNeitherReadNorMovedAndSaysWhy)
{
    TempFolder temp;
    ASSERT_EQ(::mkfifo(NativePath(temp.Path(u"管道")).c_str(), 0600), 0);
    fs::create_directory(temp.Native() / "文件夹");
    fs::create_symlink("/dev/null", temp.Native() / "设备");
    TempFolder::WriteBytes(temp.Path(u"原文.txt"), { 'x' });
    fs::create_symlink(temp.Native() / "原文.txt", temp.Native() / "链接.txt");
    struct Case {
        const char16_t* name;
        // What reading it and moving it fail with; 0 for a success.
        int read;
        int move;
    } cases[] = {
        { u"管道", kErrorNotRegularFile, kErrorNotRegularFile },
        { u"文件夹", EISDIR, EISDIR },
        // A link to a device is read as the device; moved, it is a link.
        { u"设备", kErrorNotRegularFile, kErrorLinkNotMoved },
        { u"链接.txt", 0, kErrorLinkNotMoved },
        { u"不存在", ENOENT, ENOENT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CWString(c.name).ToUtf8());
        const CWString path = temp.Path(c.name);
        std::vector<uint8_t> bytes;
        errno = 0;
        EXPECT_EQ(ReadWholeFile(path, bytes), c.read == 0);
        if (c.read != 0) {
            EXPECT_EQ(errno, c.read);
        }
        rg_WenJianDouXieLei file;
        errno = 0;
        EXPECT_EQ(file.Open(path, FileOpenMode::ReadOnly), c.read == 0);
        if (c.read != 0) {
            EXPECT_EQ(errno, c.read);
        }
        file.Close();
        errno = 0;
        // Every one of these moves fails and sets errno to the reason of its case, creating
        // nothing at the target.
        EXPECT_EQ(MoveFileTo(path, temp.Path(u"moved")), MoveResult::Failed);
        EXPECT_EQ(errno, c.move);
        EXPECT_FALSE(FileExists(temp.Path(u"moved")));
    }
    // The refused move left the link in place and the file it points to unchanged.
    EXPECT_TRUE(fs::is_symlink(temp.Native() / "链接.txt"));
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"原文.txt")), std::vector<uint8_t> { 'x' });
}

TEST(FileSystem, AFileLongerThanItsMeasuredSizeIsReadToItsEnd)
{
    // Files of the proc file system measure 0 bytes and hold many more,
    // as a file still being written grows after it is measured.
    const CWString maps = u"/proc/self/smaps";
    struct stat info {};
    // The test is skipped unless smaps reports a regular file of size 0.
    if (::stat(NativePath(maps).c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        GTEST_SKIP() << "no proc file system";
    CByteBuffer content = CByteBuffer::FromFile(maps);
    // The content must go well past the measured size of 0 and end with a newline, so the file has
    // been read to its end.
    EXPECT_GT(content.Size(), 16384);
    std::string text(content.Data(), content.Data() + content.Size());
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_NE(text.find("[stack]"), std::string::npos);
}

TEST(FileSystem, ALargeFileIsReadWholeInShares)
{
    TempFolder temp;
    // 70 MiB plus 12345 bytes, filled so that the bytes shift every 4099 positions and a share
    // read twice or skipped would show up in the comparison.
    std::vector<uint8_t> written((size_t { 70 } << 20) + 12345);
    for (size_t at = 0; at < written.size(); ++at)
        written[at] = static_cast<uint8_t>(at * 7 + at / 4099);
    TempFolder::WriteBytes(temp.Path(u"large.bin"), written);
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadWholeFile(temp.Path(u"large.bin"), read));
    EXPECT_TRUE(read == written);
}

TEST(FileSystem, BufferFileRoundTrip)
{
    TempFolder temp;
    // The text includes a byte-order mark, and the bytes read back must equal those written.
    CByteBuffer written = CByteBuffer::FromTextChars(u"\uFEFF内容");
    EXPECT_TRUE(written.WriteToFile(temp.Path(u"out.bin")));
    EXPECT_EQ(CByteBuffer::FromFile(temp.Path(u"out.bin")), written);
    // Writing into a missing folder fails, and reading a missing file gives an empty buffer.
    EXPECT_FALSE(written.WriteToFile(temp.Path(u"missing/out.bin")));
    EXPECT_TRUE(CByteBuffer::FromFile(temp.Path(u"missing.bin")).IsEmpty());
}

TEST(FileSystem, ReasonsAreInTheUsersLanguageAndAnUnknownOneCarriesItsNumber)
{
    // The errors of files and folders a user meets: a reason in English would
    // be the one line of the message the user cannot read.
    for (const int error : { ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, EIO, ENOENT, EISDIR, ENOTDIR, ENAMETOOLONG,
             EMFILE, ENFILE, EBUSY, EEXIST, ELOOP, EXDEV, EINTR, kErrorNotRegularFile, kErrorLinkNotMoved, 9999 }) {
        const std::string text = SystemErrorText(error).ToUtf8();
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        // No text may contain an ASCII letter, which also rules out falling back to the system's
        // own message.
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
    }
    // An unknown number gets a general text carrying the number itself.
    EXPECT_EQ(SystemErrorText(9999), u"系统错误（错误号 9999）");
    EXPECT_EQ(SystemErrorText(EISDIR), u"同名的文件夹已存在");
    EXPECT_EQ(SystemErrorText(kErrorNotRegularFile), u"不是普通文件（管道、设备等不作为输入读取）");
    EXPECT_EQ(SystemErrorText(kErrorLinkNotMoved), u"是符号链接，链接不会被移走");
}
