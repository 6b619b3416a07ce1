#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One file of resources/, as the build embedded it.
struct EmbeddedResource {
    int32_t id;
    int32_t type;
    const uint8_t* data;
    size_t size;
};

// Every embedded resource. Defined by the
// source that the build generates from resources/CMakeLists.txt.
std::span<const EmbeddedResource> EmbeddedResources();
