/*
 * Implements a growable byte buffer over a vector, with reading, slicing, searching, splicing, and
 * loading from and saving to files. Every growth goes through Reserve, which grows capacity by at
 * least half and rounds it up to the growth step. Positions and counts arrive as signed int32 and
 * are clamped to the buffer: a negative count means zero, and reads outside the buffer give 0
 * instead of failing. Insert and Remove are Replace with nothing removed or nothing put in.
 */
#include "platform/CByteBuffer.h"

#include "platform/CWString.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

// A count of zero or less takes nothing, and a larger one is cut to what is available: 10 against
// a limit of 4 gives 4.
size_t ClampCount(int32_t count, size_t limit)
{
    return count <= 0 ? 0 : std::min(static_cast<size_t>(count), limit);
}

}

CByteBuffer CByteBuffer::FromTextChars(std::u16string_view text)
{
    CByteBuffer buffer;
    buffer.AppendWideChars(text);
    return buffer;
}

CByteBuffer CByteBuffer::FromFile(const CWString& path)
{
    CByteBuffer buffer;
    buffer.ReadFromFile(path);
    return buffer;
}

uint8_t CByteBuffer::ByteAt(int32_t index) const
{
    if (index < 0 || index >= Size())
        return 0;
    return m_bytes[static_cast<size_t>(index)];
}

int32_t CByteBuffer::ReadInt(int32_t offset) const
{
    // The offset is non-negative here, so adding 4 in size_t cannot wrap. With 6 bytes, offset 2
    // is the last that fits, and offset 3 gives 0.
    if (offset < 0 || static_cast<size_t>(offset) + 4 > m_bytes.size())
        return 0;
    const uint8_t* b = m_bytes.data() + offset;
    // The bytes are assembled little-endian one by one, so the host's byte order and alignment do
    // not matter.
    return static_cast<int32_t>(b[0] | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

void CByteBuffer::Reserve(size_t needed)
{
    // With the default step of 64, a capacity of 100 that needs 101 wants max(101, 150) = 150,
    // which rounds up to 192. A buffer at capacity 0 that needs 1 gets 64, so every capacity set
    // here is a multiple of the step.
    if (needed <= m_bytes.capacity())
        return;
    size_t wanted = std::max(needed, m_bytes.capacity() + m_bytes.capacity() / 2);
    m_bytes.reserve((wanted + m_growthStep - 1) / m_growthStep * m_growthStep);
}

CByteBuffer& CByteBuffer::Append(std::span<const uint8_t> bytes)
{
    return Append(bytes.data(), bytes.size());
}

CByteBuffer& CByteBuffer::Append(const void* data, size_t size)
{
    if (size == 0)
        return *this;
    Reserve(m_bytes.size() + size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return *this;
}

CByteBuffer& CByteBuffer::AppendByte(uint8_t byte)
{
    Reserve(m_bytes.size() + 1);
    m_bytes.push_back(byte);
    return *this;
}

CByteBuffer& CByteBuffer::AppendWideChars(std::u16string_view text)
{
    // Resizes once and writes each UTF-16 unit in place, low byte first, so u"A" appends 0x41
    // 0x00.
    size_t at = m_bytes.size();
    Reserve(at + text.size() * 2);
    m_bytes.resize(at + text.size() * 2);
    uint8_t* out = m_bytes.data() + at;
    for (char16_t unit : text) {
        *out++ = static_cast<uint8_t>(unit & 0xFF);
        *out++ = static_cast<uint8_t>(unit >> 8);
    }
    return *this;
}

void CByteBuffer::Resize(int32_t size)
{
    // A negative size empties the buffer, and bytes added by growing are zero.
    size_t wanted = size > 0 ? static_cast<size_t>(size) : 0;
    Reserve(wanted);
    m_bytes.resize(wanted);
}

CByteBuffer CByteBuffer::Left(int32_t count) const
{
    return CByteBuffer(std::span(m_bytes).first(ClampCount(count, m_bytes.size())));
}

CByteBuffer CByteBuffer::Right(int32_t count) const
{
    return CByteBuffer(std::span(m_bytes).last(ClampCount(count, m_bytes.size())));
}

CByteBuffer CByteBuffer::Mid(int32_t start, int32_t count) const
{
    // The start is clamped first, then the count against what is left after it. On 6 bytes, Mid(4,
    // 10) gives the last 2 bytes and Mid(-3, 2) gives the first 2.
    size_t from = ClampCount(start, m_bytes.size());
    return CByteBuffer(std::span(m_bytes).subspan(from, ClampCount(count, m_bytes.size() - from)));
}

int32_t CByteBuffer::Find(std::span<const uint8_t> needle, int32_t start) const
{
    // A start equal to the size is allowed, and an empty needle is found there; a start past the
    // size gives -1.
    if (start < 0 || static_cast<size_t>(start) > m_bytes.size())
        return -1;
    if (needle.empty())
        return start;
    auto begin = m_bytes.begin() + start;
    auto it = std::search(begin, m_bytes.end(), std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return it == m_bytes.end() ? -1 : static_cast<int32_t>(it - m_bytes.begin());
}

int32_t CByteBuffer::FindLast(std::span<const uint8_t> needle, int32_t start) const
{
    if (needle.size() > m_bytes.size())
        return -1;
    // last is the latest position a match may start at, and searching only up to last + needle
    // size keeps every match at or before it. With 10 bytes, a 3-byte needle and start 4, only
    // bytes 0 to 6 are searched. An empty needle is reported at last, since find_end yields the
    // end for it.
    size_t last = m_bytes.size() - needle.size();
    if (start >= 0)
        last = std::min(last, static_cast<size_t>(start));
    auto end = m_bytes.begin() + static_cast<std::ptrdiff_t>(last + needle.size());
    auto it = std::find_end(m_bytes.begin(), end, needle.begin(), needle.end());
    if (it == end)
        return needle.empty() ? static_cast<int32_t>(last) : -1;
    return static_cast<int32_t>(it - m_bytes.begin());
}

bool CByteBuffer::Insert(int32_t position, std::span<const uint8_t> bytes)
{
    return Replace(position, 0, bytes);
}

bool CByteBuffer::Replace(int32_t position, int32_t length, std::span<const uint8_t> bytes)
{
    // A position equal to the size appends. The removal is cut at the end of the buffer, and a
    // length of zero or less removes nothing.
    if (position < 0 || static_cast<size_t>(position) > m_bytes.size())
        return false;
    size_t from = static_cast<size_t>(position);
    size_t removed = ClampCount(length, m_bytes.size() - from);
    // A replacement taken from this very buffer would move under our feet.
    bool aliased = !bytes.empty() && bytes.data() >= m_bytes.data() && bytes.data() < m_bytes.data() + m_bytes.size();
    std::vector<uint8_t> copy;
    if (aliased) {
        copy.assign(bytes.begin(), bytes.end());
        bytes = copy;
    }
    // Capacity is prepared for the final size before erasing, so the insert that follows needs no
    // growth of its own.
    Reserve(m_bytes.size() - removed + bytes.size());
    m_bytes.erase(m_bytes.begin() + from, m_bytes.begin() + from + removed);
    m_bytes.insert(m_bytes.begin() + from, bytes.begin(), bytes.end());
    return true;
}

bool CByteBuffer::Remove(int32_t position, int32_t length)
{
    return Replace(position, length, {});
}

bool CByteBuffer::ReadFromFile(const CWString& path)
{
    // The old bytes are dropped before reading, whatever the read gives.
    m_bytes.clear();
    return ReadWholeFile(path, m_bytes);
}

bool CByteBuffer::WriteToFile(const CWString& path) const
{
    // The stream is closed before its state is checked, so an error while flushing the last bytes
    // also returns false.
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    out.close();
    return !out.fail();
}
