#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The UTF-16 code units that clean UTF-8 decodes to: one per lead or ASCII
// byte, two for the lead of a four-byte sequence. Counted sixteen bytes at
// a time (thirty-two where the processor can), since splitting by size
// counts every byte of a file this way.
uint64_t Utf16UnitsOfUtf8(std::span<const uint8_t> bytes);

// A stretch of clean UTF-8 and, where the check that found it clean counted
// them on the way, its UTF-16 code units, so that a cut by length need not
// count them again.
struct Utf8Stretch : std::span<const uint8_t> {
    std::optional<uint64_t> units;
};
