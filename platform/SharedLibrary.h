#pragma once

#include "platform/CWString.h"

#include <memory>

// A library loaded at run time, unloaded when its last holder lets go; null
// when it cannot be loaded.
std::shared_ptr<void> LoadSharedLibrary(const CWString& path);
// The address of a function of a loaded library; null when it has none of
// that name or no library is given.
void* FindLibraryFunction(const std::shared_ptr<void>& library, const CWString& name);
