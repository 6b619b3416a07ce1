/*
 * Append gathers text in m_tail until it reaches the bound, and Spill then writes it to the end of
 * the scratch file, counting the spilled units. ForEachPiece reads the file back from its start in
 * bounded reads and then hands over the tail. Fail records an error and drops the tail. After
 * that, Append ignores input and reading returns false until Clear or Restart.
 */
#include "engine/SpooledText.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

namespace {

std::span<const uint8_t> BytesOf(std::u16string_view text)
{
    // The size is in bytes, two per code unit.
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t) };
}

}

void SpooledText::Restart(const CWString& folder)
{
    Clear();
    m_folder = folder;
}

void SpooledText::Clear()
{
    // The scratch file goes as it is closed.
    m_scratch.Close();
    m_spilledUnits = 0;
    m_tail.clear();
    // The room of one unusually long piece is not kept.
    if (m_tail.capacity() > 2 * m_memoryUnits)
        std::u16string().swap(m_tail);
    m_error = 0;
}

void SpooledText::Append(std::u16string_view text)
{
    // After a failed write the text is incomplete anyway; holding more would only grow.
    if (m_error != 0)
        return;
    m_tail.append(text);
    if (m_tail.size() >= m_memoryUnits)
        Spill();
}

void SpooledText::Spill()
{
    if (!m_scratch.IsOpen() && !m_scratch.OpenScratch(m_folder)) {
        Fail();
        return;
    }
    // The position is set from the spilled count on every spill, because ForEachPiece moves it to
    // read back.
    if (!m_scratch.SeekTo(static_cast<int64_t>(m_spilledUnits * sizeof(char16_t))) || !m_scratch.Write(BytesOf(m_tail))) {
        Fail();
        return;
    }
    m_spilledUnits += m_tail.size();
    m_tail.clear();
}

void SpooledText::Fail()
{
    const int32_t error = LastSystemError();
    // EIO stands in when the platform reports no error.
    m_error = error != 0 ? error : EIO;
    m_tail.clear();
}

bool SpooledText::ForEachPiece(const std::function<void(std::u16string_view)>& take)
{
    if (m_error != 0)
        return false;
    // A high surrogate at the end of a piece waits for its partner.
    std::u16string piece;
    // A bound of zero still reads two units at a time, so the loop advances.
    const uint64_t unitsPerRead = std::max<uint64_t>(m_memoryUnits, 2);
    if (m_spilledUnits > 0 && !m_scratch.SeekTo(0))
        return false;
    for (uint64_t done = 0; done < m_spilledUnits;) {
        const uint64_t units = std::min(unitsPerRead, m_spilledUnits - done);
        CByteBuffer bytes = m_scratch.Read(static_cast<int64_t>(units * sizeof(char16_t)));
        if (static_cast<uint64_t>(bytes.Size()) != units * sizeof(char16_t))
            return false;
        const size_t carried = piece.size();
        piece.resize(carried + units);
        std::memcpy(piece.data() + carried, bytes.Data(), units * sizeof(char16_t));
        done += units;
        // If a piece ends with a high surrogate, it is sent without it, and that unit starts the
        // next piece.
        const bool carry = IsHighSurrogate(piece.back());
        take(std::u16string_view(piece).substr(0, piece.size() - (carry ? 1 : 0)));
        piece.erase(0, piece.size() - (carry ? 1 : 0));
    }
    piece += m_tail;
    if (!piece.empty())
        take(piece);
    return true;
}

bool SpooledText::ForEachItem(char16_t separator, const std::function<void(const CWString&)>& take)
{
    std::u16string item;
    return ForEachPiece([&](std::u16string_view piece) {
        // An item cut between pieces is gathered in item. Text after the last separator is never
        // handed over.
        for (size_t end = piece.find(separator); end != std::u16string_view::npos; end = piece.find(separator)) {
            item.append(piece.substr(0, end));
            take(CWString(item));
            item.clear();
            piece.remove_prefix(end + 1);
        }
        item.append(piece);
    });
}
