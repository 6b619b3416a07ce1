#include "platform/FileFinder.h"
#include "platform/FolderEntries.h"
#include "platform/ListingSorter.h"
#include "platform/VarInt.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Named {
    size_t group;
    CWString name;
};

// Names of every kind a folder holds: Latin names differing in case only,
// Chinese names (held two bytes a unit), escaped bytes, characters beyond
// the BMP, an empty name and a name longer than a page of the scratch file.
std::vector<Named> MixedNames(size_t count, size_t groups)
{
    static const char16_t* const kStems[]
        = { u"文章", u"Article", u"article", u"a_b", u"bad\xDCFF", u"\U0001F600x", u"\uE000", u"中文名" };
    std::mt19937 random(20261213);
    std::vector<Named> names;
    for (size_t i = 0; i < count; ++i) {
        const CWString stem = kStems[random() % std::size(kStems)];
        names.push_back({ random() % groups, stem + CWString::FromInt(static_cast<int32_t>(random() % 100000)) + u".txt" });
    }
    names.push_back({ 0, CWString() });
    names.push_back({ groups - 1, CWString(u"long" + std::u16string(6000, u'长')) });
    return names;
}

// What a listing of these names is: each group sorted, the groups in order.
std::vector<CWString> Expected(const std::vector<Named>& names, size_t groups)
{
    std::vector<FolderEntries> held(groups);
    for (const Named& named : names)
        held[named.group].Add(named.name.Units());
    std::vector<CWString> expected;
    for (FolderEntries& group : held) {
        group.SortNames();
        for (int32_t i = 0; i < group.Count(); ++i)
            expected.push_back(group.Name(i));
    }
    return expected;
}

FolderEntries Sorted(const std::vector<Named>& names, size_t groups, const CWString& scratch, size_t runNames)
{
    ListingSorter sorter(groups, scratch, runNames);
    for (const Named& named : names)
        sorter.Add(named.group, named.name.Units());
    return sorter.Finish();
}

// Every name in order, then again in a shuffled order as random file order reads them.
void ExpectListing(const FolderEntries& listing, const std::vector<CWString>& expected)
{
    ASSERT_EQ(listing.Count(), static_cast<int32_t>(expected.size()));
    std::vector<CWString> inOrder;
    for (int32_t i = 0; i < listing.Count(); ++i)
        inOrder.push_back(listing.Name(i));
    EXPECT_EQ(inOrder, expected);
    std::vector<int32_t> order(expected.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int32_t index : order)
        ASSERT_EQ(listing.Name(index), expected[static_cast<size_t>(index)]) << index;
}

// In a process of its own whose files cannot grow past `bytes`: exits with 0
// where the listing is the one expected.
[[noreturn]] void SortWithFilesOfAtMost(rlim_t bytes, const std::vector<Named>& names, const CWString& scratch,
    const std::vector<CWString>& expected)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit { bytes, bytes };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const FolderEntries listing = Sorted(names, 2, scratch, 100);
    bool same = listing.Count() == static_cast<int32_t>(expected.size());
    for (int32_t i = 0; same && i < listing.Count(); ++i)
        same = listing.Name(i) == expected[static_cast<size_t>(i)];
    std::_Exit(same ? 0 : 1);
}

constexpr std::string_view kListingLost = "the scratch file of a folder listing cannot be read back";
constexpr std::string_view kRunLost = "a folder listing kept in a scratch file cannot be read back";

// Names of one kind and length, added in no order.
std::vector<Named> NumberedNames(size_t count)
{
    std::vector<Named> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back({ 0, u"name" + CWString::FromInt(static_cast<int32_t>(100000 + i)) + u".txt" });
    std::shuffle(names.begin(), names.end(), std::mt19937(11));
    return names;
}

// The scratch files this process holds in the folder: they have no name,
// but the system still tells where each was made.
std::vector<int> ScratchFilesIn(const TempFolder& folder)
{
    const std::filesystem::path made = std::filesystem::canonical(folder.Native());
    std::vector<int> files;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == made)
            files.push_back(std::stoi(entry.path().filename().string()));
    }
    return files;
}

void Overwrite(int file, off_t at, const std::vector<unsigned char>& bytes)
{
    ASSERT_EQ(::pwrite(file, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
}

// A scratch file changed while it is open, as a failing disk or another
// process may change it; `header` is where its first name's header lies.
struct Damage {
    const char* what;
    void (*apply)(int file, off_t size, off_t header);
};

const Damage kDamages[] = {
    { "cut short", [](int file, off_t size, off_t) { ASSERT_EQ(::ftruncate(file, size / 2), 0); } },
    { "overwritten with 0xFF",
        [](int file, off_t size, off_t) { Overwrite(file, 0, std::vector<unsigned char>(static_cast<size_t>(size), 0xFF)); } },
    { "the first name's size past the file",
        [](int file, off_t size, off_t header) {
            std::vector<unsigned char> bytes;
            AppendVarInt(bytes, static_cast<uint64_t>(size) << 1);
            Overwrite(file, header, bytes);
        } },
    { "the last name's last byte the lead of a longer unit",
        [](int file, off_t size, off_t) { Overwrite(file, size - 1, { 0xE4 }); } },
};

// The one scratch file in the folder, damaged.
void DamageTheScratchFile(const TempFolder& folder, const Damage& damage, off_t header)
{
    const std::vector<int> files = ScratchFilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    const off_t size = ::lseek(files[0], 0, SEEK_END);
    ASSERT_GT(size, 0);
    damage.apply(files[0], size, header);
}

// Runs `read`, which must end with the report.
template <class Read>
void ExpectReport(Read read, std::string_view report)
{
    try {
        read();
        ADD_FAILURE() << "no report";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string_view(error.what()), report);
    }
}

}

// However many names go to the scratch file at a time, the listing is the
// one sorted in memory; a listing read back is rebased and copied like any.
TEST(ListingSorter, GivesTheOrderOfTheListingHeldInMemory)
{
    TempFolder scratch;
    struct Case {
        size_t names;
        size_t groups;
        size_t runNames;
    } cases[] = {
        { 3000, 1, 1 },
        { 3000, 1, 7 },
        { 3000, 3, 500 },
        { 3000, 2, 3002 }, // one run, the last name still held
        { 3000, 2, 5000 }, // never spilled
        { 0, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.names << " names, " << c.groups << " groups, runs of " << c.runNames);
        const std::vector<Named> names = MixedNames(c.names, c.groups);
        const std::vector<CWString> expected = Expected(names, c.groups);
        const FolderEntries listing = Sorted(names, c.groups, scratch.Path(), c.runNames);
        ExpectListing(listing, expected);
        const FolderEntries rebased = FolderEntries::Rebased(listing, u"/in/");
        EXPECT_EQ(rebased.Path(1), u"/in/" + expected[1]);
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Native())) << "scratch files have no name";
}

// A scratch folder that cannot be written, or a disk that fills up after
// some runs went to it, leaves the names in memory: the listing is whole.
TEST(ListingSorter, KeepsNamesInMemoryWhereTheScratchFileFails)
{
    const std::vector<Named> names = MixedNames(3000, 2);
    const std::vector<CWString> expected = Expected(names, 2);
    TempFolder scratch;
    ExpectListing(Sorted(names, 2, scratch.Path(u"missing"), 10), expected);

    // A file may not grow past a few kilobytes here: some runs are written,
    // the next fails, and so does the merged listing.
    EXPECT_EXIT(SortWithFilesOfAtMost(6000, names, scratch.Path(), expected), testing::ExitedWithCode(0), "");
}

// A folder longer than a run is listed by the finder as a short one is.
TEST(ListingSorter, FinderListsAFolderLongerThanARun)
{
    TempFolder temp;
    std::vector<Named> names;
    for (size_t i = 0; i < ListingSorter::kRunNames + 300; ++i) {
        const CWString name = (i % 2 ? u"文章" : u"Note") + CWString::FromInt(static_cast<int32_t>(i * 7919 % 100003)) + u".txt";
        names.push_back({ 0, name });
        TempFolder::WriteBytes(temp.Path(name.Units()), {});
    }
    const CWString base = temp.Path() + u"/";
    rg_WenJianChaZhaoLei finder;
    ASSERT_TRUE(finder.Start(base, u"*.txt", FindKind::Files));
    const FolderEntries listing = finder.TakeRestIn(base);
    ExpectListing(listing, Expected(names, 1));
    EXPECT_EQ(listing.Path(0), base + listing.Name(0));
}

// A listing read back from a scratch file that was damaged since it was
// written gives its names whole or not at all: reading ends with the report,
// read in order or not, as often as it is tried, and never past what was read.
TEST(ListingSorter, ReportsAListingWhoseScratchFileWasDamaged)
{
    const std::vector<Named> names = NumberedNames(1000);
    const std::vector<CWString> expected = Expected(names, 1);
    std::vector<int32_t> shuffled(expected.size());
    for (size_t i = 0; i < shuffled.size(); ++i)
        shuffled[i] = static_cast<int32_t>(i);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        TempFolder scratch;
        const FolderEntries listing = Sorted(names, 1, scratch.Path(), 100);
        ASSERT_EQ(listing.Count(), static_cast<int32_t>(expected.size()));
        DamageTheScratchFile(scratch, damage, 0);

        std::vector<CWString> read;
        ExpectReport([&] {
            for (int32_t i = 0; i < listing.Count(); ++i)
                read.push_back(listing.Name(i));
        }, kListingLost);
        EXPECT_EQ(read, std::vector<CWString>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(read.size())));
        ExpectReport([&] {
            for (int32_t index : shuffled)
                (void)listing.Path(index);
        }, kListingLost);
    }
}

// Runs damaged in the scratch file before they are merged end the listing
// with the report: none of their names is lost unseen.
TEST(ListingSorter, ReportsARunWhoseScratchFileWasDamaged)
{
    const std::vector<Named> names = NumberedNames(1000);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        TempFolder scratch;
        ListingSorter sorter(1, scratch.Path(), 100);
        for (const Named& named : names)
            sorter.Add(named.group, named.name.Units());
        // Each name of a run follows its group's number, one byte here.
        DamageTheScratchFile(scratch, damage, 1);
        ExpectReport([&] { (void)sorter.Finish(); }, kRunLost);
    }
}
