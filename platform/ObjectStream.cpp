/*
 * Copies bytes in and out of the stream, and turns a bad count or too deep a nesting into
 * kShortRead, the same error a short read sets.
 */
#include "platform/ObjectStream.h"

void CObjectStream::WriteBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

bool CObjectStream::ReadBytes(void* out, size_t size)
{
    // Once an error is set, every later read fails even when bytes remain.
    if (m_error != 0 || size > Remaining()) {
        m_error = kShortRead;
        if (size > 0)
            std::memset(out, 0, size);
        return false;
    }
    if (size > 0)
        std::memcpy(out, m_bytes.data() + m_position, size);
    m_position += size;
    return true;
}

bool CObjectStream::ReadCount(int32_t& count, size_t minElementSize)
{
    if (!ReadScalar(count))
        return false;
    // Dividing Remaining keeps the check from overflowing a multiplied count.
    if (count < 0 || (minElementSize > 0 && static_cast<size_t>(count) > Remaining() / minElementSize)) {
        m_error = kShortRead;
        count = 0;
        return false;
    }
    return true;
}

bool CObjectStream::EnterNested()
{
    if (m_nesting >= kMaxNesting) {
        m_error = kShortRead;
        return false;
    }
    ++m_nesting;
    return true;
}
