/*
 * Record finds the page that holds an index by a binary search on each page's first index, reads
 * that page whole into m_page when it is not the current one, and walks a cursor forward through
 * its records. Asking for an earlier index of the same page rewinds the cursor to the page's
 * start. A record's size is checked once and kept, so asking again for the same index costs no
 * check. A short read or a bad record throws through Unreadable, which also forgets the page.
 */
#include "platform/SpilledListing.h"

#include "platform/FolderEntries.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

void SpilledListing::Load(size_t page) const
{
    const uint64_t begin = m_pages[page].offset;
    // The last page ends at m_bytes; every other ends where the next one starts.
    const uint64_t end = page + 1 < m_pages.size() ? m_pages[page + 1].offset : m_bytes;
    const auto size = static_cast<int64_t>(end - begin);
    // Marked unloaded before reading, so a throw leaves no half-read page taken as current.
    m_pageNumber = SIZE_MAX;
    if (!m_file.SeekTo(static_cast<int64_t>(begin)) || (m_page = m_file.Read(size)).Size() != size)
        Unreadable();
    m_pageNumber = page;
    Rewind();
}

void SpilledListing::Rewind() const
{
    m_cursorIndex = m_pages[m_pageNumber].first;
    m_cursorOffset = 0;
    m_cursorBytes = 0;
}

void SpilledListing::PassOverTo(int32_t index) const
{
    int32_t from = m_cursorIndex;
    size_t offset = m_cursorOffset;
    // The name at the cursor was checked whole where it was looked up.
    if (m_cursorBytes != 0) {
        offset += m_cursorBytes;
        // The cursor's own record is passed over by its known size, and counting goes on from the
        // next index: with the cursor checked at 10, asking for 13 passes over two more records.
        ++from;
    }
    const std::optional<size_t> start = PassOverRecords(m_page.Bytes(), offset, static_cast<size_t>(index - from));
    if (!start)
        Unreadable();
    m_cursorIndex = index;
    m_cursorOffset = *start;
    m_cursorBytes = 0;
}

std::span<const unsigned char> SpilledListing::CursorRecord() const
{
    if (m_cursorBytes == 0) {
        const std::optional<std::span<const unsigned char>> record = CheckedRecord(m_page.Bytes().subspan(m_cursorOffset));
        if (!record)
            Unreadable();
        m_cursorBytes = record->size();
    }
    return { m_page.Data() + m_cursorOffset, m_cursorBytes };
}

std::span<const unsigned char> SpilledListing::Record(int32_t index) const
{
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), index,
        [](int32_t wanted, const Page& page) { return wanted < page.first; });
    // upper_bound gives the first page that starts after the index, and the page before it holds
    // that index: with pages starting at 0, 300 and 600, index 450 lands in page 1.
    const auto page = static_cast<size_t>(after - m_pages.begin()) - 1;
    if (page != m_pageNumber)
        Load(page);
    else if (index < m_cursorIndex)
        Rewind();
    if (index > m_cursorIndex)
        PassOverTo(index);
    return CursorRecord();
}

void SpilledListing::Unreadable() const
{
    m_pageNumber = SIZE_MAX;
    throw std::runtime_error("the scratch file of a folder listing cannot be read back");
}
