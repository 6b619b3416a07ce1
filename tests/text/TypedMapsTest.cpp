/*
 * Tests two typed hash-map aliases: one maps 32-bit keys to 64-bit values, the other maps 64-bit
 * keys to wide strings. ThreeTimers builds a shared three-entry fixture. EntriesOf copies any map
 * into a vector of pairs, so contents and iteration order can be compared. The tests fix what is
 * copied, compared, dumped and streamed: flags and the extra word always take part, while entries
 * take part only in some operations.
 */
#include "text/TypedMaps.h"

#include "platform/FrameFields.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

using IdToAddress = rg_ZhengShuDaoBianZhengShuHaXiBiao;
using AddressToKey = rg_BianZhengShuDaoWenBenXingHaXiBiao;

template <class Map>
auto EntriesOf(const Map& map)
{
    using Entry = std::remove_cvref_t<decltype(*map.begin())>;
    // Strips const from the key type so the vector's pairs compare equal to plain pair literals;
    // entries keep the map's iteration order.
    return std::vector<std::pair<std::remove_const_t<typename Entry::first_type>, typename Entry::second_type>>(map.begin(), map.end());
}

IdToAddress ThreeTimers()
{
    IdToAddress map;
    map.At(5) = 500;
    map.At(-1) = -100;
    // A value above 32 bits checks that the value type holds 64 bits.
    map.At(0) = 1LL << 40;
    return map;
}

class Holder : public Object<Holder> {
public:
    static constexpr std::string_view kClassName = "test_ns::Holder";
    int32_t number = 0;
    AddressToKey keys;
    // Both fields are registered here; the stream test shows that number travels while the map's
    // entries do not.
    FRAME_FIELDS(number, keys)
};

TEST(TypedMaps, FindOrAddInsertsAZeroValue)
{
    IdToAddress timers;
    EXPECT_EQ(timers.At(42), 0);
    EXPECT_EQ(timers.Count(), 1);

    AddressToKey keys;
    CWString& key = keys.At(0x7FFF'0000'1234);
    EXPECT_TRUE(key.IsEmpty());
    key = u"选择框随机文件顺序";
    EXPECT_EQ(keys.At(0x7FFF'0000'1234), u"选择框随机文件顺序");
    EXPECT_EQ(keys.Count(), 1);
}

TEST(TypedMaps, VisitsKeysInSignedOrder)
{
    using Entries = std::vector<std::pair<int32_t, int64_t>>;
    // The expected order -1, 0, 5 shows that keys are visited as signed values, not in insertion
    // order.
    EXPECT_EQ(EntriesOf(ThreeTimers()), (Entries { { -1, -100 }, { 0, 1LL << 40 }, { 5, 500 } }));

    AddressToKey keys;
    keys.At(1) = u"b";
    keys.At(INT64_MIN) = u"a";
    EXPECT_EQ(keys.begin()->first, INT64_MIN);
}

TEST(TypedMaps, RemoveCountsWhatItRemoved)
{
    IdToAddress timers = ThreeTimers();
    EXPECT_EQ(timers.Remove(7), 0);
    EXPECT_EQ(timers.Count(), 3);
    EXPECT_EQ(timers.Remove(-1), 1);
    EXPECT_EQ(timers.Count(), 2);
    EXPECT_EQ(timers.Remove(-1), 0);
}

TEST(TypedMaps, AssignTakesFlagsExtraWordAndEntries)
{
    IdToAddress timers = ThreeTimers();
    timers.SetExtra(9);
    // Assigning a map to itself must keep both its entries and its extra word.
    timers.Assign(timers);
    EXPECT_EQ(timers.Count(), 3);
    EXPECT_EQ(timers.Extra(), 9u);

    IdToAddress empty;
    empty.SetNullObject(true);
    empty.SetExtra(4);
    timers.Assign(empty);
    EXPECT_EQ(timers.Count(), 0);
    EXPECT_TRUE(timers.IsNullObject());
    EXPECT_EQ(timers.Extra(), 4u);
}

TEST(TypedMaps, EqualityIgnoresEntries)
{
    IdToAddress full = ThreeTimers();
    IdToAddress empty;
    EXPECT_TRUE(full.IsEqual(empty));

    empty.SetExtra(1);
    EXPECT_FALSE(full.IsEqual(empty));
    empty.SetExtra(0);
    empty.SetNullObject(true);
    EXPECT_FALSE(full.IsEqual(empty));

    // Maps of different types compare unequal even when both are empty and default.
    EXPECT_FALSE(AddressToKey().IsEqual(IdToAddress()));
}

TEST(TypedMaps, CloneCopyAndResetFollowTheEntries)
{
    IdToAddress timers = ThreeTimers();
    timers.SetExtra(3);
    auto clone = timers.Clone();
    ASSERT_TRUE(clone->IsKindOf<IdToAddress>());
    ASSERT_TRUE(clone->IsKindOf<rg_KuoZhanDuiXiangLei>());
    const auto& copy = static_cast<const IdToAddress&>(*clone);
    EXPECT_EQ(EntriesOf(copy), EntriesOf(timers));
    EXPECT_EQ(copy.Extra(), 3u);

    AddressToKey other;
    other.SetExtra(8);
    // Copying from a map of another type leaves both the entries and the extra word untouched.
    timers.CopyFrom(other);
    EXPECT_EQ(timers.Count(), 3);
    EXPECT_EQ(timers.Extra(), 3u);

    timers.Reset();
    EXPECT_EQ(timers.Count(), 0);
    EXPECT_EQ(timers.Extra(), 0u);
}

TEST(TypedMaps, DumpShowsTheCountAndOneLabelLinePerEntry)
{
    AddressToKey keys;
    keys.At(2) = u"x";
    keys.At(1) = u"y";
    CWString dump = u"old";
    keys.DumpToText(dump);
    // The old text is replaced, and each entry line carries empty key and value labels.
    EXPECT_EQ(dump, u"哈希表成员数: 2\r\n关键字: ; 对应值: \r\n关键字: ; 对应值: \r\n");

    IdToAddress().DumpToText(dump);
    EXPECT_EQ(dump, u"哈希表成员数: 0\r\n");

    CBaseObject plain;
    plain.DumpToText(dump);
    EXPECT_TRUE(dump.IsEmpty());
}

TEST(TypedMaps, EntriesNeverTravelInAStream)
{
    CObjectStream empty;
    ThreeTimers().SaveToStream(empty);
    // A map saved on its own writes no bytes.
    EXPECT_TRUE(empty.Bytes().empty());

    Holder saved;
    saved.number = 7;
    saved.keys.At(1) = u"saved";
    CObjectStream stream;
    saved.SaveToStream(stream);

    Holder loaded;
    loaded.keys.At(2) = u"kept";
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(loaded.number, 7);
    // After loading, entry 2 is kept and entry 1 does not appear, so loading neither restores nor
    // clears the entries.
    EXPECT_EQ(EntriesOf(loaded.keys), (std::vector<std::pair<int64_t, CWString>> { { 2, u"kept" } }));
}

}
