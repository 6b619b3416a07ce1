#include "platform/FolderEntries.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr uint32_t kOffsetBits = 16;
constexpr size_t kMaxOffset = (size_t { 1 } << kOffsetBits) - 1;
constexpr size_t kMaxBlocks = size_t { 1 } << (32 - kOffsetBits);
// Blocks start small, as most listings hold a few names, and double up to
// the largest whose every offset the start can hold.
constexpr size_t kFirstBlockUnits = 256;
constexpr size_t kLargestBlockUnits = kMaxOffset + 1;
// A length of this unit or more is held as this unit and two more.
constexpr char16_t kLongLength = 0xFFFF;

size_t LengthUnits(size_t length)
{
    return length < kLongLength ? 1 : 3;
}

}

FolderEntries FolderEntries::FromPaths(const std::vector<CWString>& paths)
{
    FolderEntries listing;
    for (const CWString& path : paths)
        listing.Add(path.Units());
    return listing;
}

std::u16string_view FolderEntries::NameAt(uint32_t start) const
{
    const std::u16string& block = m_blocks[start >> kOffsetBits];
    size_t at = start & kMaxOffset;
    size_t length = block[at++];
    if (length == kLongLength) {
        length = (size_t { block[at] } << 16) | block[at + 1];
        at += 2;
    }
    return std::u16string_view(block).substr(at, length);
}

std::u16string_view FolderEntries::Name(int32_t index) const
{
    return NameAt(m_starts[static_cast<size_t>(index)]);
}

CWString FolderEntries::Path(int32_t index) const
{
    const std::u16string_view name = Name(index);
    std::u16string path;
    path.reserve(m_base.Units().size() + name.size());
    path.append(m_base.Units()).append(name);
    return CWString(std::move(path));
}

rg_WenBenShuZuLei FolderEntries::Paths() const
{
    std::vector<CWString> paths;
    paths.reserve(m_starts.size());
    for (CWString path : *this)
        paths.push_back(std::move(path));
    return rg_WenBenShuZuLei(std::move(paths));
}

std::u16string& FolderEntries::BlockWithRoom(size_t units)
{
    if (!m_blocks.empty()) {
        std::u16string& last = m_blocks.back();
        if (last.size() <= kMaxOffset && last.capacity() - last.size() >= units)
            return last;
    }
    // Offsets and block numbers are two bytes each to keep a name's cost down;
    // no folder comes near.
    if (m_blocks.size() == kMaxBlocks)
        throw std::length_error("folder listing too long");
    const size_t grown = m_blocks.empty() ? kFirstBlockUnits : std::min(m_blocks.back().capacity() * 2, kLargestBlockUnits);
    // A name longer than any block has one of its own: it starts at offset 0.
    m_blocks.emplace_back().reserve(std::max(grown, units));
    return m_blocks.back();
}

void FolderEntries::Add(std::u16string_view name)
{
    if (name.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("name too long");
    const size_t lengthUnits = LengthUnits(name.size());
    std::u16string& block = BlockWithRoom(lengthUnits + name.size());
    const size_t offset = block.size();
    if (lengthUnits == 1) {
        block.push_back(static_cast<char16_t>(name.size()));
    } else {
        block.push_back(kLongLength);
        block.push_back(static_cast<char16_t>(name.size() >> 16));
        block.push_back(static_cast<char16_t>(name.size() & 0xFFFF));
    }
    block.append(name);
    m_starts.push_back(static_cast<uint32_t>(((m_blocks.size() - 1) << kOffsetBits) | offset));
    m_units += name.size();
}

void FolderEntries::RemoveLast()
{
    if (m_starts.empty())
        return;
    const uint32_t start = m_starts.back();
    const std::u16string_view name = NameAt(start);
    m_units -= name.size();
    m_starts.pop_back();
    // The room is given back when the name was the last one stored; after a
    // sort it may lie anywhere and its units stay unused.
    std::u16string& block = m_blocks[start >> kOffsetBits];
    const size_t offset = start & kMaxOffset;
    if (&block == &m_blocks.back() && offset + LengthUnits(name.size()) + name.size() == block.size())
        block.resize(offset);
}
