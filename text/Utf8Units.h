#pragma once

#include <cstdint>
#include <span>

// The UTF-16 code units that clean UTF-8 decodes to: one per lead or ASCII
// byte, two for the lead of a four-byte sequence. Counted sixteen bytes at
// a time (thirty-two where the processor can), since splitting by size
// counts every byte of a file this way.
uint64_t Utf16UnitsOfUtf8(std::span<const uint8_t> bytes);
