#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where the parts of a clean UTF-8 text cut by UTF-16 units fall in its
// bytes, found from the stretches of its first reading: each stretch's
// bytes and units are kept, so that a cut point is found by reading only
// the stretch that holds it, and the parts can be copied as they lie.
class Utf8PartBounds {
public:
    // Reads the text's bytes from an offset on into a buffer: how many came
    // (none at the end of the text), or nothing when reading failed.
    using Read = std::function<std::optional<size_t>(uint64_t offset, std::span<uint8_t> into)>;

    // The next stretch of the text, in order.
    void Add(size_t bytes, uint64_t units);
    uint64_t Units() const { return m_units; }
    uint64_t Bytes() const { return m_bytes; }

    // The byte where a cut after `units` units falls: the first character
    // that starts at or after them (a character of two units is not parted),
    // or the end of the text. Nothing when the text could not be read there,
    // also when it ended there before the length its stretches add up to.
    [[nodiscard]] std::optional<uint64_t> ByteAt(uint64_t units, const Read& read) const;

private:
    // Where a stretch begins.
    struct Start {
        uint64_t bytes;
        uint64_t units;
    };
    std::vector<Start> m_starts;
    uint64_t m_bytes = 0;
    uint64_t m_units = 0;
};
