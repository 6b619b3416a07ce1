#pragma once

#include <cstddef>
#include <cstdint>

// h = byte count; h = h * 5 + each complete little-endian 32-bit word, then
// h = h * 5 + each remaining byte (mod 2^32); the result keeps the low 31 bits.
int32_t HashBytes(const uint8_t* data, size_t size);
