/*
 * Checks that converting CWString to QString and back keeps every UTF-16 code unit, including an
 * embedded NUL, a lone surrogate and a surrogate pair.
 */
#include "gui/QtText.h"

#include <gtest/gtest.h>

TEST(QtText, RoundTripKeepsEveryCodeUnit)
{
    const std::u16string cases[] = { u"", u"开始聚合", u"a\r\nb", std::u16string(u"x\0y", 3), u"\xD800 lone", u"😀" };
    for (const auto& units : cases) {
        const CWString text(units);
        // Equal sizes show that no unit is added, dropped or merged on the way in.
        EXPECT_EQ(ToQString(text).size(), static_cast<qsizetype>(units.size()));
        EXPECT_EQ(FromQString(ToQString(text)).Units(), units);
    }
}
