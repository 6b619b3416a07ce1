#include "platform/SharedLibrary.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>

std::shared_ptr<void> LoadSharedLibrary(const CWString& path)
{
    void* module = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    return std::shared_ptr<void>(module, [](void* handle) { ::dlclose(handle); });
}

void* FindLibraryFunction(const std::shared_ptr<void>& library, const CWString& name)
{
    // Without a library, dlsym would search the whole process: find nothing.
    return library ? ::dlsym(library.get(), name.ToUtf8().c_str()) : nullptr;
}
