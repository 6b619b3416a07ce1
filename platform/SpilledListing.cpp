#include "platform/SpilledListing.h"

#include "platform/FolderEntries.h"

#include <algorithm>
#include <stdexcept>

void SpilledListing::Load(size_t page) const
{
    const uint64_t begin = m_pages[page].offset;
    const uint64_t end = page + 1 < m_pages.size() ? m_pages[page + 1].offset : m_bytes;
    const auto size = static_cast<int64_t>(end - begin);
    m_pageNumber = SIZE_MAX;
    if (!m_file.SeekTo(static_cast<int64_t>(begin)) || (m_page = m_file.Read(size)).Size() != size)
        throw std::runtime_error("the scratch file of a folder listing cannot be read back");
    m_pageNumber = page;
    m_cursorIndex = m_pages[page].first;
    m_cursorOffset = 0;
}

std::span<const unsigned char> SpilledListing::Record(int32_t index) const
{
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), index,
        [](int32_t wanted, const Page& page) { return wanted < page.first; });
    const auto page = static_cast<size_t>(after - m_pages.begin()) - 1;
    if (page != m_pageNumber) {
        Load(page);
    } else if (index < m_cursorIndex) {
        m_cursorIndex = m_pages[page].first;
        m_cursorOffset = 0;
    }
    const unsigned char* bytes = m_page.Data();
    for (; m_cursorIndex < index; ++m_cursorIndex)
        m_cursorOffset += StoredRecordSize(bytes + m_cursorOffset);
    return { bytes + m_cursorOffset, StoredRecordSize(bytes + m_cursorOffset) };
}
