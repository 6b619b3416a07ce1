#include "engine/Utf8PartBounds.h"

#include "engine/TextCutters.h"
#include "platform/UninitializedVector.h"

#include <algorithm>

void Utf8PartBounds::Add(size_t bytes, uint64_t units)
{
    if (bytes == 0)
        return;
    m_starts.push_back({ m_bytes, m_units });
    m_bytes += bytes;
    m_units += units;
}

std::optional<uint64_t> Utf8PartBounds::ByteAt(uint64_t units, const Read& read) const
{
    if (units == 0)
        return 0;
    if (units >= m_units)
        return m_bytes;
    // The last stretch that begins before the cut holds it.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), units - 1,
        [](uint64_t wanted, const Start& start) { return wanted < start.units; });
    const Start& start = *(after - 1);
    uint64_t at = start.bytes;
    uint64_t left = units - start.units;
    UninitializedBytes buffer(size_t { 64 } << 10);
    while (at < m_bytes) {
        const std::optional<size_t> got = read(at, buffer);
        // A text that ends before the length its reading found was cut short
        // since: a cut point found there would fall in a text that is gone.
        if (!got || *got == 0)
            return std::nullopt;
        // A piece read may end inside a character: its lead was counted, and
        // the next piece's first lead is where a cut then falls.
        const auto [taken, counted] = Utf8Text::Advance(std::span<const uint8_t>(buffer.data(), *got), left);
        if (taken < *got)
            return at + taken;
        left -= std::min(counted, left);
        at += *got;
    }
    return m_bytes;
}
