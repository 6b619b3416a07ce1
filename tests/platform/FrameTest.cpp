/*
 * Checks that a class declaring its members with FRAME_FIELDS can be cloned, copied, compared,
 * streamed, reset and found in the class registry by name. Filled builds one Everything whose
 * listed members all hold non-default values, and each test starts from it or from a copy of it. A
 * member left out of the list is expected to be ignored by copying and equality. Truncated and
 * oversized streams must fail with a short-read error instead of loading partial data.
 */
#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/CByteBuffer.h"
#include "platform/Maps.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

// A small class with two listed members; DerivedInner builds on it to test kind checks,
// cross-class copying and recreation by class name.
class Inner : public Object<Inner> {
public:
    static constexpr std::string_view kClassName = "test_ns::Inner";
    int32_t number = 0;
    CWString label;
    FRAME_FIELDS(number, label)
};

// One member of each kind the frame handles, plus notAField, which is kept out of FRAME_FIELDS so
// the tests can show that unlisted members take no part.
class Everything : public Object<Everything> {
public:
    static constexpr std::string_view kClassName = "test_ns::Everything";
    int32_t small = 0;
    int64_t large = 0;
    double ratio = 0;
    CWString text;
    CByteBuffer bytes;
    rg_WenBenShuZuLei texts;
    rg_ZhengShuShuZuLei numbers;
    rg_WenBenDaoZhengShuHaXiBiao textToNumber;
    rg_ZhengShuDaoWenBenMoXuHaXiBiao numberToText;
    rg_WenBenHaXiJi textSet;
    Inner nested;
    CObjectArray objects;
    int32_t notAField = 0;
    FRAME_FIELDS(small, large, ratio, text, bytes, texts, numbers, textToNumber, numberToText, textSet, nested, objects)
};

// Derives from Inner and adds one listed member, so a stream must rebuild it as DerivedInner and
// keep both Inner's members and its own.
class DerivedInner : public Object<DerivedInner, Inner> {
public:
    static constexpr std::string_view kClassName = "test_ns::DerivedInner";
    CWString extra;
    FRAME_FIELDS(extra)
};

// Every listed member gets a value that differs from its default, so any member dropped by clone,
// copy or stream shows up as a difference. Extra and notAField are also set here.
Everything Filled()
{
    Everything e;
    e.small = -7;
    e.large = 1LL << 40;
    e.ratio = 0.25;
    e.text = u"正文 text";
    e.bytes = CByteBuffer { 0, 1, 0xFE, 0xFF };
    e.texts = { u"甲", u"", u"乙" };
    e.numbers = { 3, -1 };
    e.textToNumber.Set(u"b", 2);
    e.textToNumber.Set(u"a", 1);
    e.numberToText.Set(5, u"五");
    e.textSet.Insert(u"x");
    e.nested.number = 9;
    e.nested.label = u"inner";
    DerivedInner d;
    d.number = 4;
    d.extra = u"more";
    e.objects.Add(d);
    e.objects.Add(rg_ZhengShuLei(12));
    e.SetExtra(77);
    e.notAField = 5;
    return e;
}

}

TEST(Frame, CloneCopyAndStreamReproduceEveryKindOfMember)
{
    Everything original = Filled();

    auto clone = original.Clone();
    EXPECT_TRUE(clone->IsEqual(original));
    EXPECT_TRUE(original.IsEqual(*clone));
    EXPECT_EQ(static_cast<Everything&>(*clone).notAField, 0) << "members outside the list are not copied";

    Everything copy;
    copy.CopyFrom(original);
    EXPECT_TRUE(copy.IsEqual(original));

    CObjectStream stream;
    original.SaveToStream(stream);
    stream.Rewind();
    Everything loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(stream.Error(), 0);
    EXPECT_EQ(stream.Remaining(), 0u);
    // The loaded object's Extra is copied in by hand before the comparison, because IsEqual
    // compares it while the test does not expect the stream to carry it.
    loaded.SetExtra(original.Extra());
    EXPECT_TRUE(loaded.IsEqual(original));
    // Element 0 was added as a DerivedInner, so a null result from this cast would mean the loader
    // built the wrong class.
    auto* loadedChild = dynamic_cast<DerivedInner*>(loaded.objects.At(0));
    ASSERT_NE(loadedChild, nullptr) << "object arrays recreate elements by class name";
    EXPECT_EQ(loadedChild->extra, CWString(u"more"));
}

TEST(Frame, EachMemberTakesPartInEquality)
{
    Everything base = Filled();
    // Each change alters exactly one member or flag, and each is applied to a fresh Filled object,
    // so a failure points to the one member left out of equality.
    std::vector<std::function<void(Everything&)>> changes = {
        [](Everything& e) { e.small++; },
        [](Everything& e) { e.large++; },
        [](Everything& e) { e.ratio = 0.5; },
        [](Everything& e) { e.text += u"!"; },
        [](Everything& e) { e.bytes.AppendByte(0); },
        [](Everything& e) { e.texts[1] = u" "; },
        [](Everything& e) { e.numbers.Add(0); },
        [](Everything& e) { e.textToNumber.Set(u"a", 3); },
        [](Everything& e) { e.numberToText.Set(6, u""); },
        [](Everything& e) { e.textSet.Insert(u"y"); },
        [](Everything& e) { e.nested.label.Clear(); },
        [](Everything& e) { static_cast<DerivedInner*>(e.objects.At(0))->extra = u"x"; },
        [](Everything& e) { e.SetExtra(1); },
        [](Everything& e) { e.SetNullObject(true); },
        [](Everything& e) { e.bytes.SetNullObject(true); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        Everything changed = Filled();
        changes[i](changed);
        EXPECT_FALSE(changed.IsEqual(base)) << "change " << i;
    }
    Everything sameButUnlisted = Filled();
    sameButUnlisted.notAField = 99;
    EXPECT_TRUE(sameButUnlisted.IsEqual(base));
}

TEST(Frame, TruncatedStreamsReportShortReadWithoutCrashing)
{
    CObjectStream full;
    Filled().SaveToStream(full);
    const std::vector<uint8_t>& bytes = full.Bytes();
    // Every prefix from 0 bytes up to one byte short of the whole stream must end in kShortRead;
    // the full length is excluded because it would load completely.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CObjectStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        Everything loaded;
        loaded.LoadFromStream(cut);
        ASSERT_EQ(cut.Error(), CObjectStream::kShortRead) << "cut at " << length;
    }
}

TEST(Frame, HugeAnnouncedCountsAreRejected)
{
    CObjectStream stream;
    // A count of 0x7FFFFFFF with no data after it. Loading must fail before it changes the target,
    // so the text keeps "keep".
    stream.WriteScalar(int32_t(0x7FFFFFFF));
    stream.Rewind();
    CWString text(u"keep");
    FrameField<CWString>::Load(stream, text);
    EXPECT_EQ(stream.Error(), CObjectStream::kShortRead);
    EXPECT_EQ(text, CWString(u"keep"));
}

TEST(Frame, ResetCreateNewAndKindTests)
{
    Everything e = Filled();
    e.Reset();
    EXPECT_TRUE(e.IsEqual(Everything()));
    EXPECT_TRUE(e.CreateNew()->IsEqual(Everything()));

    DerivedInner d;
    EXPECT_TRUE(d.IsKindOf<DerivedInner>());
    EXPECT_TRUE(d.IsKindOf<Inner>());
    EXPECT_TRUE(d.IsKindOf<CBaseObject>());
    EXPECT_FALSE(Inner().IsKindOf<DerivedInner>());
    EXPECT_FALSE(d.IsEqual(Inner())) << "objects of different classes are never equal";

    Inner target;
    target.number = 3;
    // Integer and Inner are unrelated, so target.number stays 3.
    target.CopyFrom(rg_ZhengShuLei(5));
    EXPECT_EQ(target.number, 3) << "copying from an unrelated class changes nothing";
    target.CopyFrom(d);
    // The fresh d has number 0, so the change from 3 to 0 shows that the inherited member was
    // copied.
    EXPECT_EQ(target.number, 0) << "copying from a derived object takes the shared members";
}

TEST(Frame, ClassRecordsCarryNameHashAndFactory)
{
    const ClassInfoRecord& record = DerivedInner::ClassInfo();
    EXPECT_EQ(record.name, "test_ns::DerivedInner");
    // The hash is taken over the bytes of the class name's text, so a record and a stream can name
    // the same class by hash.
    EXPECT_EQ(record.nameHash, CByteBuffer::Hash(CByteBuffer::FromTextChars(u"test_ns::DerivedInner").Bytes()));
    EXPECT_EQ(record.base, &Inner::ClassInfo());
    EXPECT_EQ(ClassRegistry::Find("test_ns::DerivedInner"), &record);
    EXPECT_EQ(ClassRegistry::Find("rg_ZhengShuLei"), &rg_ZhengShuLei::ClassInfo());
    auto created = ClassRegistry::Create("test_ns::Inner");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf<Inner>());
    EXPECT_EQ(ClassRegistry::Create("no::Such"), nullptr);
}
