#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"
#include "services/FileFunctions.h"

#include <cstdint>

// Character array: UTF-16 code units as a value array.
class rg_ZiFuShuZuLei : public ValueArray<rg_ZiFuShuZuLei, char16_t> {
public:
    static constexpr std::string_view kClassName = "rg_ZiFuShuZuLei";
    using ValueArray::ValueArray;
};

namespace rg_TavenorJSON_package {

// A node of the JSON document: two texts, two integers, its children and an
// opaque 64-bit value that nothing dereferences. Value class only.
class rg_TavenorJSONJieDian : public Object<rg_TavenorJSONJieDian> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorJSON_package::rg_TavenorJSONJieDian";

    int32_t FirstInteger = 0;
    CWString FirstText;
    CWString SecondText;
    // Owns clones of rg_TavenorJSONJieDian.
    CObjectArray Children;
    int32_t SecondInteger = 0;
    int64_t OpaqueValue = 0;

    FRAME_FIELDS(FirstInteger, FirstText, SecondText, Children, SecondInteger, OpaqueValue)
};

// The JSON document the tree box carries with it. Copies share the file
// holder, so they see the same open file.
class rg_TavenorJSONLei : public Object<rg_TavenorJSONLei> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorJSON_package::rg_TavenorJSONLei";

    rg_ZiFuShuZuLei Characters;
    CWString FirstText;
    rg_TavenorJSONJieDian Root;
    rg_TavenorWenJianDouXieLei File;
    int64_t FirstWide = 0;
    int32_t FirstInteger = 0;
    CByteBuffer FirstBuffer;
    int32_t SecondInteger = 10240;
    int32_t ThirdInteger = 0;
    CByteBuffer SecondBuffer;
    int64_t SecondWide = 0;
    CWString SecondText;
    int32_t FourthInteger = 0;

    FRAME_FIELDS(Characters, FirstText, Root, File, FirstWide, FirstInteger, FirstBuffer, SecondInteger,
        ThirdInteger, SecondBuffer, SecondWide, SecondText, FourthInteger)
};

}
