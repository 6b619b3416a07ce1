#pragma once

#include "platform/CWString.h"

#include <cstdint>

// The Windows code pages the general charset converter knows, one row per
// line after a leading line break: "code,charset,description" + CR LF. The
// charset column is the name as the converter takes it; the description is
// for people only.
extern const CWString CodePageTable;

// The charset of the row for the code page, as stored (for example "gbk" for
// 936); empty when no row has that code.
CWString CharsetNameForCodePage(int32_t codePage);

// The code page of the row whose charset is the name, ignoring ASCII case;
// 0 when no row has it.
int32_t CodePageForCharsetName(const CWString& charset);
