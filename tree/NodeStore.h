#pragma once

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "tree/RecordBlock.h"
#include "tree/RecordLayout.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// All nodes of a tree as records in one byte buffer, in pre-order, with the
// authoritative index beside it: where each record's text starts and each
// record's level. Every writer changes bytes and index in the same step, and
// readers find records through the index only, so a label holding the marker
// bytes can never be taken for a record boundary.
//
// The generation changes with every write that can move or restructure
// records: every write except the expand and check bytes. Generations are
// unique in the process, so a copy of a store shares its generation only with
// its source, whose content it has. Anything derived from the records (index
// tables, visible rows, a remembered location) is valid only for the
// generation it was made from.
class TreeNodeStore {
public:
    explicit TreeNodeStore(bool compact = false);

    // The layout can change only while the store is empty (false otherwise).
    bool SetCompact(bool compact);
    bool IsCompact() const { return m_compact; }
    int32_t HeaderSize() const { return TreeRecord::HeaderSize(m_compact); }

    int32_t Count() const { return static_cast<int32_t>(m_levels.size()); }
    bool Contains(int32_t node) const { return node >= 0 && node < Count(); }
    uint64_t Generation() const { return m_generation; }
    const CByteBuffer& Buffer() const { return m_buffer; }
    std::span<const int32_t> Levels() const { return m_levels; }

    // Record geometry of a node inside the store (unchecked).
    int32_t TextStart(int32_t node) const { return m_starts[static_cast<size_t>(node)]; }
    int32_t RecordEnd(int32_t node) const { return m_starts[static_cast<size_t>(node) + 1]; }
    int32_t MarkerPosition(int32_t node) const { return RecordEnd(node) - HeaderSize() - TreeRecord::kMarkerLength; }
    int32_t LastHeaderByte(int32_t node) const { return RecordEnd(node) - 1; }
    int32_t Level(int32_t node) const { return m_levels[static_cast<size_t>(node)]; }
    int32_t IntField(int32_t node, int32_t field) const { return m_buffer.ReadInt(MarkerPosition(node) + field); }
    uint8_t ByteField(int32_t node, int32_t field) const { return m_buffer.ByteAt(MarkerPosition(node) + field); }
    CWString Text(int32_t node) const { return TextBetween(TextStart(node), MarkerPosition(node)); }
    // The whole code units from `start` up to `end` (bytes, clamped to the buffer).
    CWString TextBetween(int32_t start, int32_t end) const;

    // The record whose text starts at the byte offset; -1 when none does.
    int32_t IndexOfTextStart(int32_t offset) const;
    // The first record whose marker lies at or after the byte position.
    int32_t FirstMarkerAtOrAfter(int32_t position) const;
    // The record whose bytes hold the position; -1 outside the buffer.
    int32_t RecordHolding(int32_t position) const;

    void Append(std::u16string_view text, int32_t level, const TreeRecord::Fields& fields);
    // Puts the block's records before the record `index` (Count() appends).
    // False, with nothing changed, for a block in the other layout.
    bool Insert(int32_t index, const TreeRecordBlock& block);
    // Replaces `count` records from `first` by the block's records.
    bool Replace(int32_t first, int32_t count, const TreeRecordBlock& block);
    void SetText(int32_t node, std::u16string_view text);
    // Expand and check bytes: the structure stays, so the generation does too.
    void SetStateByte(int32_t node, int32_t field, uint8_t value);
    // Keeps the buffer's storage for the refill that usually follows.
    void Clear();
    // Takes records whose index is not known, as a loaded stream holds them:
    // they are found by their markers and taken only when exactly `count` of
    // them fill the bytes with levels in pre-order and no other marker could
    // end a record. Otherwise (a label holding the marker bytes can cause
    // that) false, and the store stays as it was.
    bool AssignRecords(std::span<const uint8_t> bytes, int32_t count);

private:
    void Splice(int32_t first, int32_t count, std::span<const uint8_t> bytes, std::span<const int32_t> starts,
        std::span<const int32_t> levels);
    void ShiftStartsFrom(size_t from, int32_t delta);
    void NewGeneration();

    CByteBuffer m_buffer;
    // One entry per record plus one for the buffer's end.
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_levels;
    bool m_compact = false;
    uint64_t m_generation;
};
