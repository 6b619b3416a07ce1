#pragma once

#include "platform/FileReadWrite.h"

#include <cstdint>
#include <span>
#include <vector>

// The stored names of a sorted listing kept in a scratch file, read back a
// page at a time: what stays in memory is where each page starts and the
// page read last, whatever the number of names. Names are read in order far
// more often than not, and one page serves a few hundred of them. Reading
// moves a cursor in that page, so a listing read back is read from one
// thread at a time, as every listing of a run or a tree is.
class SpilledListing {
public:
    struct Page {
        uint64_t offset; // in the file
        int32_t first; // the index of its first name
    };

    // Takes over a scratch file that holds `pages` one after another, the
    // last one ending at `bytes`, with `count` names in all.
    SpilledListing(rg_WenJianDouXieLei file, std::vector<Page> pages, uint64_t bytes, int32_t count)
        : m_file(std::move(file)), m_pages(std::move(pages)), m_bytes(bytes), m_count(count)
    {
    }
    SpilledListing(const SpilledListing&) = delete;
    SpilledListing& operator=(const SpilledListing&) = delete;

    int32_t Count() const { return m_count; }
    // The stored form of a name (its header, then its bytes), valid until
    // the next call. A scratch file that cannot be read back, or whose bytes
    // changed since, throws: the names it holds are nowhere else.
    std::span<const unsigned char> Record(int32_t index) const;

private:
    void Load(size_t page) const;
    void Rewind() const;
    // Moves the cursor on to a later name of the page.
    void PassOverTo(int32_t index) const;
    // The name at the cursor, checked against the page once however often
    // it is asked for: the page's bytes were read back from a disk.
    std::span<const unsigned char> CursorRecord() const;
    // A page cut short or changed since it was written: the names it held
    // are lost, and it is read again at the next look-up, which fails alike.
    [[noreturn]] void Unreadable() const;

    mutable rg_WenJianDouXieLei m_file;
    std::vector<Page> m_pages;
    uint64_t m_bytes;
    int32_t m_count;
    // The page read last, and the name last looked up in it with its size
    // once checked (0 until then, as no name is stored in fewer bytes).
    mutable CByteBuffer m_page;
    mutable size_t m_pageNumber = SIZE_MAX;
    mutable int32_t m_cursorIndex = 0;
    mutable size_t m_cursorOffset = 0;
    mutable size_t m_cursorBytes = 0;
};
