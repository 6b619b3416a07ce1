#include "platform/FolderEntries.h"

#include "platform/SpilledListing.h"
#include "platform/VarInt.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

constexpr uint32_t kOffsetBits = 16;
constexpr size_t kMaxOffset = (size_t { 1 } << kOffsetBits) - 1;
constexpr size_t kMaxBlocks = size_t { 1 } << (32 - kOffsetBits);
// Blocks start small, as most listings hold a few names, and double up to
// the largest whose every offset a start can hold.
constexpr size_t kFirstBlockBytes = 512;
constexpr size_t kLargestBlockBytes = kMaxOffset + 1;

size_t NarrowSize(std::u16string_view name)
{
    size_t bytes = 0;
    for (char16_t unit : name)
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    return bytes;
}

// Each unit as UTF-8 holds a code point, surrogates included: the bytes of
// two names then compare as their units do, and ASCII stays ASCII.
void AppendNarrow(std::string& out, std::u16string_view name)
{
    for (char16_t unit : name) {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
}

void AppendWide(std::string& out, std::u16string_view name)
{
    for (char16_t unit : name) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

// The units of a stored name, one at a time.
class UnitReader {
public:
    UnitReader(const unsigned char* bytes, size_t size, bool wide) : m_at(bytes), m_end(bytes + size), m_wide(wide) { }
    bool AtEnd() const { return m_at == m_end; }
    char16_t Next()
    {
        if (m_wide) {
            const char16_t unit = static_cast<char16_t>(m_at[0] | (m_at[1] << 8));
            m_at += 2;
            return unit;
        }
        const unsigned lead = *m_at++;
        if (lead < 0x80)
            return static_cast<char16_t>(lead);
        if (lead < 0xE0)
            return static_cast<char16_t>(((lead & 0x1F) << 6) | (*m_at++ & 0x3F));
        const char16_t unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((m_at[0] & 0x3F) << 6) | (m_at[1] & 0x3F));
        m_at += 2;
        return unit;
    }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
    bool m_wide;
};

// Whether the units of a name held one unit each in UTF-8's way, read as
// UnitReader reads them, end where its bytes do: one that a changed byte
// makes reach past them would be read beyond the name.
bool NarrowUnitsEndWithName(std::span<const unsigned char> bytes)
{
    const size_t size = bytes.size();
    // No unit is longer than three bytes, so where neither of the last two
    // bytes starts one longer than what is left, none does: so it is with
    // every name that ends in ASCII, as most end in their extension.
    if ((size < 1 || bytes[size - 1] < 0x80) && (size < 2 || bytes[size - 2] < 0xE0))
        return true;
    size_t at = 0;
    while (at < size) {
        const unsigned lead = bytes[at];
        at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    }
    return at == size;
}

// The header of the stored name at `at` in read-back bytes, where it and the
// bytes it gives the name lie within them; `at` moves past it.
bool ReadFittingHeader(std::span<const unsigned char> bytes, size_t& at, uint64_t& header)
{
    return ReadVarIntWithin(bytes, at, header) && (header >> 1) <= bytes.size() - at;
}

// The bytes of a name held one unit each in UTF-8's way, one at a time: they
// compare as the units do, with ASCII case too, as ASCII units are one byte
// each and no other byte is ASCII.
class ByteReader {
public:
    ByteReader(const unsigned char* bytes, size_t size) : m_at(bytes), m_end(bytes + size) { }
    bool AtEnd() const { return m_at == m_end; }
    char16_t Next() { return *m_at++; }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
};

// Ordinal with ASCII case ignored, a shorter name first where one begins the
// other; names equal so go by their first unit that differs exactly.
template <class Reader, class OtherReader>
bool NameLess(Reader a, OtherReader b)
{
    int32_t exact = 0;
    while (!a.AtEnd() && !b.AtEnd()) {
        const char16_t x = a.Next();
        const char16_t y = b.Next();
        if (x == y)
            continue;
        const char16_t lowerX = AsciiLower(x);
        const char16_t lowerY = AsciiLower(y);
        if (lowerX != lowerY)
            return lowerX < lowerY;
        if (exact == 0)
            exact = x < y ? -1 : 1;
    }
    if (a.AtEnd() != b.AtEnd())
        return a.AtEnd();
    return exact < 0;
}

}

struct FolderEntries::StoredName {
    const unsigned char* bytes;
    size_t size;
    bool wide;

    UnitReader Units() const { return UnitReader(bytes, size, wide); }
    size_t UnitCount() const
    {
        if (wide)
            return size / 2;
        size_t units = 0;
        for (size_t i = 0; i < size; ++i)
            units += (bytes[i] & 0xC0) != 0x80;
        return units;
    }
    void AppendTo(std::u16string& out) const
    {
        out.reserve(out.size() + UnitCount());
        for (UnitReader units = Units(); !units.AtEnd();)
            out.push_back(units.Next());
    }
};

FolderEntries FolderEntries::FromPaths(const std::vector<CWString>& paths)
{
    FolderEntries listing;
    for (const CWString& path : paths)
        listing.Add(path.Units());
    return listing;
}

FolderEntries::StoredName FolderEntries::ParseRecord(const unsigned char* record)
{
    size_t at = 0;
    const uint64_t header = ReadVarInt(record, at);
    return { record + at, static_cast<size_t>(header >> 1), (header & 1) != 0 };
}

size_t StoredRecordSize(const unsigned char* record)
{
    size_t at = 0;
    const uint64_t header = ReadVarInt(record, at);
    return at + static_cast<size_t>(header >> 1);
}

std::optional<size_t> CheckedRecordSize(std::span<const unsigned char> bytes)
{
    size_t at = 0;
    uint64_t header = 0;
    if (!ReadVarIntWithin(bytes, at, header))
        return std::nullopt;
    // A size is below 2^63 and its header ten bytes at most: the sum cannot wrap.
    return at + static_cast<size_t>(header >> 1);
}

std::optional<size_t> PassOverRecords(std::span<const unsigned char> bytes, size_t offset, size_t count)
{
    for (; count > 0; --count) {
        size_t at = offset;
        uint64_t header = 0;
        if (!ReadFittingHeader(bytes, at, header))
            return std::nullopt;
        offset = at + static_cast<size_t>(header >> 1);
    }
    return offset;
}

std::optional<std::span<const unsigned char>> CheckedRecord(std::span<const unsigned char> bytes)
{
    size_t at = 0;
    uint64_t header = 0;
    if (!ReadFittingHeader(bytes, at, header))
        return std::nullopt;
    const std::span<const unsigned char> name = bytes.subspan(at, static_cast<size_t>(header >> 1));
    const bool wide = (header & 1) != 0;
    if (wide ? name.size() % 2 != 0 : !NarrowUnitsEndWithName(name))
        return std::nullopt;
    return bytes.first(at + name.size());
}

const unsigned char* FolderEntries::RecordStart(uint32_t start) const
{
    return reinterpret_cast<const unsigned char*>(m_blocks[start >> kOffsetBits].data()) + (start & kMaxOffset);
}

FolderEntries::StoredName FolderEntries::NameOf(int32_t index) const
{
    return ParseRecord(m_spilled ? m_spilled->Record(index).data() : RecordStart(m_starts[static_cast<size_t>(index)]));
}

std::span<const unsigned char> FolderEntries::RecordAt(int32_t index) const
{
    if (m_spilled)
        return m_spilled->Record(index);
    const unsigned char* record = RecordStart(m_starts[static_cast<size_t>(index)]);
    return { record, StoredRecordSize(record) };
}

FolderEntries FolderEntries::FromSpilled(std::shared_ptr<const SpilledListing> spilled)
{
    FolderEntries listing;
    listing.m_spilledCount = spilled->Count();
    listing.m_spilled = std::move(spilled);
    return listing;
}

void FolderEntries::RequireHeld() const
{
    if (m_spilled)
        throw std::logic_error("a listing kept in a scratch file takes no more names");
}

CWString FolderEntries::Name(int32_t index) const
{
    std::u16string name;
    NameOf(index).AppendTo(name);
    return CWString(std::move(name));
}

CWString FolderEntries::Path(int32_t index) const
{
    const StoredName name = NameOf(index);
    std::u16string path;
    path.reserve(m_base.Units().size() + name.UnitCount());
    path.append(m_base.Units());
    name.AppendTo(path);
    return CWString(std::move(path));
}

rg_WenBenShuZuLei FolderEntries::Paths() const
{
    std::vector<CWString> paths;
    paths.reserve(static_cast<size_t>(Count()));
    for (CWString path : *this)
        paths.push_back(std::move(path));
    return rg_WenBenShuZuLei(std::move(paths));
}

std::string& FolderEntries::BlockWithRoom(size_t bytes)
{
    if (!m_blocks.empty()) {
        std::string& last = m_blocks.back();
        if (last.size() <= kMaxOffset && last.capacity() - last.size() >= bytes)
            return last;
    }
    // Offsets and block numbers are two bytes each to keep a name's cost down;
    // no folder comes near.
    if (m_blocks.size() == kMaxBlocks)
        throw std::length_error("folder listing too long");
    const size_t grown = m_blocks.empty() ? kFirstBlockBytes : std::min(m_blocks.back().capacity() * 2, kLargestBlockBytes);
    // A name longer than any block has one of its own: it starts at offset 0.
    m_blocks.emplace_back().reserve(std::max(grown, bytes));
    return m_blocks.back();
}

void FolderEntries::Add(std::u16string_view name)
{
    RequireHeld();
    const size_t narrow = NarrowSize(name);
    const bool wide = name.size() * 2 < narrow;
    const size_t size = wide ? name.size() * 2 : narrow;
    const uint64_t header = (uint64_t { size } << 1) | (wide ? 1 : 0);
    std::string& block = BlockWithRoom(VarIntSize(header) + size);
    const size_t offset = block.size();
    AppendVarInt(block, header);
    if (wide)
        AppendWide(block, name);
    else
        AppendNarrow(block, name);
    m_starts.push_back(static_cast<uint32_t>(((m_blocks.size() - 1) << kOffsetBits) | offset));
}

void FolderEntries::AddRecord(std::span<const unsigned char> record)
{
    RequireHeld();
    std::string& block = BlockWithRoom(record.size());
    const size_t offset = block.size();
    block.append(reinterpret_cast<const char*>(record.data()), record.size());
    m_starts.push_back(static_cast<uint32_t>(((m_blocks.size() - 1) << kOffsetBits) | offset));
}

void FolderEntries::SetLinkedNames(std::vector<CWString> names)
{
    std::sort(names.begin(), names.end());
    m_linkedNames = std::move(names);
}

bool FolderEntries::IsLinked(const CWString& name) const
{
    return !m_linkedNames.empty() && std::binary_search(m_linkedNames.begin(), m_linkedNames.end(), name);
}

void FolderEntries::Append(FolderEntries other)
{
    RequireHeld();
    other.RequireHeld();
    if (m_blocks.empty()) {
        m_blocks = std::move(other.m_blocks);
        m_starts = std::move(other.m_starts);
        return;
    }
    if (m_blocks.size() + other.m_blocks.size() > kMaxBlocks)
        throw std::length_error("folder listing too long");
    // The other's blocks come after these; its starts are taken one by one,
    // so that they are not held twice.
    const uint32_t blocksBefore = static_cast<uint32_t>(m_blocks.size()) << kOffsetBits;
    for (; !other.m_starts.empty(); other.m_starts.pop_front())
        m_starts.push_back(other.m_starts.front() + blocksBefore);
    std::move(other.m_blocks.begin(), other.m_blocks.end(), std::back_inserter(m_blocks));
}

bool FolderEntries::RecordLess(const unsigned char* first, const unsigned char* second)
{
    const StoredName a = ParseRecord(first);
    const StoredName b = ParseRecord(second);
    if (!a.wide && !b.wide)
        return NameLess(ByteReader(a.bytes, a.size), ByteReader(b.bytes, b.size));
    return NameLess(a.Units(), b.Units());
}

void FolderEntries::SortNames()
{
    RequireHeld();
    std::sort(m_starts.begin(), m_starts.end(),
        [this](uint32_t a, uint32_t b) { return RecordLess(RecordStart(a), RecordStart(b)); });
}
