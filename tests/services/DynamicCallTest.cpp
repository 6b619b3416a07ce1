/*
 * Tests a dynamic call object that loads a shared library by name, resolves a function in it and
 * calls that function with as many integer-sized arguments as its call kind says, using libc
 * functions whose results are easy to predict. Resolved chains the three setup steps in the order
 * the object needs: load, resolve, then set the kind. Further cases cover a missing library or
 * function, out-of-range kinds, a second Load, and copying by Clone against a stream round trip,
 * after which only the library name is left.
 */
#include "services/DynamicCall.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

constexpr const char16_t* kLibc = u"libc.so.6";

// Call takes and returns intptr_t, so pointers are passed and compared as integers of that width.
intptr_t Address(const void* pointer)
{
    return reinterpret_cast<intptr_t>(pointer);
}

// Handed to bsearch by address; returns -1, 0 or 1 without subtracting, so large longs cannot
// overflow: 7 against 11 gives 0 - 1 = -1.
int CompareLongs(const void* a, const void* b)
{
    long x = *static_cast<const long*>(a);
    long y = *static_cast<const long*>(b);
    return (x > y) - (x < y);
}

// The argument count doubles as the call kind; the object is returned by value, so each case works
// on its own copy.
rg_class_DongTaiDiaoYongDLL Resolved(const char16_t* library, const char16_t* function, int32_t argumentCount)
{
    rg_class_DongTaiDiaoYongDLL call;
    call.Load(library);
    call.ResolveFunction(function);
    call.SetCallKind(argumentCount);
    return call;
}

// Static storage keeps these addresses valid while libc reads them; kText + 2 is the 'c' that
// strchr must find.
const char kText[] = "abcdef";
const long kSorted[] = { 2, 3, 5, 7, 11 };
const long kSeven = 7;

struct CallCase {
    const char16_t* function;
    int32_t argumentCount;
    std::function<intptr_t(const rg_class_DongTaiDiaoYongDLL&)> call;
    intptr_t expected;
};

void PrintTo(const CallCase& c, std::ostream* out)
{
    PrintTo(CWString(c.function), out);
}

class DynamicCallKinds : public ::testing::TestWithParam<CallCase> { };

TEST_P(DynamicCallKinds, PassesAsManyArgumentsAsTheCallKindSays)
{
    const CallCase& c = GetParam();
    EXPECT_EQ(c.call(Resolved(kLibc, c.function, c.argumentCount)), c.expected);
}

// One case per kind from 0 to 5; memchr with length 3 stops before the 'd' at index 3 and gives 0,
// and bsearch finds 7 at index 3 of kSorted.
INSTANTIATE_TEST_SUITE_P(Libc, DynamicCallKinds,
    ::testing::Values(CallCase { u"__errno_location", 0, [](const auto& f) { return f.Call(); }, Address(&errno) },
        CallCase { u"labs", 1, [](const auto& f) { return f.Call(-7); }, 7 },
        CallCase { u"strchr", 2, [](const auto& f) { return f.Call(Address(kText), 'c'); }, Address(kText + 2) },
        CallCase { u"memchr", 3, [](const auto& f) { return f.Call(Address(kText), 'd', 4); }, Address(kText + 3) },
        CallCase { u"memchr", 3, [](const auto& f) { return f.Call(Address(kText), 'd', 3); }, 0 },
        CallCase { u"memmem", 4, [](const auto& f) { return f.Call(Address(kText), 6, Address("de"), 2); },
            Address(kText + 3) },
        CallCase { u"bsearch", 5,
            [](const auto& f) {
                return f.Call(Address(&kSeven), Address(kSorted), 5, sizeof(long), reinterpret_cast<intptr_t>(&CompareLongs));
            },
            Address(kSorted + 3) }));

// No SetCallKind here: resolving alone leaves a three-argument kind, so memchr finds 'b' at index
// 1.
TEST(DynamicCall, ResolvingSetsThreeArguments)
{
    rg_class_DongTaiDiaoYongDLL call;
    call.Load(kLibc);
    call.ResolveFunction(u"memchr");
    EXPECT_EQ(call.Call(Address(kText), 'b', 6), Address(kText + 1));
}

TEST(DynamicCall, AnUnknownCallKindCallsNothing)
{
    // -1 and 6 lie just outside the kinds 0 to 5; Call gives 0 and the buffer keeps its dots, so
    // memset never ran.
    for (int32_t kind : { -1, 6 }) {
        char buffer[] = "....";
        EXPECT_EQ(Resolved(kLibc, u"memset", kind).Call(Address(buffer), 'x', 4), 0);
        EXPECT_STREQ(buffer, "....");
    }
}

TEST(DynamicCall, NothingToCallGivesZero)
{
    EXPECT_EQ(rg_class_DongTaiDiaoYongDLL().Call(-7), 0);

    // A library that fails to load keeps its name but has nothing to resolve or call.
    rg_class_DongTaiDiaoYongDLL missingLibrary = Resolved(u"liblumaset-no-such-library.so", u"labs", 1);
    EXPECT_FALSE(missingLibrary.IsLoaded());
    EXPECT_EQ(missingLibrary.LibraryName(), u"liblumaset-no-such-library.so");
    EXPECT_EQ(missingLibrary.Call(-7), 0) << "a function was found without a library";

    rg_class_DongTaiDiaoYongDLL missingFunction = Resolved(kLibc, u"lumaset_no_such_function", 1);
    EXPECT_TRUE(missingFunction.IsLoaded());
    EXPECT_EQ(missingFunction.Call(-7), 0);
}

// While one library is loaded, a second Load is ignored: the name stays libc and labs still
// resolves from it.
TEST(DynamicCall, ALoadedLibraryStays)
{
    rg_class_DongTaiDiaoYongDLL call;
    call.Load(kLibc);
    call.Load(u"libm.so.6");
    EXPECT_EQ(call.LibraryName(), kLibc);
    call.ResolveFunction(u"labs");
    call.SetCallKind(1);
    EXPECT_EQ(call.Call(-3), 3);
}

TEST(DynamicCall, CopiesShareTheLibraryButAddressesNeverTravelInAStream)
{
    // The clone stays callable after the original is destroyed, while the stream keeps only the
    // library name: the loaded object has no library or function and calls give 0.
    auto original = std::make_unique<rg_class_DongTaiDiaoYongDLL>(Resolved(kLibc, u"labs", 1));
    auto clone = original->Clone();
    EXPECT_TRUE(clone->IsEqual(*original));
    CObjectStream stream;
    original->SaveToStream(stream);
    original.reset();
    const auto& copy = static_cast<const rg_class_DongTaiDiaoYongDLL&>(*clone);
    EXPECT_EQ(copy.Call(-4), 4);

    rg_class_DongTaiDiaoYongDLL loaded;
    stream.Rewind();
    loaded.LoadFromStream(stream);
    EXPECT_TRUE(stream.Ok());
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(loaded.LibraryName(), kLibc);
    EXPECT_FALSE(loaded.IsLoaded());
    EXPECT_EQ(loaded.Call(-4), 0);
}

}
