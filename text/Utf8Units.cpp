#include "text/Utf8Units.h"

#include <algorithm>
#include <cstring>

namespace {

using ByteVector = uint8_t __attribute__((vector_size(16)));
using SignedVector = int8_t __attribute__((vector_size(16)));

// A lane counts at most two per block, so byte lanes hold this many blocks.
constexpr size_t kBlocksPerSum = 127;

uint64_t UnitsOfByte(uint8_t byte)
{
    return static_cast<uint64_t>((byte & 0xC0) != 0x80) + static_cast<uint64_t>(byte >= 0xF0);
}

// Continuation bytes are the signed bytes below -64; comparisons give -1 per lane set.
ByteVector BlockUnits(const uint8_t* at)
{
    SignedVector bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    const SignedVector starts = bytes > SignedVector {} - 65;
    const SignedVector fourByteLeads = (bytes > SignedVector {} - 17) & (bytes < SignedVector {});
    return reinterpret_cast<const ByteVector&>(starts) + reinterpret_cast<const ByteVector&>(fourByteLeads);
}

uint64_t LaneSum(ByteVector counts)
{
    uint64_t sum = 0;
    for (size_t lane = 0; lane < sizeof counts; ++lane)
        sum += counts[lane];
    return sum;
}

}

uint64_t Utf16UnitsOfUtf8(std::span<const uint8_t> bytes)
{
    constexpr size_t kBlock = sizeof(ByteVector);
    uint64_t units = 0;
    const uint8_t* at = bytes.data();
    for (size_t blocks = bytes.size() / kBlock; blocks > 0;) {
        const size_t count = std::min(blocks, kBlocksPerSum);
        ByteVector lanes {};
        for (const uint8_t* end = at + count * kBlock; at < end; at += kBlock)
            lanes -= BlockUnits(at);
        units += LaneSum(lanes);
        blocks -= count;
    }
    for (const uint8_t* end = bytes.data() + bytes.size(); at < end; ++at)
        units += UnitsOfByte(*at);
    return units;
}
