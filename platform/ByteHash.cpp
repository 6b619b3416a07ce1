/*
 * Hashes bytes to a non-negative value; words are built from single bytes, so alignment and the
 * machine's byte order never change the result.
 */
#include "platform/ByteHash.h"

int32_t HashBytes(const uint8_t* data, size_t size)
{
    uint32_t h = static_cast<uint32_t>(size);
    size_t words = size / 4;
    for (size_t i = 0; i < words; ++i) {
        const uint8_t* w = data + i * 4;
        h = h * 5 + (w[0] | (uint32_t(w[1]) << 8) | (uint32_t(w[2]) << 16) | (uint32_t(w[3]) << 24));
    }
    for (size_t i = words * 4; i < size; ++i)
        h = h * 5 + data[i];
    return static_cast<int32_t>(h & 0x7FFFFFFFu);
}
