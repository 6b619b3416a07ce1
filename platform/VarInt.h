#pragma once

#include <cstddef>
#include <cstdint>

// Numbers of any size in few bytes, as listings store them: seven bits a
// byte, lowest first, every byte but the last with its high bit set.

inline size_t VarIntSize(uint64_t value)
{
    size_t bytes = 1;
    for (; value >= 0x80; value >>= 7)
        ++bytes;
    return bytes;
}

// Appends the number to a container of bytes (char or unsigned char).
template <class Bytes>
void AppendVarInt(Bytes& out, uint64_t value)
{
    using Byte = typename Bytes::value_type;
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<Byte>(0x80 | (value & 0x7F)));
    out.push_back(static_cast<Byte>(value));
}

// The number at `bytes + at`; `at` moves past it.
inline uint64_t ReadVarInt(const unsigned char* bytes, size_t& at)
{
    uint64_t value = 0;
    for (uint32_t shift = 0;; shift += 7) {
        const unsigned char byte = bytes[at++];
        value |= uint64_t { byte & 0x7Fu } << shift;
        if (byte < 0x80)
            return value;
    }
}
