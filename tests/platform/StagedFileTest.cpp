/*
 * Tests StagedFile, which gathers written and copied bytes, keeping a small file in memory until
 * it is placed, and shows them at a target only when placed through FilesPlacedTogether, plus
 * BlockReader, which reads a file in blocks of a fixed size. The checks cover truncating and
 * writing again, leaving nothing behind when dropped or failed, keeping a replaced file's
 * permissions, copying ranges from files on the same and another file system, and reading again
 * after rewinding.
 */
#include "platform/BlockReader.h"
#include "platform/PlacedTogether.h"
#include "platform/StagedFile.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that tell where they came from: byte i is i modulo 251.
Bytes Counting(size_t size, size_t from = 0)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((from + i) % 251);
    return bytes;
}

// Puts the complete file in place at `target`, as a set of one.
bool Place(StagedFile& file, const CWString& target)
{
    FilesPlacedTogether placed;
    // && skips PlaceAll when Add fails, so a file that was not added is never placed.
    return placed.Add(file, target) && placed.PlaceAll();
}

size_t EntriesIn(const fs::path& folder)
{
    // Counts entries directly in the folder, not below it, whatever their names, so any leftover
    // temporary file adds one.
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}

TEST(StagedFile, TakesBackWhatWasWrittenWhetherItReachedTheDiskOrNot)
{
    TempFolder temp;
    const size_t megabyte = size_t { 1 } << 20;
    struct Case {
        size_t written;
        size_t keep;
    };
    // Within the buffer, across a write that went out, and beyond a large direct write.
    const Case cases[] = { { 100, 40 }, { megabyte + 500, megabyte - 10 }, { 3 * megabyte, megabyte + 7 }, { 10, 10 } };
    for (const Case& c : cases) {
        StagedFile file;
        file.Begin(temp.Path(u"out"));
        const Bytes all = Counting(c.written);
        file.Write(std::span(all).first(c.written / 3));
        file.Write(std::span(all).subspan(c.written / 3));
        EXPECT_EQ(file.Size(), c.written);
        file.TruncateTo(c.keep);
        const Bytes tail = Counting(5, 1000);
        file.Write(tail);
        ASSERT_TRUE(Place(file, temp.Path(u"out/part.txt")));
        Bytes expected(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.keep));
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"out/part.txt")), expected) << c.written << " " << c.keep;
        EXPECT_EQ(EntriesIn(temp.Native() / "out"), 1u) << "no temporary file is left";
    }
}

TEST(StagedFile, NothingShowsBeforeItIsPlacedAndNothingStaysWhenItIsDropped)
{
    TempFolder temp;
    const CWString target = temp.Path(u"out/part.txt");
    {
        StagedFile file;
        file.Begin(temp.Path(u"out"));
        file.Write(Counting(10));
        EXPECT_FALSE(fs::exists(temp.Native() / "out")) << "a small file reaches the disk only when placed";
        file.Write(Counting(size_t { 2 } << 20));
        EXPECT_FALSE(fs::exists(NativePath(target)));
    }
    // The 2 MiB write created the folder, which stays; only the temporary file must be gone.
    EXPECT_EQ(EntriesIn(temp.Native() / "out"), 0u) << "a file never placed leaves nothing behind";
}

TEST(StagedFile, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    TempFolder temp;
    const CWString target = temp.Path(u"part.txt");
    TempFolder::WriteBytes(target, Counting(50));
    // 0640 is set so the check below can tell a kept mode from the one a newly created file gets.
    ASSERT_EQ(::chmod(NativePath(target).c_str(), 0640), 0);
    StagedFile file;
    file.Begin(temp.Path());
    file.Write(Counting(3));
    ASSERT_TRUE(Place(file, target));
    EXPECT_EQ(TempFolder::ReadBytes(target), Counting(3));
    struct stat info {};
    ASSERT_EQ(::stat(NativePath(target).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(StagedFile, CopiesARangeOfAnotherFileAfterWhatWasWritten)
{
    TempFolder temp;
    const size_t megabyte = size_t { 1 } << 20;
    const Bytes content = Counting(3 * megabyte + 11);
    // The same file system, and another one where the system may not copy
    // between them (the bytes then pass through the process).
    std::vector<CWString> sources { temp.Path(u"in.bin") };
    std::error_code error;
    if (fs::is_directory("/dev/shm", error))
        sources.push_back(PathFromNative(fs::path("/dev/shm") / ("lumaset-copy-" + std::to_string(::getpid()))));
    struct Case {
        uint64_t offset;
        uint64_t length;
    };
    // { 5, 0 } copies nothing, leaving only the 3 head bytes; { megabyte - 3, 2 * megabyte + 1 }
    // ends at 3 MiB - 2, crossing both megabyte boundaries.
    const Case cases[] = { { 0, content.size() }, { 5, 0 }, { megabyte - 3, 2 * megabyte + 1 }, { 17, 4 } };
    for (const CWString& source : sources) {
        TempFolder::WriteBytes(source, content);
        BlockReader reader;
        ASSERT_TRUE(reader.Open(source));
        for (const Case& c : cases) {
            StagedFile file;
            file.Begin(temp.Path(u"out"));
            const Bytes head = Counting(3, 100);
            file.Write(head);
            file.CopyFrom(reader.File(), c.offset, c.length);
            // Size counts copied bytes like written ones, e.g. 3 + 4 = 7 for { 17, 4 }.
            EXPECT_EQ(file.Size(), head.size() + c.length);
            ASSERT_TRUE(Place(file, temp.Path(u"out/part.bin")));
            Bytes expected = head;
            expected.insert(expected.end(), content.begin() + static_cast<std::ptrdiff_t>(c.offset),
                content.begin() + static_cast<std::ptrdiff_t>(c.offset + c.length));
            EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"out/part.bin")), expected) << source.ToUtf8() << " " << c.offset;
        }
        // A range past the end of the file cannot be copied whole: the part
        // fails, and nothing is placed.
        StagedFile file;
        file.Begin(temp.Path(u"out"));
        // Only 10 of the 20 bytes exist after this offset, so the copy fails and marks the file
        // unhealthy.
        file.CopyFrom(reader.File(), content.size() - 10, 20);
        EXPECT_FALSE(file.Healthy());
        EXPECT_FALSE(Place(file, temp.Path(u"out/short.bin")));
        EXPECT_FALSE(fs::exists(temp.Native() / "out" / "short.bin"));
        // The one entry is part.bin from the cases above.
        EXPECT_EQ(EntriesIn(temp.Native() / "out"), 1u) << "no temporary file is left";
        // The error_code overload reports failure instead of throwing.
        fs::remove(NativePath(source), error);
    }
}

TEST(BlockReader, ReadsAFileInBlocksAgainAndAgain)
{
    TempFolder temp;
    const Bytes content = Counting(1000);
    TempFolder::WriteBytes(temp.Path(u"in.bin"), content);
    // The 1000 bytes make 1000 blocks of 1, 143 blocks of 7 with a last one of 6, one block of
    // 1000, or one block shorter than 4096.
    for (size_t blockBytes : { size_t { 1 }, size_t { 7 }, size_t { 1000 }, size_t { 4096 } }) {
        BlockReader reader(blockBytes);
        ASSERT_TRUE(reader.Open(temp.Path(u"in.bin")));
        // A pass left halfway, while the next block is being read ahead, and whole passes after it.
        for (int block = 0; block < 3 && !reader.AtEnd(); ++block)
            ASSERT_FALSE(reader.Next().empty());
        for (int pass = 0; pass < 2; ++pass) {
            // Rewind must start again at byte 0 whatever was read or read ahead, so each pass must
            // give the whole file.
            ASSERT_TRUE(reader.Rewind());
            Bytes read;
            while (!reader.AtEnd()) {
                std::span<const uint8_t> block = reader.Next();
                EXPECT_LE(block.size(), blockBytes);
                read.insert(read.end(), block.begin(), block.end());
            }
            EXPECT_EQ(read, content) << blockBytes;
            EXPECT_FALSE(reader.Failed());
        }
    }
    // One reader for files read ahead and files read at once, in turn: each
    // is read into its own buffers.
    const Bytes small = Counting(10);
    TempFolder::WriteBytes(temp.Path(u"small.bin"), small);
    BlockReader reader(7);
    for (const auto& [name, expected] : { std::pair { u"in.bin", content }, std::pair { u"small.bin", small },
             std::pair { u"in.bin", content }, std::pair { u"small.bin", small } }) {
        ASSERT_TRUE(reader.Open(temp.Path(name)));
        Bytes read;
        while (!reader.AtEnd()) {
            std::span<const uint8_t> block = reader.Next();
            read.insert(read.end(), block.begin(), block.end());
        }
        EXPECT_EQ(read, expected);
    }
    BlockReader missing;
    EXPECT_FALSE(missing.Open(temp.Path(u"missing.bin")));
    // Next on a reader whose Open failed gives an empty block.
    EXPECT_TRUE(missing.Next().empty());
}
