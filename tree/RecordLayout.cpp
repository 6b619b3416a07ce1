/*
 * Writes one record's bytes in the layout described in the header and computes the next values of
 * its expand and check bytes.
 */
#include "tree/RecordLayout.h"

#include <cstring>

namespace TreeRecord {

namespace {

void AppendInt(std::vector<uint8_t>& out, int32_t value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

}

void AppendRecord(std::vector<uint8_t>& out, std::u16string_view text, int32_t level, const Fields& fields, bool compact)
{
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    out.insert(out.end(), kMarker, kMarker + kMarkerLength);
    AppendInt(out, level);
    AppendInt(out, fields.image);
    AppendInt(out, fields.selectedImage);
    AppendInt(out, fields.data);
    out.push_back(fields.expand);
    out.push_back(fields.check);
    if (!compact) {
        // Full records get -1 for text colour and back colour.
        AppendInt(out, -1);
        AppendInt(out, -1);
    }
}

uint8_t ToggledExpand(uint8_t expand)
{
    return expand <= 3 ? static_cast<uint8_t>(expand ^ kExpandedBit) : expand;
}

uint8_t ExpandWritten(uint8_t old, bool expanded)
{
    // Only the bold bit survives: old 3 with expanded false gives 1.
    return static_cast<uint8_t>((expanded ? kExpandedBit : 0) | (IsBold(old) ? kBoldBit : 0));
}

uint8_t NextCheckState(uint8_t check, int32_t checkMode)
{
    if (check == 3)
        return check;
    uint8_t highest = checkMode == 2 ? 1 : 2;
    // Mode 2 cycles 0, 1, 0; other modes 0, 1, 2, 0; a byte above the highest, such as 2 in mode
    // 2, returns to 0.
    return check + 1 <= highest ? static_cast<uint8_t>(check + 1) : 0;
}

}
