#pragma once

#include "platform/CByteBuffer.h"

#include <cstdint>

// Resource types, with the numbers of the Windows resource compiler.
inline constexpr int32_t kResourceTypeRcData = 10;

// The program's own resources, embedded at build time and looked up by
// numeric id and type. Copies the bytes into `out` and returns 1; when there
// is no such resource, leaves `out` empty and returns 0.
int32_t LoadResourceData(int32_t id, CByteBuffer& out, int32_t type = kResourceTypeRcData);
