#pragma once

#include "tree/RecordLayout.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Records built off the store, to be put into it in one step (the children
// of a folder). The block keeps where each record starts and its level beside
// the bytes, so the store takes the records over without searching the bytes
// for markers that a label may contain.
class TreeRecordBlock {
public:
    // The first record fixes the layout (full or compact); later records are
    // written in the same layout.
    void Add(std::u16string_view text, int32_t level, const TreeRecord::Fields& fields, bool compact);
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(m_levels.size()); }
    bool IsEmpty() const { return m_levels.empty(); }
    bool IsCompact() const { return m_compact; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }
    // Text start of each record, counted from the block's first byte.
    std::span<const int32_t> Starts() const { return m_starts; }
    std::span<const int32_t> Levels() const { return m_levels; }

    // A replaced node hands its expansion on to the record that replaces it.
    void SetFirstExpandByte(uint8_t expand);

private:
    std::vector<uint8_t> m_bytes;
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_levels;
    bool m_compact = false;
};
