#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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

// The number at `bytes + at`; `at` moves past it. Only for bytes this
// process wrote and still holds: nothing here stops at their end.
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

// The number at `at` in bytes read back from a disk, which may have changed
// since they were written: false, and `at` where it was, unless it ends
// within them and fits in 64 bits (ten bytes, the tenth holding the top bit
// only). A flag, not an optional, keeps loops over many numbers tight.
[[nodiscard]] inline bool ReadVarIntWithin(std::span<const unsigned char> bytes, size_t& at, uint64_t& value)
{
    constexpr uint32_t kLastShift = 63;
    uint64_t read = 0;
    uint32_t shift = 0;
    for (size_t next = at; next < bytes.size() && shift <= kLastShift; ++next, shift += 7) {
        const unsigned char byte = bytes[next];
        const uint64_t bits = byte & 0x7Fu;
        if (shift == kLastShift && bits > 1)
            return false;
        read |= bits << shift;
        if (byte < 0x80) {
            at = next + 1;
            value = read;
            return true;
        }
    }
    return false;
}
