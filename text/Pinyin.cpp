#include "text/Pinyin.h"

#include "platform/Random.h"
#include "platform/Resources.h"
#include "resources/PinyinSyllables.h"
#include "text/Random.h"
#include "text/TextConverters.h"

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kCharacterMarker = u"汉字";
constexpr std::u16string_view kSyllableMarker = u"拼音";

// Syllables are written by copying this many units at once, whatever their
// length: one copy of a fixed size is cheaper than one of the exact length.
constexpr size_t kCopyUnits = 8;
constexpr size_t kUnitCount = 0x10000;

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

void CapitalizeAt(std::u16string& text, size_t index, bool capitalize)
{
    if (capitalize && index < text.size() && text[index] >= u'a' && text[index] <= u'z')
        text[index] = static_cast<char16_t>(text[index] - 32);
}

// The syllables of one table laid end to end, as written and with a capital
// first letter, with room after the last to copy kCopyUnits units from any
// syllable's start. Entry 0 stands for "no reading"; entry r + 1 is row r.
struct SyllablePool {
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    std::vector<Entry> entries;
    std::u16string plain;
    std::u16string capital;

    explicit SyllablePool(std::span<const std::u16string_view> table)
    {
        entries.reserve(table.size() + 1);
        entries.push_back({});
        for (std::u16string_view syllable : table) {
            entries.push_back({ static_cast<uint32_t>(plain.size()), static_cast<uint32_t>(syllable.size()) });
            plain.append(syllable);
        }
        plain.append(kCopyUnits, u'\0');
        capital = plain;
        for (size_t row = 1; row < entries.size(); ++row)
            CapitalizeAt(capital, entries[row].offset, entries[row].length > 0);
    }

    // The entry of a row; 0 for a row that is not in the table or is empty,
    // as a damaged map counts as no reading.
    uint16_t EntryOf(uint32_t row) const
    {
        return row + 1 < entries.size() && row + 1 <= 0xFFFFu && entries[row + 1].length > 0
            ? static_cast<uint16_t>(row + 1)
            : 0;
    }
};

const SyllablePool& TonelessPool()
{
    static const SyllablePool pool(TonelessSyllableTable);
    return pool;
}

const SyllablePool& TonedPool()
{
    static const SyllablePool pool(TonedSyllableTable);
    return pool;
}

// What one converted character becomes in a format: literal runs around the
// character and the syllable, in the order the format puts them.
struct Piece {
    enum class Kind : uint8_t { Literal, Character, Syllable };
    struct Segment {
        Kind kind;
        uint32_t offset;
        uint32_t length;
    };

    std::u16string text;
    std::array<Segment, 5> segments {};
    size_t count = 0;

    // The format with its first "汉字" replaced by the character and, in
    // that text, its first "拼音" by the syllable. Which "拼音" comes first
    // may depend on the character, so a piece is made for one character.
    static Piece Formatted(std::u16string_view format, char16_t character)
    {
        Piece piece;
        piece.text = format;
        size_t characterAt = piece.text.find(kCharacterMarker);
        if (characterAt != std::u16string::npos)
            piece.text.replace(characterAt, kCharacterMarker.size(), 1, character);
        size_t syllableAt = piece.text.find(kSyllableMarker);
        size_t literalStart = 0;
        for (size_t at = 0; at < piece.text.size(); ++at) {
            Kind kind;
            size_t width = 1;
            if (at == syllableAt) {
                kind = Kind::Syllable;
                width = kSyllableMarker.size();
            } else if (at == characterAt) {
                kind = Kind::Character;
            } else {
                continue;
            }
            piece.AddLiteral(literalStart, at);
            piece.segments[piece.count++] = { kind, 0, 0 };
            literalStart = at + width;
            at += width - 1;
        }
        piece.AddLiteral(literalStart, piece.text.size());
        // Room for the writer's fixed-size copies from any literal.
        piece.text.append(kCopyUnits, u'\0');
        return piece;
    }

private:
    void AddLiteral(size_t from, size_t to)
    {
        if (to > from)
            segments[count++] = { Kind::Literal, static_cast<uint32_t>(from), static_cast<uint32_t>(to - from) };
    }
};

// Everything a conversion needs, settled once per call.
struct Plan {
    const uint16_t* entries = nullptr; // by code unit
    const SyllablePool::Entry* syllables = nullptr;
    const char16_t* syllableUnits = nullptr;
    int32_t mode = rg_TavenorHanZiPinYinLei::Replace;
    // The separator's units, followed by room for the writer's fixed-size copies.
    std::u16string paddedSeparator;
    std::u16string_view separator;
    bool separate = false;
    // The piece of the character-with-pinyin mode, and the pieces for the two
    // characters that can complete a syllable marker where the format reads
    // otherwise for them.
    Piece piece;
    std::optional<Piece> pieceForPin;
    std::optional<Piece> pieceForYin;

    void UseSeparator(std::u16string_view units)
    {
        separate = !units.empty();
        if (!separate)
            return;
        paddedSeparator = units;
        paddedSeparator.append(kCopyUnits, u'\0');
        separator = std::u16string_view(paddedSeparator).substr(0, units.size());
    }

    void UseFormat(std::u16string_view format)
    {
        piece = Piece::Formatted(format, u'\0');
        // Only "拼汉字" and "汉字音" can be completed to a syllable marker by the character.
        const size_t characterAt = format.find(kCharacterMarker);
        if (characterAt == std::u16string_view::npos)
            return;
        const size_t after = characterAt + kCharacterMarker.size();
        if (after < format.size() && format[after] == kSyllableMarker[1])
            pieceForPin = Piece::Formatted(format, kSyllableMarker[0]);
        if (characterAt > 0 && format[characterAt - 1] == kSyllableMarker[0])
            pieceForYin = Piece::Formatted(format, kSyllableMarker[1]);
    }

    const Piece& PieceFor(char16_t unit) const
    {
        if (unit == kSyllableMarker[0] && pieceForPin)
            return *pieceForPin;
        if (unit == kSyllableMarker[1] && pieceForYin)
            return *pieceForYin;
        return piece;
    }
};

// The sinks below keep their position in a cursor that the walk holds in a
// local variable and passes by value, so that it stays in a register.

template <class Sink, class Cursor = typename Sink::Cursor>
Cursor AppendFormatted(Sink& sink, Cursor cursor, const Piece& piece, char16_t unit, const char16_t* syllable,
    uint32_t length)
{
    for (size_t i = 0; i < piece.count; ++i) {
        const Piece::Segment& segment = piece.segments[i];
        switch (segment.kind) {
        case Piece::Kind::Literal:
            cursor = sink.Text(cursor, std::u16string_view(piece.text.data() + segment.offset, segment.length));
            break;
        case Piece::Kind::Character:
            cursor = sink.Unit(cursor, unit);
            break;
        case Piece::Kind::Syllable:
            cursor = sink.Syllable(cursor, syllable, length);
            break;
        }
    }
    return cursor;
}

// Walks the text once, telling the sink what to write. What stays the same
// for the whole text is settled at compile time, so the loop over the units
// holds only what can change from one unit to the next.
template <bool kSeparate, bool kFormatted, class Sink>
void WalkAs(std::u16string_view text, const Plan& plan, Sink& sink)
{
    typename Sink::Cursor cursor = sink.Start();
    bool previousConverted = false;
    for (char16_t unit : text) {
        const uint16_t entry = plan.entries[unit];
        if (entry == 0) {
            // The text ends at its first zero unit, as every text of the program does.
            if (unit == u'\0')
                break;
            if (KeepsUnconverted(plan.mode, unit))
                cursor = sink.Unit(cursor, unit);
            previousConverted = false;
            continue;
        }
        // A character left out by the draw stays as it is, in every mode.
        if (!sink.Drawn()) {
            cursor = sink.Unit(cursor, unit);
            previousConverted = false;
            continue;
        }
        if (kSeparate && previousConverted)
            cursor = sink.Text(cursor, plan.separator);
        const SyllablePool::Entry& syllable = plan.syllables[entry];
        if constexpr (kFormatted)
            cursor = AppendFormatted(
                sink, cursor, plan.PieceFor(unit), unit, plan.syllableUnits + syllable.offset, syllable.length);
        else
            cursor = sink.Syllable(cursor, plan.syllableUnits + syllable.offset, syllable.length);
        previousConverted = true;
    }
    sink.Finish(cursor);
}

// Run twice: once to count the result's units, then to write them into a
// result of that size.
template <class Sink>
void Walk(std::u16string_view text, const Plan& plan, Sink& sink)
{
    if (plan.mode == rg_TavenorHanZiPinYinLei::CharacterWithPinyin)
        WalkAs<false, true>(text, plan, sink);
    else if (plan.separate)
        WalkAs<true, false>(text, plan, sink);
    else
        WalkAs<false, false>(text, plan, sink);
}

// Counts the result's units when every character with a reading is converted.
class Counter {
public:
    using Cursor = size_t;

    Cursor Start() const { return 0; }
    Cursor Unit(Cursor units, char16_t) const { return units + 1; }
    Cursor Text(Cursor units, std::u16string_view text) const { return units + text.size(); }
    Cursor Syllable(Cursor units, const char16_t*, uint32_t length) const { return units + length; }
    void Finish(Cursor units) { m_units = units; }
    bool Drawn() const { return true; }

    size_t Units() const { return m_units; }

private:
    size_t m_units = 0;
};

// Writes through a small buffer that stays in the first-level cache and
// appends it to the result each time it fills: a result reserved at its
// counted size is written once and never cleared first.
class Writer {
public:
    using Cursor = char16_t*;

    Writer(std::u16string& out, int32_t percent) : m_result(out), m_percent(percent) { }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Cursor Start() { return m_chunk.data(); }
    Cursor Unit(Cursor at, char16_t unit)
    {
        at = MakeRoom(at, 1);
        *at++ = unit;
        return at;
    }
    // Every text and syllable passed here is followed by at least kCopyUnits
    // units that may be read.
    Cursor Text(Cursor at, std::u16string_view text)
    {
        if (text.size() > kCopyUnits) [[unlikely]]
            return LongText(at, text);
        at = MakeRoom(at, kCopyUnits);
        std::memcpy(at, text.data(), kCopyUnits * sizeof(char16_t));
        return at + text.size();
    }
    Cursor Syllable(Cursor at, const char16_t* units, uint32_t length)
    {
        return Text(at, std::u16string_view(units, length));
    }
    void Finish(Cursor at) { Flush(at); }
    bool Drawn() const
    {
        // With 100 percent no number is drawn at all.
        if (m_percent == 100)
            return true;
        EnsureRandomSeeded();
        return PlatformRand() % 100 + 1 <= m_percent;
    }

private:
    static constexpr size_t kChunkUnits = 4096;

    Cursor LongText(Cursor at, std::u16string_view text)
    {
        if (text.size() > kChunkUnits) {
            at = Flush(at);
            m_result.append(text);
            return at;
        }
        at = MakeRoom(at, text.size());
        std::memcpy(at, text.data(), text.size() * sizeof(char16_t));
        return at + text.size();
    }

    Cursor MakeRoom(Cursor at, size_t units)
    {
        return static_cast<size_t>(m_chunk.data() + kChunkUnits - at) < units ? Flush(at) : at;
    }
    // Appends what the buffer holds to the result and starts it again.
    Cursor Flush(Cursor at)
    {
        m_result.append(m_chunk.data(), static_cast<size_t>(at - m_chunk.data()));
        return m_chunk.data();
    }

    std::u16string& m_result;
    int32_t m_percent;
    std::array<char16_t, kChunkUnits> m_chunk;
};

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

// Per code unit, the entry of its reading in each syllable pool (0: none).
struct rg_TavenorHanZiPinYinLei::UnitReadings {
    std::array<uint16_t, kUnitCount> toneless {};
    std::array<uint16_t, kUnitCount> toned {};
};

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
    RebuildUnitReadings();
}

void rg_TavenorHanZiPinYinLei::RebuildUnitReadings()
{
    auto readings = std::make_shared<UnitReadings>();
    const SyllablePool& toneless = TonelessPool();
    const SyllablePool& toned = TonedPool();
    for (auto [key, value] : m_characterMap.Items()) {
        // Only a key that is a code unit can ever be looked up, and never the
        // zero unit, which ends a text.
        if (key <= 0 || static_cast<size_t>(key) >= kUnitCount)
            continue;
        auto packed = static_cast<uint32_t>(value);
        readings->toneless[static_cast<size_t>(key)] = toneless.EntryOf(packed & 0xFFFFu);
        readings->toned[static_cast<size_t>(key)] = toned.EntryOf(packed >> 16);
    }
    m_unitReadings = std::move(readings);
}

void rg_TavenorHanZiPinYinLei::CopyFrom(const CBaseObject& other)
{
    if (&other == this || !other.IsKindOf(ClassInfo()))
        return;
    Object::CopyFrom(other);
    // The map is now the source's, and so are its flat readings.
    m_unitReadings = static_cast<const rg_TavenorHanZiPinYinLei&>(other).m_unitReadings;
}

void rg_TavenorHanZiPinYinLei::LoadFromStream(CObjectStream& stream)
{
    Object::LoadFromStream(stream);
    RebuildUnitReadings();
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
    const bool toned = withTones != 0;
    const SyllablePool& pool = toned ? TonedPool() : TonelessPool();
    Plan plan;
    plan.entries = toned ? m_unitReadings->toned.data() : m_unitReadings->toneless.data();
    plan.syllables = pool.entries.data();
    plan.syllableUnits = capitalize != 0 ? pool.capital.data() : pool.plain.data();
    plan.mode = EffectiveMode(mode);
    // The separator and the format end at their first zero unit too.
    if (plan.mode != CharacterWithPinyin)
        plan.UseSeparator(TextUpToZero(separator));
    else
        plan.UseFormat(TextUpToZero(format));

    std::u16string out;
    if (percent == 100) {
        // Counting first lets the result be sized once, exactly; the draws
        // of a lower percentage cannot be counted ahead, so such a result
        // grows as it is written.
        Counter counter;
        Walk(text, plan, counter);
        out.reserve(counter.Units());
    }
    Writer writer(out, percent);
    Walk(text, plan, writer);
    return CWString(std::move(out));
}
