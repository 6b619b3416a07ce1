/*
 * Keeps the records' bytes and their start and level index in step, and stamps each structural
 * write with a new process-wide generation. The starts vector has one extra last entry, the
 * buffer's end, so record i spans m_starts[i] to m_starts[i + 1], and lookups binary-search it;
 * Splice serves inserts and replacements.
 */
#include "tree/NodeStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Pre-incremented on use, so the first generation handed out is 1.
std::atomic<uint64_t> s_lastGeneration { 0 };

}

TreeNodeStore::TreeNodeStore(bool compact) : m_starts { 0 }, m_compact(compact), m_generation(++s_lastGeneration) { }

void TreeNodeStore::NewGeneration()
{
    m_generation = ++s_lastGeneration;
}

bool TreeNodeStore::SetCompact(bool compact)
{
    // With records present nothing changes; the answer only says whether the layout already
    // matches.
    if (Count() != 0)
        return compact == m_compact;
    m_compact = compact;
    return true;
}

CWString TreeNodeStore::TextBetween(int32_t start, int32_t end) const
{
    start = std::clamp(start, 0, m_buffer.Size());
    end = std::clamp(end, start, m_buffer.Size());
    // An odd trailing byte is dropped: start 4, end 9 give 2 code units.
    int32_t units = (end - start) / 2;
    std::u16string text(static_cast<size_t>(units), u'\0');
    const uint8_t* bytes = m_buffer.Data() + start;
    for (int32_t i = 0; i < units; ++i)
        text[static_cast<size_t>(i)] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return CWString(std::move(text));
}

int32_t TreeNodeStore::IndexOfTextStart(int32_t offset) const
{
    // The end entry is no record start, so it is left out: an offset equal to the buffer size
    // gives -1.
    auto last = m_starts.end() - 1;
    auto found = std::lower_bound(m_starts.begin(), last, offset);
    return found != last && *found == offset ? static_cast<int32_t>(found - m_starts.begin()) : -1;
}

int32_t TreeNodeStore::FirstMarkerAtOrAfter(int32_t position) const
{
    // A marker lies at or after the position exactly when its record ends
    // past position + marker + header - 1.
    int64_t end = static_cast<int64_t>(position) + TreeRecord::kMarkerLength + HeaderSize();
    // Entries from index 1 are record ends, so the distance from there is the record index,
    // Count() when none qualifies; in full layout position 10 needs an end of at least 40.
    auto found = std::lower_bound(m_starts.begin() + 1, m_starts.end(), end);
    return static_cast<int32_t>(found - (m_starts.begin() + 1));
}

int32_t TreeNodeStore::RecordHolding(int32_t position) const
{
    if (position < 0 || position >= m_buffer.Size())
        return -1;
    // With starts { 0, 34, 70 }, position 34 finds 70 at index 2 and gives record 1.
    auto found = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<int32_t>(found - m_starts.begin()) - 1;
}

void TreeNodeStore::Append(std::u16string_view text, int32_t level, const TreeRecord::Fields& fields)
{
    TreeRecord::AppendRecord(m_buffer.Vector(), text, level, fields, m_compact);
    m_starts.push_back(m_buffer.Size());
    m_levels.push_back(level);
    NewGeneration();
}

bool TreeNodeStore::Insert(int32_t index, const TreeRecordBlock& block)
{
    return Replace(index, 0, block);
}

bool TreeNodeStore::Replace(int32_t first, int32_t count, const TreeRecordBlock& block)
{
    if (!block.IsEmpty() && block.IsCompact() != m_compact)
        return false;
    if (first < 0 || count < 0 || first + count > Count())
        return false;
    Splice(first, count, block.Bytes(), block.Starts(), block.Levels());
    return true;
}

void TreeNodeStore::SetText(int32_t node, std::u16string_view text)
{
    std::vector<uint8_t> units;
    units.reserve(text.size() * 2);
    for (char16_t unit : text) {
        units.push_back(static_cast<uint8_t>(unit & 0xFF));
        units.push_back(static_cast<uint8_t>(unit >> 8));
    }
    int32_t start = TextStart(node);
    // Both lengths are taken before the shift, since MarkerPosition reads m_starts[node + 1];
    // growing a label from 3 to 5 code units moves every later start, the end entry too, by 4.
    int32_t delta = static_cast<int32_t>(units.size()) - (MarkerPosition(node) - start);
    m_buffer.Replace(start, MarkerPosition(node) - start, units);
    ShiftStartsFrom(static_cast<size_t>(node) + 1, delta);
    NewGeneration();
}

void TreeNodeStore::SetStateByte(int32_t node, int32_t field, uint8_t value)
{
    m_buffer.Data()[MarkerPosition(node) + field] = value;
}

void TreeNodeStore::Clear()
{
    m_buffer.Vector().clear();
    m_starts.assign(1, 0);
    m_levels.clear();
    NewGeneration();
}

void TreeNodeStore::Splice(int32_t first, int32_t count, std::span<const uint8_t> bytes,
    std::span<const int32_t> starts, std::span<const int32_t> levels)
{
    size_t at = static_cast<size_t>(first);
    int32_t position = m_starts[at];
    // m_starts[first + count] is the first kept record's start or the end entry, so this counts
    // exactly the replaced records' bytes.
    int32_t removedBytes = m_starts[at + static_cast<size_t>(count)] - position;
    m_buffer.Replace(position, removedBytes, bytes);

    m_starts.erase(m_starts.begin() + first, m_starts.begin() + first + count);
    m_starts.insert(m_starts.begin() + first, starts.begin(), starts.end());
    // Block starts count from the block's first byte, so each gets the range's position added:
    // replacing a 40-byte record at byte 100 by records of 30 and 50 bytes gives starts 100 and
    // 130, and the next start moves from 140 to 180.
    for (size_t i = 0; i < starts.size(); ++i)
        m_starts[at + i] += position;
    ShiftStartsFrom(at + starts.size(), static_cast<int32_t>(bytes.size()) - removedBytes);

    m_levels.erase(m_levels.begin() + first, m_levels.begin() + first + count);
    m_levels.insert(m_levels.begin() + first, levels.begin(), levels.end());
    NewGeneration();
}

void TreeNodeStore::ShiftStartsFrom(size_t from, int32_t delta)
{
    if (delta == 0)
        return;
    for (size_t i = from; i < m_starts.size(); ++i)
        m_starts[i] += delta;
}

// Every record starts at an even byte (its text is whole code units, its
// marker and header have even sizes), so only a marker at an even byte can
// end a record's text, and every reading of the bytes is a choice of `count`
// such markers. The bytes are taken only when there are exactly that many
// and they make a tree: one more (in a label or a header) could allow a
// second reading, and guessing between them would garble nodes.
bool TreeNodeStore::AssignRecords(std::span<const uint8_t> bytes, int32_t count)
{
    const int32_t size = static_cast<int32_t>(bytes.size());
    const int32_t header = HeaderSize();
    std::vector<int32_t> starts { 0 };
    std::vector<int32_t> levels;
    auto marker = std::span<const uint8_t>(TreeRecord::kMarker);
    for (auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()); found != bytes.end();
         found = std::search(found + 1, bytes.end(), marker.begin(), marker.end())) {
        const int32_t position = static_cast<int32_t>(found - bytes.begin());
        if (position % 2 != 0)
            continue;
        const int32_t end = position + TreeRecord::kMarkerLength + header;
        // A marker before the last record's end lies in its header, one too near the end leaves no
        // room for a header, and a marker beyond `count` makes the reading ambiguous.
        if (position < starts.back() || end > size || static_cast<int32_t>(levels.size()) == count)
            return false;
        int32_t level = 0;
        std::memcpy(&level, bytes.data() + position + TreeRecord::kLevelField, 4);
        const int32_t deepest = levels.empty() ? 0 : levels.back() + 1;
        // The first level must be 0 and each later one at most one deeper: levels 0, 1, 3 fail.
        if (level < 0 || level > deepest)
            return false;
        levels.push_back(level);
        starts.push_back(end);
    }
    if (static_cast<int32_t>(levels.size()) != count || starts.back() != size)
        return false;
    m_buffer = CByteBuffer(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    m_starts = std::move(starts);
    m_levels = std::move(levels);
    NewGeneration();
    return true;
}
