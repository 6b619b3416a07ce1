/*
 * Builds a typed map's dump: the entry count, then one empty key-value line per entry.
 */
#include "text/TypedMaps.h"

CWString DumpTypedMap(int32_t entryCount)
{
    CWString dump = u"哈希表成员数: " + CWString::FromInt(entryCount) + u"\r\n";
    for (int32_t i = 0; i < entryCount; ++i)
        dump += u"关键字: ; 对应值: \r\n";
    return dump;
}
