/*
 * Tests rg_TavenorHanZiPinYinLei::Convert, which turns each character that has a reading in two
 * packed resources into a toneless or toned syllable, in one of several modes, and optionally only
 * for a random share of the characters. Hand-written cases fix the rules for each mode, format,
 * separator and zero unit. ReferenceConverter restates those rules as a plain map lookup, and one
 * test compares both over every character in the resources. Other tests cover the percent draws,
 * the map filled on first use and carried by copies and streams, sharing one converter between
 * threads, and the resource data itself.
 */
#include "platform/Random.h"
#include "platform/Resources.h"
#include "resources/PinyinSyllables.h"
#include "text/Pinyin.h"
#include "text/Random.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Mode = rg_TavenorHanZiPinYinLei::Mode;

// Format whose character marker and syllable marker are replaced, giving each character followed
// by its bracketed syllable.
const CWString kSquare = u"汉字[拼音]";

struct ConvertCase {
    const char16_t* text;
    int32_t capitalize;
    int32_t withTones;
    const char16_t* separator;
    int32_t mode;
    const char16_t* format;
    const char16_t* expected;
};

// Runs a case at percent 100, where Convert makes no random draws.
CWString Convert(rg_TavenorHanZiPinYinLei& pinyin, const ConvertCase& c)
{
    return pinyin.Convert(c.text, c.capitalize, c.withTones, c.separator, c.mode, c.format, 100);
}

// The first draw pattern, for a seed, of rand() % 100 + 1 <= percent.
std::vector<bool> DrawPattern(uint32_t seed, int count, int32_t percent)
{
    PlatformSrand(seed);
    std::vector<bool> pattern;
    for (int i = 0; i < count; ++i)
        pattern.push_back(PlatformRand() % 100 + 1 <= percent);
    return pattern;
}

// Tries seeds from 1 upward until the first draws match the wanted pattern, so a test can force
// which characters a sparse Convert turns into syllables. Each draw maps to 1..100 and counts as
// drawn when it is at most percent. At 50, the pattern true, false, true needs draws in 1..50,
// 51..100 and 1..50.
uint32_t SeedGiving(const std::vector<bool>& wanted, int32_t percent)
{
    uint32_t seed = 1;
    while (DrawPattern(seed, static_cast<int>(wanted.size()), percent) != wanted)
        ++seed;
    return seed;
}

// The conversion done the plain way, one lookup in a map of the resources per
// code unit and one string append per piece, for texts without a zero unit.
class ReferenceConverter {
public:
    // Pairs the two resources by index: the characters resource holds UTF-16 code units as
    // little-endian byte pairs, and the readings resource holds one 4-byte value for each unit.
    ReferenceConverter()
    {
        CByteBuffer characters;
        CByteBuffer readings;
        LoadResourceData(kPinyinCharactersResource, characters);
        LoadResourceData(kPinyinReadingsResource, readings);
        for (int32_t i = 0; i < characters.Size() / 2; ++i) {
            auto unit = static_cast<char16_t>(characters.ByteAt(2 * i) | characters.ByteAt(2 * i + 1) << 8);
            m_readings[unit] = static_cast<uint32_t>(readings.ReadInt(4 * i));
        }
    }

    const std::unordered_map<char16_t, uint32_t>& Readings() const { return m_readings; }

    std::u16string Convert(std::u16string_view text, bool capitalize, bool withTones, std::u16string_view separator,
        int32_t mode, std::u16string_view format, int32_t percent) const
    {
        // A mode outside the named range falls back to PinyinOnly, which the cases with mode 7
        // rely on.
        if (mode < Mode::Replace || mode > Mode::CharacterWithPinyin)
            mode = Mode::PinyinOnly;
        std::u16string out;
        bool previousConverted = false;
        for (char16_t unit : text) {
            auto found = m_readings.find(unit);
            // Units without a reading are kept in Replace and CharacterWithPinyin, and in NameSafe
            // only when they are ASCII letters, digits, '-' or '_'. Otherwise they are dropped.
            // Either way they end the run of syllables, so no separator follows them.
            if (found == m_readings.end()) {
                bool nameSafe = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')
                    || (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'_';
                if (mode == Mode::Replace || mode == Mode::CharacterWithPinyin || (mode == Mode::NameSafe && nameSafe))
                    out += unit;
                previousConverted = false;
                continue;
            }
            // Below 100 percent, one number is drawn per unit with a reading, and a draw of 1..100
            // above percent leaves the character as it is, even in modes that drop other text. At
            // 0 or below no draw passes and at 101 every draw passes, but both still draw.
            if (percent != 100 && PlatformRand() % 100 + 1 > percent) {
                out += unit;
                previousConverted = false;
                continue;
            }
            // The separator goes only between two syllables written back to back, and never in
            // CharacterWithPinyin mode.
            if (!separator.empty() && previousConverted && mode != Mode::CharacterWithPinyin)
                out += separator;
            // The packed reading holds the toned row in its upper 16 bits and the toneless row in
            // its lower 16, so one character can read differently in the two tables.
            std::u16string syllable(withTones ? TonedSyllableTable[found->second >> 16]
                                              : TonelessSyllableTable[found->second & 0xFFFF]);
            // Only an ASCII lowercase first letter is raised, so a toned first vowel stays as it
            // is.
            if (capitalize && syllable[0] >= u'a' && syllable[0] <= u'z')
                syllable[0] = static_cast<char16_t>(syllable[0] - 32);
            if (mode != Mode::CharacterWithPinyin) {
                out += syllable;
            } else {
                // The character marker is replaced first, then the first syllable marker in the
                // result. The inserted character can therefore complete a syllable marker, as the
                // format "拼汉字" does with 音. A format without markers is copied as it stands, and
                // an empty format drops the character.
                std::u16string piece(format);
                size_t at = piece.find(u"汉字");
                if (at != std::u16string::npos)
                    piece.replace(at, 2, 1, unit);
                at = piece.find(u"拼音");
                if (at != std::u16string::npos)
                    piece.replace(at, 2, syllable);
                out += piece;
            }
            previousConverted = true;
        }
        return out;
    }

private:
    std::unordered_map<char16_t, uint32_t> m_readings;
};

}

TEST(Pinyin, ConvertsInEveryModeAndFormat)
{
    // Replace keeps text without readings, PinyinOnly drops it and NameSafe keeps only ASCII name
    // characters. Separators never bridge kept text and never appear between formatted pieces.
    // Surrogate pairs, having no reading, come out unchanged.
    const ConvertCase cases[] = {
        { u"中国abc人", 0, 0, u"-", Mode::Replace, u"", u"zhong-guoabcren" },
        { u"中国，ok", 0, 0, u"", Mode::NameSafe, u"", u"zhongguook" },
        { u"中 国-_x9！", 0, 0, u"", Mode::NameSafe, u"", u"zhongguo-_x9" },
        { u"中国", 0, 1, u"", Mode::CharacterWithPinyin, kSquare.Data(), u"中[zhōng]国[guó]" },
        { u"中国", 1, 0, u"", Mode::Replace, u"", u"ZhongGuo" },
        { u"中a国", 0, 0, u"-", Mode::Replace, u"", u"zhongaguo" },
        { u"中国abc，人", 0, 0, u"", Mode::PinyinOnly, u"", u"zhongguoren" },
        { u"中国abc人", 0, 0, u" ", 7, u"", u"zhong guoren" },
        { u"中国", 0, 0, u"-", Mode::CharacterWithPinyin, kSquare.Data(), u"中[zhong]国[guo]" },
        { u"中国", 1, 0, u"", Mode::CharacterWithPinyin, u"汉字(拼音)", u"中(Zhong)国(Guo)" },
        { u"中国", 0, 0, u"", Mode::CharacterWithPinyin, u"汉字{拼音}", u"中{zhong}国{guo}" },
        { u"中国", 0, 0, u"-", Mode::CharacterWithPinyin, u"汉字[拼音] ", u"中[zhong] 国[guo] " },
        { u"中国", 1, 0, u"", Mode::CharacterWithPinyin, u"<拼音:汉字>", u"<Zhong:中><Guo:国>" },
        { u"中国", 0, 0, u"", Mode::CharacterWithPinyin, u"拼音拼音汉字汉字", u"zhong拼音中汉字guo拼音国汉字" },
        { u"中a国", 0, 0, u"", Mode::CharacterWithPinyin, u"*", u"*a*" },
        { u"中a国", 0, 0, u"", Mode::CharacterWithPinyin, u"", u"a" },
        // The syllable marker may be completed by the character put in first.
        { u"音", 0, 0, u"", Mode::CharacterWithPinyin, u"拼汉字", u"yin" },
        { u"", 0, 0, u"-", Mode::Replace, u"", u"" },
        { u"A1。\r\n𠀀", 0, 0, u"-", Mode::Replace, u"", u"A1。\r\n𠀀" },
    };
    rg_TavenorHanZiPinYinLei pinyin;
    for (const ConvertCase& c : cases)
        EXPECT_EQ(Convert(pinyin, c), CWString(c.expected)) << CWString(c.text).ToUtf8() << " mode " << c.mode;
}

TEST(Pinyin, AgreesWithAPlainMapLookupOnEveryCharacterAndOption)
{
    const ReferenceConverter reference;
    // Every character with a reading, in the order of the resource, broken up
    // by runs of what has none: ASCII, punctuation, the format markers' own
    // characters, surrogate pairs and a lone surrogate.
    const std::u16string_view breaks[] = { u"Web 2.0 ", u"，", u"。\r\n", u"𠀀𪚥", u"拼音汉字", u"-_", u"\xD800", u"ok" };
    std::u16string text;
    size_t index = 0;
    for (const auto& [unit, packed] : reference.Readings()) {
        text += unit;
        if (++index % 7 == 0)
            text += breaks[index / 7 % std::size(breaks)];
    }
    // With a nearly empty map the comparison would pass without checking much.
    ASSERT_GT(reference.Readings().size(), 20000u);
    // Pieces longer than the writer's buffer go through it too, on a short text.
    const std::u16string shortText = text.substr(0, 60);
    const std::u16string longSeparator(5000, u'~');
    const std::u16string longFormat = std::u16string(4500, u'<') + u"汉字拼音" + std::u16string(10, u'>');

    struct Case {
        const std::u16string* text;
        int32_t mode;
        std::u16string_view separator;
        std::u16string_view format;
    };
    std::vector<Case> cases;
    for (int32_t mode : { int32_t(Mode::Replace), int32_t(Mode::PinyinOnly), int32_t(Mode::NameSafe), 7 }) {
        for (std::u16string_view separator : { u"", u"-", u" | " })
            cases.push_back({ &text, mode, separator, u"" });
        cases.push_back({ &shortText, mode, longSeparator, u"" });
    }
    for (std::u16string_view format : { u"汉字[拼音]", u"汉字(拼音)", u"汉字{拼音}", u"汉字[拼音] ", u"<拼音:汉字>", u"拼汉字",
             u"汉字音", u"拼音拼音汉字汉字", u"汉字", u"拼音", u"*", u"" })
        cases.push_back({ &text, Mode::CharacterWithPinyin, u"-", format });
    cases.push_back({ &shortText, Mode::CharacterWithPinyin, u"", longFormat });

    rg_TavenorHanZiPinYinLei pinyin;
    // The tick seeding happens once, as in the other sparse tests; after it, PlatformSrand(99)
    // before each side gives the reference and the converter the same draws.
    SeedRandomFromTick();
    for (const Case& c : cases) {
        for (int32_t flags = 0; flags < 4; ++flags) {
            bool capitalize = (flags & 1) != 0;
            bool withTones = (flags & 2) != 0;
            // The draws do not depend on the flags: one sparse run per case is enough.
            for (int32_t percent : { 100, flags == 0 ? 37 : 100 }) {
                PlatformSrand(99);
                std::u16string expected
                    = reference.Convert(*c.text, capitalize, withTones, c.separator, c.mode, c.format, percent);
                PlatformSrand(99);
                CWString actual = pinyin.Convert(CWString(*c.text), capitalize, withTones, CWString(c.separator), c.mode,
                    CWString(c.format), percent);
                ASSERT_TRUE(actual.Units() == expected)
                    << "mode " << c.mode << " format " << CWString(c.format.substr(0, 20)).ToUtf8() << " separator "
                    << CWString(c.separator.substr(0, 20)).ToUtf8() << " flags " << flags << " percent " << percent;
            }
        }
    }
}

TEST(Pinyin, TextsEndAtTheirFirstZeroUnit)
{
    using namespace std::literals;
    struct Case {
        std::u16string_view text;
        std::u16string_view separator;
        int32_t mode;
        std::u16string_view format;
        std::u16string_view expected;
    };
    // Text, separator and format each end at their first zero unit. A separator that starts with
    // one is empty, and a format that starts with one drops every character with a reading.
    const Case cases[] = {
        { u"zhong\0guo"sv, u"", Mode::Replace, u"", u"zhong" },
        { u"中\0国"sv, u"-", Mode::Replace, u"", u"zhong" },
        { u"中国\0人"sv, u"-", Mode::PinyinOnly, u"", u"zhong-guo" },
        { u"\0中国"sv, u"", Mode::Replace, u"", u"" },
        { u"中\0国"sv, u"", Mode::CharacterWithPinyin, u"汉字[拼音]", u"中[zhong]" },
        { u"中国"sv, u"-\0+"sv, Mode::Replace, u"", u"zhong-guo" },
        { u"中国"sv, u"\0-"sv, Mode::Replace, u"", u"zhongguo" },
        { u"中国"sv, u"", Mode::CharacterWithPinyin, u"汉字(拼音)\0汉字"sv, u"中(zhong)国(guo)" },
        { u"中a"sv, u"", Mode::CharacterWithPinyin, u"\0汉字"sv, u"a" },
    };
    rg_TavenorHanZiPinYinLei pinyin;
    for (const Case& c : cases) {
        EXPECT_EQ(pinyin.Convert(CWString(c.text), 0, 0, CWString(c.separator), c.mode, CWString(c.format), 100),
            CWString(c.expected))
            << CWString(c.text).ToUtf8();
    }
}

TEST(Pinyin, EachCharacterHasOneReadingPerTable)
{
    struct Reading {
        const char16_t* character;
        const char16_t* toneless;
        const char16_t* toned;
    };
    // The toneless table writes ü as v, and a character may use different rows in the two tables,
    // as 會 does.
    const Reading readings[] = {
        { u"〇", u"ling", u"líng" }, { u"㐀", u"qiu", u"qiū" }, { u"㐁", u"tian", u"tiàn" },
        { u"㐂", u"xi", u"xǐ" }, { u"㐅", u"wu", u"wǔ" }, { u"的", u"de", u"de" },
        { u"了", u"liao", u"liǎo" }, { u"中", u"zhong", u"zhōng" }, { u"会", u"hui", u"huì" },
        { u"绿", u"lv", u"lǜ" }, { u"會", u"kuai", u"huì" }, { u"女", u"nv", u"nǚ" },
        { u"略", u"lve", u"lüè" }, { u"兀", u"wu", u"wù" }, { u"羽", u"yu", u"yǔ" },
    };
    rg_TavenorHanZiPinYinLei pinyin;
    for (const Reading& r : readings) {
        EXPECT_EQ(pinyin.Convert(r.character, 0, 0, u"", Mode::PinyinOnly, u"", 100), CWString(r.toneless));
        EXPECT_EQ(pinyin.Convert(r.character, 0, 1, u"", Mode::PinyinOnly, u"", 100), CWString(r.toned));
    }
    // A polyphonic character keeps its one reading whatever surrounds it.
    EXPECT_EQ(pinyin.Convert(u"了解了", 0, 0, u" ", Mode::Replace, u"", 100), CWString(u"liao jie liao"));
}

TEST(Pinyin, CapitalizesOnlyAnUnmarkedFirstLetter)
{
    rg_TavenorHanZiPinYinLei pinyin;
    // With capitalize on, a syllable starting with a marked vowel stays lowercase while a plain
    // consonant is raised.
    EXPECT_EQ(pinyin.Convert(u"爱欧中", 1, 1, u" ", Mode::Replace, u"", 100), CWString(u"ài ōu Zhōng"));
    EXPECT_EQ(pinyin.Convert(u"爱欧", 1, 0, u" ", Mode::Replace, u"", 100), CWString(u"Ai Ou"));

    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"", u"" }, { u"abc", u"Abc" }, { u"Abc", u"Abc" }, { u"ài", u"ài" }, { u"1a", u"1a" }, { u"z", u"Z" },
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(CapitalizeFirstLetter(text), CWString(expected));
}

TEST(Pinyin, PercentConvertsTheDrawnCharactersOnly)
{
    rg_TavenorHanZiPinYinLei pinyin;
    SeedRandomFromTick();

    // Only the first and the last are drawn: the one in between breaks the run of syllables.
    PlatformSrand(SeedGiving({ true, false, true }, 50));
    EXPECT_EQ(pinyin.Convert(u"中国人", 0, 0, u"-", Mode::Replace, u"", 50), CWString(u"zhong国ren"));

    // A character left out stays even where the mode drops everything else.
    PlatformSrand(SeedGiving({ false, true }, 50));
    EXPECT_EQ(pinyin.Convert(u"中a国", 0, 0, u"-", Mode::PinyinOnly, u"", 50), CWString(u"中guo"));

    // A percent of 0 or below keeps every character, and one above 100 converts every character.
    EXPECT_EQ(pinyin.Convert(u"中国人", 0, 0, u"", Mode::Replace, u"", 0), CWString(u"中国人"));
    EXPECT_EQ(pinyin.Convert(u"中国人", 0, 0, u"", Mode::Replace, u"", -5), CWString(u"中国人"));
    EXPECT_EQ(pinyin.Convert(u"中国人", 0, 0, u"", Mode::Replace, u"", 101), CWString(u"zhongguoren"));
}

TEST(Pinyin, DrawsOneNumberPerCharacterWithAReadingBelowFullPercent)
{
    rg_TavenorHanZiPinYinLei pinyin;
    SeedRandomFromTick();
    // Resets the seed, converts a text with two characters that have readings and returns the next
    // number drawn. That number shows how many draws Convert used: none at 100, two at 50 and also
    // two at 0.
    auto nextDrawAfter = [&](int32_t percent) {
        PlatformSrand(777);
        pinyin.Convert(u"中a国b。", 0, 0, u"", Mode::Replace, u"", percent);
        return PlatformRand();
    };
    PlatformSrand(777);
    std::vector<int32_t> sequence { PlatformRand(), PlatformRand(), PlatformRand() };
    EXPECT_EQ(nextDrawAfter(100), sequence[0]);
    EXPECT_EQ(nextDrawAfter(50), sequence[2]);
    EXPECT_EQ(nextDrawAfter(0), sequence[2]);
}

TEST(Pinyin, FixedTickMakesSparseConversionReproducible)
{
    ScopedFixedTick fixed(4242);
    const CWString text = u"天下大事必作于细天下难事必作于易";
    rg_TavenorHanZiPinYinLei pinyin;
    SeedRandomFromTick();
    CWString first = pinyin.Convert(text, 0, 0, u"", Mode::Replace, u"", 30);
    SeedRandomFromTick();
    EXPECT_EQ(pinyin.Convert(text, 0, 0, u"", Mode::Replace, u"", 30), first);
    // At 30 percent at least one character must change, or the equality above would prove little.
    EXPECT_NE(first, text);
}

TEST(Pinyin, LoadsOnceAndCopiesCarryTheMap)
{
    rg_TavenorHanZiPinYinLei pinyin;
    EXPECT_TRUE(pinyin.IsEqual(rg_TavenorHanZiPinYinLei()));
    // Even an empty text fills the map on first use, which makes the converter differ from a new
    // one.
    pinyin.Convert(u"", 0, 0, u"", Mode::Replace, u"", 100);
    EXPECT_FALSE(pinyin.IsEqual(rg_TavenorHanZiPinYinLei()));

    auto clone = pinyin.Clone();
    EXPECT_TRUE(clone->IsEqual(pinyin));
    auto& copy = static_cast<rg_TavenorHanZiPinYinLei&>(*clone);
    EXPECT_EQ(copy.Convert(u"中国", 0, 0, u"", Mode::Replace, u"", 100), CWString(u"zhongguo"));

    CObjectStream stream;
    pinyin.SaveToStream(stream);
    CByteBuffer characters;
    ASSERT_EQ(LoadResourceData(kPinyinCharactersResource, characters), 1);
    // Loaded flag, two empty buffers, then the map's count and its key/value pairs.
    EXPECT_EQ(stream.Bytes().size(), 4u + 4u + 4u + 4u + static_cast<size_t>(characters.Size() / 2) * 8u);
    stream.Rewind();
    rg_TavenorHanZiPinYinLei loaded;
    loaded.LoadFromStream(stream);
    ASSERT_TRUE(stream.Ok());
    EXPECT_TRUE(loaded.IsEqual(pinyin));

    pinyin.Reset();
    EXPECT_TRUE(pinyin.IsEqual(rg_TavenorHanZiPinYinLei()));
    // After Reset the map is filled again on demand, so conversion still works.
    EXPECT_EQ(pinyin.Convert(u"中", 0, 1, u"", Mode::Replace, u"", 100), CWString(u"zhōng"));
}

TEST(Pinyin, ConvertsAsTheMapSaysAfterAStreamOrACopy)
{
    rg_TavenorHanZiPinYinLei source;
    source.Convert(u"", 0, 0, u"", Mode::Replace, u"", 100);
    // The map is the fourth frame field. It is edited in place so that copies and streams can be
    // seen to carry this map rather than the resources.
    auto& map = std::get<3>(source.FrameFields()).Items();
    const int32_t zhong = map.at(u'中');
    // A toneless row beyond its table is no reading; keys that are no code unit are never met.
    map[u'中'] = static_cast<int32_t>(0xFFFFu | (static_cast<uint32_t>(zhong) & 0xFFFF0000u));
    map[u'a'] = zhong;
    map[-1] = zhong;
    map[0x1F600] = zhong;

    CObjectStream stream;
    source.SaveToStream(stream);
    stream.Rewind();
    rg_TavenorHanZiPinYinLei loaded;
    // Filling the map before reading the stream checks that LoadFromStream replaces a map that is
    // already there.
    loaded.Convert(u"", 0, 0, u"", Mode::Replace, u"", 100);
    loaded.LoadFromStream(stream);
    ASSERT_TRUE(stream.Ok());
    // 中 now has no toneless reading, so it stays and ends the run, while a converts with the
    // reading copied from 中. With tones, both convert.
    EXPECT_EQ(loaded.Convert(u"中a国", 0, 0, u"-", Mode::Replace, u"", 100), CWString(u"中zhong-guo"));
    EXPECT_EQ(loaded.Convert(u"中a", 0, 1, u"-", Mode::Replace, u"", 100), CWString(u"zhōng-zhōng"));

    auto clone = loaded.Clone();
    EXPECT_EQ(static_cast<rg_TavenorHanZiPinYinLei&>(*clone).Convert(u"中a", 0, 0, u"", Mode::Replace, u"", 100),
        CWString(u"中zhong"));
    loaded.Reset();
    // Reset drops the edited map and the resources are read again, so a no longer converts.
    EXPECT_EQ(loaded.Convert(u"中a", 0, 0, u"", Mode::Replace, u"", 100), CWString(u"zhonga"));
}

TEST(Pinyin, ThreadsSharingOneConverterFillItOnce)
{
    // Four threads make the first Convert on one unfilled converter at once, and each must get the
    // full result.
    rg_TavenorHanZiPinYinLei pinyin;
    std::vector<CWString> results(4);
    std::vector<std::thread> threads;
    for (CWString& result : results)
        threads.emplace_back([&] { result = pinyin.Convert(u"中国人", 0, 0, u"", Mode::Replace, u"", 100); });
    for (std::thread& thread : threads)
        thread.join();
    for (const CWString& result : results)
        EXPECT_EQ(result, CWString(u"zhongguoren"));
}

TEST(PinyinData, ResourcesAndTablesAgree)
{
    CByteBuffer characters;
    CByteBuffer readings;
    ASSERT_EQ(LoadResourceData(kPinyinCharactersResource, characters, kResourceTypeRcData), 1);
    ASSERT_EQ(LoadResourceData(kPinyinReadingsResource, readings, kResourceTypeRcData), 1);
    ASSERT_GT(characters.Size(), 40000);
    // Each character takes two bytes and each reading takes four.
    EXPECT_EQ(readings.Size(), characters.Size() * 2);
    for (int32_t i = 0; i < readings.Size() / 4; ++i) {
        auto packed = static_cast<uint32_t>(readings.ReadInt(4 * i));
        ASSERT_LT(packed & 0xFFFFu, TonelessSyllableTable.size()) << i;
        ASSERT_LT(packed >> 16, TonedSyllableTable.size()) << i;
    }

    // Rows are numbered by first occurrence, starting with the reading of 〇.
    EXPECT_EQ(characters.ByteAt(0) | characters.ByteAt(1) << 8, 0x3007);
    EXPECT_EQ(TonelessSyllableTable[0], u"ling");
    EXPECT_EQ(TonedSyllableTable[0], u"líng");
    EXPECT_EQ(TonelessSyllableTable[1], u"qiu");
    EXPECT_EQ(TonedSyllableTable[3], u"xǐ");
    // Toneless syllables are plain lowercase ASCII, which is the only kind of first letter that
    // capitalizing changes.
    for (std::u16string_view syllable : TonelessSyllableTable) {
        for (char16_t unit : syllable)
            ASSERT_TRUE(unit >= u'a' && unit <= u'z') << CWString(syllable).ToUtf8();
    }
}

TEST(PinyinData, MissingResourceLeavesTheBufferEmpty)
{
    // A failed load must empty a buffer that held data. 12345 names no resource, and the second
    // call asks for an existing id under another type.
    CByteBuffer bytes { 1, 2, 3 };
    EXPECT_EQ(LoadResourceData(12345, bytes), 0);
    EXPECT_TRUE(bytes.IsEmpty());
    bytes = CByteBuffer { 1 };
    EXPECT_EQ(LoadResourceData(kPinyinCharactersResource, bytes, 3), 0);
    EXPECT_TRUE(bytes.IsEmpty());
}
