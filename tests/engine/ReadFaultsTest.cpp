#include "tests/engine/ReadFaults.h"

#include "platform/BlockReader.h"
#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The stand-in for a failing disk fails what it should and nothing else:
// the tests of read failures rest on it.
TEST(ReadFaults, FailReadsOfTheirFileOnlyFromTheirOffsetOnOrItsOpening)
{
    TempFolder folder;
    const CWString path = folder.Path(u"a.txt");
    const CWString other = folder.Path(u"b.txt");
    TempFolder::WriteBytes(path, std::vector<uint8_t>(300000, 'a'));
    TempFolder::WriteBytes(other, std::vector<uint8_t>(300000, 'b'));
    std::vector<uint8_t> bytes;
    {
        ScopedReadFault fault(path, ReadFault::FromOffset, 100000);
        EXPECT_FALSE(ReadWholeFile(path, bytes));
        EXPECT_TRUE(ReadWholeFile(other, bytes));
        EXPECT_EQ(bytes.size(), 300000u);

        BlockReader reader(64 * 1024);
        ASSERT_TRUE(reader.Open(path));
        uint64_t read = 0;
        while (!reader.AtEnd())
            read += reader.Next().size();
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(read, 100000u);
        EXPECT_GT(ScopedReadFault::Failures(), 0);
    }
    {
        ScopedReadFault fault(path, ReadFault::Open);
        BlockReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_FALSE(ReadWholeFile(path, bytes));
        EXPECT_TRUE(ReadWholeFile(other, bytes));
    }
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 300000u);
}

}
