# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
add_library(lumaset_options INTERFACE)
target_compile_options(lumaset_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(lumaset_options INTERFACE ${PROJECT_SOURCE_DIR})

set(LUMASET_SANITIZE "" CACHE STRING "Sanitizers to build with (e.g. address,undefined)")
if(LUMASET_SANITIZE)
  add_compile_options(-fsanitize=${LUMASET_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${LUMASET_SANITIZE})
endif()

# One static library per source folder, all sharing the project options.
function(lumaset_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC lumaset_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
