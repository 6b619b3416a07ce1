/*
 * Builds records in its own buffer beside each record's block-relative text start and level, so a
 * store can splice them in one step.
 */
#include "tree/RecordBlock.h"

void TreeRecordBlock::Add(std::u16string_view text, int32_t level, const TreeRecord::Fields& fields, bool compact)
{
    if (IsEmpty())
        m_compact = compact;
    m_starts.push_back(static_cast<int32_t>(m_bytes.size()));
    m_levels.push_back(level);
    TreeRecord::AppendRecord(m_bytes, text, level, fields, m_compact);
}

void TreeRecordBlock::Clear()
{
    m_bytes.clear();
    m_starts.clear();
    m_levels.clear();
}

void TreeRecordBlock::SetFirstExpandByte(uint8_t expand)
{
    if (IsEmpty())
        return;
    // The first record ends where the second starts, or at the block's end.
    size_t next = m_starts.size() > 1 ? static_cast<size_t>(m_starts[1]) : m_bytes.size();
    size_t marker = next - TreeRecord::HeaderSize(m_compact) - TreeRecord::kMarkerLength;
    m_bytes[marker + TreeRecord::kExpandField] = expand;
}
