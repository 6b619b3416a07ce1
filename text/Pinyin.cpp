#include "text/Pinyin.h"

#include "platform/Random.h"
#include "platform/Resources.h"
#include "resources/PinyinSyllables.h"
#include "text/Random.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kCharacterMarker = u"汉字";
constexpr std::u16string_view kSyllableMarker = u"拼音";

// How CharacterWithPinyin writes a piece: around the syllable in one of the
// three built-in brackets, or through a format of the user's.
struct PieceFormat {
    char16_t open = 0;
    char16_t close = 0;
    std::u16string_view userFormat;

    static PieceFormat Of(const CWString& format)
    {
        if (format == u"汉字[拼音]")
            return { u'[', u']', {} };
        if (format == u"汉字(拼音)")
            return { u'(', u')', {} };
        if (format == u"汉字{拼音}")
            return { u'{', u'}', {} };
        return { 0, 0, format };
    }
};

struct Options {
    bool capitalize;
    bool withTones;
    std::u16string_view separator;
    int32_t mode;
    PieceFormat format;
    int32_t percent;
};

int32_t EffectiveMode(int32_t mode)
{
    return mode >= rg_TavenorHanZiPinYinLei::Replace && mode <= rg_TavenorHanZiPinYinLei::CharacterWithPinyin
        ? mode
        : rg_TavenorHanZiPinYinLei::PinyinOnly;
}

bool IsNameSafe(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'-' || unit == u'_';
}

// What becomes of a unit that is not converted, by mode.
bool KeepsUnconverted(int32_t mode, char16_t unit)
{
    switch (mode) {
    case rg_TavenorHanZiPinYinLei::Replace:
    case rg_TavenorHanZiPinYinLei::CharacterWithPinyin:
        return true;
    case rg_TavenorHanZiPinYinLei::NameSafe:
        return IsNameSafe(unit);
    default:
        return false;
    }
}

bool DrawnForConversion(int32_t percent)
{
    if (percent == 100)
        return true;
    EnsureRandomSeeded();
    return PlatformRand() % 100 + 1 <= percent;
}

// The syllable of a packed reading; empty when the reading points outside the
// tables (a damaged map counts as no reading).
std::u16string_view SyllableOf(uint32_t packed, bool withTones)
{
    uint32_t row = withTones ? packed >> 16 : packed & 0xFFFFu;
    const std::span<const std::u16string_view>& table = withTones ? TonedSyllableTable : TonelessSyllableTable;
    return row < table.size() ? table[row] : std::u16string_view();
}

void CapitalizeAt(std::u16string& text, size_t index, bool capitalize)
{
    if (capitalize && index < text.size() && text[index] >= u'a' && text[index] <= u'z')
        text[index] = static_cast<char16_t>(text[index] - 32);
}

void AppendUserPiece(std::u16string& out, char16_t unit, std::u16string_view syllable, const Options& options)
{
    std::u16string piece(options.format.userFormat);
    size_t at = piece.find(kCharacterMarker);
    if (at != std::u16string::npos)
        piece.replace(at, kCharacterMarker.size(), 1, unit);
    at = piece.find(kSyllableMarker);
    if (at != std::u16string::npos) {
        piece.replace(at, kSyllableMarker.size(), syllable);
        CapitalizeAt(piece, at, options.capitalize && !syllable.empty());
    }
    out += piece;
}

void AppendPiece(std::u16string& out, char16_t unit, std::u16string_view syllable, const Options& options)
{
    if (options.mode != rg_TavenorHanZiPinYinLei::CharacterWithPinyin) {
        out.append(syllable);
        CapitalizeAt(out, out.size() - syllable.size(), options.capitalize);
        return;
    }
    if (options.format.open == 0) {
        AppendUserPiece(out, unit, syllable, options);
        return;
    }
    out += unit;
    out += options.format.open;
    out.append(syllable);
    CapitalizeAt(out, out.size() - syllable.size(), options.capitalize);
    out += options.format.close;
}

uint32_t ReadLittleEndian(const CByteBuffer& bytes, int32_t offset, int32_t width)
{
    uint32_t value = 0;
    for (int32_t i = width - 1; i >= 0; --i)
        value = value << 8 | bytes.ByteAt(offset + i);
    return value;
}

void Release(CByteBuffer& bytes)
{
    std::vector<uint8_t>().swap(bytes.Vector());
}

}

CWString CapitalizeFirstLetter(const CWString& text)
{
    std::u16string units = text.Units();
    CapitalizeAt(units, 0, true);
    return CWString(std::move(units));
}

void rg_TavenorHanZiPinYinLei::LoadTables()
{
    LoadResourceData(kPinyinCharactersResource, m_characterBytes, kResourceTypeRcData);
    LoadResourceData(kPinyinReadingsResource, m_indexBytes, kResourceTypeRcData);
    auto& map = m_characterMap.Items();
    int32_t count = m_characterBytes.Size() / 2;
    map.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto unit = static_cast<int32_t>(ReadLittleEndian(m_characterBytes, 2 * i, 2));
        map.insert_or_assign(unit, static_cast<int32_t>(ReadLittleEndian(m_indexBytes, 4 * i, 4)));
    }
    Release(m_characterBytes);
    Release(m_indexBytes);
}

void rg_TavenorHanZiPinYinLei::EnsureLoaded()
{
    std::atomic_ref<int32_t> loaded(m_loaded);
    if (loaded.load(std::memory_order_acquire) != 0)
        return;
    rg_HuChiSuoLei::Guard lock(m_loadLock);
    if (loaded.load(std::memory_order_relaxed) != 0)
        return;
    LoadTables();
    loaded.store(1, std::memory_order_release);
}

CWString rg_TavenorHanZiPinYinLei::Convert(const CWString& text, int32_t capitalize, int32_t withTones,
    const CWString& separator, int32_t mode, const CWString& format, int32_t percent)
{
    EnsureLoaded();
    Options options { capitalize != 0, withTones != 0, separator, EffectiveMode(mode), PieceFormat::Of(format), percent };
    bool separate = !options.separator.empty() && options.mode != CharacterWithPinyin;
    const auto& map = m_characterMap.Items();

    std::u16string out;
    // Converted characters grow several-fold; start with room for two units each.
    out.reserve(2 * text.Units().size());
    bool previousConverted = false;
    for (char16_t unit : text.Units()) {
        auto found = map.find(unit);
        std::u16string_view syllable;
        if (found != map.end())
            syllable = SyllableOf(static_cast<uint32_t>(found->second), options.withTones);
        if (syllable.empty()) {
            if (KeepsUnconverted(options.mode, unit))
                out += unit;
            previousConverted = false;
            continue;
        }
        // A character left out by the draw stays as it is, in every mode.
        if (!DrawnForConversion(options.percent)) {
            out += unit;
            previousConverted = false;
            continue;
        }
        if (separate && previousConverted)
            out.append(options.separator);
        AppendPiece(out, unit, syllable, options);
        previousConverted = true;
    }
    return CWString(std::move(out));
}
