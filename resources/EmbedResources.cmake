# Writes OUTPUT, a C++ source holding the bytes of every resource file and the
# table that EmbeddedResources() returns. ENTRIES: "id:type:path" joined by "|".
string(REPLACE "|" ";" entries "${ENTRIES}")

set(arrays "")
set(rows "")
set(index 0)
foreach(entry ${entries})
  string(REGEX MATCH "^([0-9]+):([0-9]+):(.*)$" parsed "${entry}")
  set(id ${CMAKE_MATCH_1})
  set(type ${CMAKE_MATCH_2})
  file(READ "${CMAKE_MATCH_3}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  string(APPEND arrays "const uint8_t kResource${index}[] = {\n${bytes}\n};\n\n")
  string(APPEND rows "    { ${id}, ${type}, kResource${index}, ${size} },\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.new" "// Generated from resources/CMakeLists.txt; do not edit.
#include \"resources/EmbeddedResources.h\"

namespace {

${arrays}const EmbeddedResource kTable[] = {
${rows}};

}

std::span<const EmbeddedResource> EmbeddedResources()
{
    return kTable;
}
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
