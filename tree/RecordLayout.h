#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The byte layout of one node record: the label's UTF-16LE code units, the
// marker 01 02 03 04, then the header (little-endian int32 unless noted):
// level, image, selected image, item data, expand byte, check byte and, in
// full records only, text colour and back colour. The layout is kept byte for
// byte because owners read records by position; finding a record never
// searches for the marker, since a label may hold those bytes.
namespace TreeRecord {

inline constexpr uint8_t kMarker[4] = { 0x01, 0x02, 0x03, 0x04 };
inline constexpr int32_t kMarkerLength = 4;
inline constexpr int32_t kFullHeaderSize = 26;
inline constexpr int32_t kCompactHeaderSize = 18;

// Field positions counted from the marker.
inline constexpr int32_t kLevelField = 4;
inline constexpr int32_t kImageField = 8;
inline constexpr int32_t kSelectedImageField = 12;
inline constexpr int32_t kDataField = 16;
inline constexpr int32_t kExpandField = 20;
inline constexpr int32_t kCheckField = 21;
inline constexpr int32_t kTextColourField = 22;
inline constexpr int32_t kBackColourField = 26;

// Expand byte: value 2 means expanded, value 1 a bold label.
inline constexpr uint8_t kExpandedBit = 2;
inline constexpr uint8_t kBoldBit = 1;

// The fields of a record besides its text and level.
struct Fields {
    int32_t image = -1;
    int32_t selectedImage = -1;
    int32_t data = 0;
    uint8_t expand = 0;
    uint8_t check = 0;
};

inline int32_t HeaderSize(bool compact) { return compact ? kCompactHeaderSize : kFullHeaderSize; }

// Appends one whole record; its length is 2 x text length + marker + header.
void AppendRecord(std::vector<uint8_t>& out, std::u16string_view text, int32_t level, const Fields& fields, bool compact);

// Any byte of 2 or more counts as expanded.
inline bool IsExpanded(uint8_t expand) { return expand >= kExpandedBit; }
inline bool IsBold(uint8_t expand) { return expand == 1 || expand == 3; }

// 0 <-> 2 and 1 <-> 3; any other byte stays.
uint8_t ToggledExpand(uint8_t expand);
// 2 or 0, plus the bold bit when the old byte was 1 or 3.
uint8_t ExpandWritten(uint8_t old, bool expanded);
// The next check state of a cycle: 3 never moves; the highest state is 1 in
// two-state mode (check mode 2), else 2; past it the cycle returns to 0.
uint8_t NextCheckState(uint8_t check, int32_t checkMode);

}
