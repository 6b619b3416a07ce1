# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
add_library(lumaset_options INTERFACE)
target_compile_options(lumaset_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(lumaset_options INTERFACE ${PROJECT_SOURCE_DIR})

set(LUMASET_SANITIZE "" CACHE STRING "Sanitizers to build with (e.g. address,undefined)")
if(LUMASET_SANITIZE)
  add_compile_options(-fsanitize=${LUMASET_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${LUMASET_SANITIZE})
endif()

# One static library per source folder, made of every .cpp in that folder, so
# that adding a class is adding its file pair.
function(lumaset_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC lumaset_options ${ARG_DEPS})
  else()
    # A folder whose code has not arrived yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE lumaset_options ${ARG_DEPS})
  endif()
endfunction()
