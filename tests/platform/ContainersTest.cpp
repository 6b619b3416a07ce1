/*
 * Checks the value behaviour of the platform containers. Text and integer arrays clamp insert
 * positions and refuse removals out of range, and they copy as values. The object array keeps
 * clones of what it is given. The text-keyed map iterates in ordinal key order, and the integer
 * set refuses duplicates.
 */
#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/Maps.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(Containers, ArraysInsertAndRemoveWithinBounds)
{
    rg_WenBenShuZuLei texts { u"b" };
    // Index -4 is clamped to the front and 99 to the end, so the array {"b"} becomes {"a", "b",
    // "c"}.
    texts.Insert(-4, u"a");
    texts.Insert(99, u"c");
    EXPECT_EQ(texts.Items(), (std::vector<CWString> { u"a", u"b", u"c" }));
    // With three items the last index is 2, so 3 is refused; index 1 then removes "b", leaving two
    // items.
    EXPECT_FALSE(texts.RemoveAt(3));
    EXPECT_TRUE(texts.RemoveAt(1));
    EXPECT_EQ(texts.Count(), 2);
    rg_ZhengShuShuZuLei numbers { 1, 2 };
    rg_ZhengShuShuZuLei copy = numbers;
    copy[0] = 9;
    EXPECT_EQ(numbers[0], 1) << "arrays are values";
    EXPECT_FALSE(copy == numbers);
}

TEST(Containers, ObjectArrayOwnsClones)
{
    rg_ZhengShuLei value(3);
    CObjectArray objects;
    // Add stores a clone, so setting value to 4 afterwards leaves the stored item at 3.
    objects.Add(value);
    value.Value = 4;
    EXPECT_EQ(static_cast<rg_ZhengShuLei*>(objects.At(0))->Value, 3);
    // Copying the object array clones each item again, so writing 5 through the copy leaves the
    // original at 3.
    CObjectArray copy = objects;
    static_cast<rg_ZhengShuLei*>(copy.At(0))->Value = 5;
    EXPECT_EQ(static_cast<rg_ZhengShuLei*>(objects.At(0))->Value, 3);
    EXPECT_EQ(objects.At(1), nullptr);
    EXPECT_EQ(objects.At(-1), nullptr);
}

TEST(Containers, OrderedMapsIterateInOrdinalKeyOrder)
{
    rg_WenBenDaoZhengShuHaXiBiao map;
    for (const char16_t* key : { u"b", u"中", u"B", u"a" })
        map.Set(key, 1);
    std::vector<CWString> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    // Ordinal order compares code units: uppercase "B" comes before the lowercase keys and the CJK
    // key sorts last. Find is case-sensitive, so "A" is not found.
    EXPECT_EQ(keys, (std::vector<CWString> { u"B", u"a", u"b", u"中" }));
    ASSERT_NE(map.Find(u"a"), nullptr);
    EXPECT_EQ(map.Find(u"A"), nullptr);

    rg_ZhengShuHaXiJi set;
    EXPECT_TRUE(set.Insert(5));
    EXPECT_FALSE(set.Insert(5));
    EXPECT_TRUE(set.Contains(5));
}
