#include "engine/Utf8PartBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "a中😀b" twice: characters of one, three and four bytes; the four-byte
// one is two units, and a cut within it falls after it.
const std::string kText = "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b" "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";

// The text's stretches as a reading handed them: bytes and units each.
Utf8PartBounds Bounds(const std::vector<std::pair<size_t, uint64_t>>& stretches)
{
    Utf8PartBounds bounds;
    for (const auto& [bytes, units] : stretches)
        bounds.Add(bytes, units);
    return bounds;
}

}

TEST(Utf8PartBounds, ACutFallsAtTheFirstCharacterAtOrAfterItsUnits)
{
    // Read back at most `piece` bytes at a time, so that pieces end inside characters.
    for (size_t piece : { size_t { 1 }, size_t { 2 }, size_t { 5 }, size_t { 64 } }) {
        const Utf8PartBounds::Read read = [piece](uint64_t offset, std::span<uint8_t> into) -> std::optional<size_t> {
            const size_t size = std::min({ piece, into.size(), kText.size() - std::min<size_t>(offset, kText.size()) });
            std::memcpy(into.data(), kText.data() + offset, size);
            return size;
        };
        // One stretch, and the stretches a reading cut at characters gave.
        for (const Utf8PartBounds& bounds : { Bounds({ { 18, 10 } }), Bounds({ { 4, 2 }, { 5, 3 }, { 1, 1 }, { 8, 4 } }) }) {
            ASSERT_EQ(bounds.Units(), 10u);
            ASSERT_EQ(bounds.Bytes(), 18u);
            const std::pair<uint64_t, uint64_t> cuts[] = { { 0, 0 }, { 1, 1 }, { 2, 4 }, { 3, 8 }, { 4, 8 }, { 5, 9 },
                { 6, 10 }, { 7, 13 }, { 8, 17 }, { 9, 17 }, { 10, 18 }, { 99, 18 } };
            for (const auto& [units, byte] : cuts)
                EXPECT_EQ(bounds.ByteAt(units, read), std::optional<uint64_t>(byte)) << units << " units, pieces of " << piece;
        }
    }
}

TEST(Utf8PartBounds, ATextThatCannotBeReadAgainGivesNoCut)
{
    const Utf8PartBounds bounds = Bounds({ { 18, 10 } });
    const Utf8PartBounds::Read failing = [](uint64_t, std::span<uint8_t>) -> std::optional<size_t> { return std::nullopt; };
    // Cut short since its first reading: it ends after its first character,
    // and a cut point past that would fall in a text that is gone.
    const Utf8PartBounds::Read shortened = [](uint64_t offset, std::span<uint8_t> into) -> std::optional<size_t> {
        const size_t size = std::min<size_t>(into.size(), 1 - std::min<size_t>(offset, 1));
        std::memcpy(into.data(), kText.data() + offset, size);
        return size;
    };
    for (const Utf8PartBounds::Read& read : { failing, shortened }) {
        EXPECT_EQ(bounds.ByteAt(3, read), std::nullopt);
        // The ends need no reading.
        EXPECT_EQ(bounds.ByteAt(0, read), std::optional<uint64_t>(0));
        EXPECT_EQ(bounds.ByteAt(10, read), std::optional<uint64_t>(18));
    }
}
