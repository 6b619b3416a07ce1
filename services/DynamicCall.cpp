/*
 * Loads a shared library, looks up one function in it, and calls that function with up to five
 * integer arguments. Call reads m_callKind to choose how many arguments to pass. It returns 0 when
 * no function was found or the kind is outside 0 to 5.
 */
#include "services/DynamicCall.h"

#include "platform/SharedLibrary.h"

namespace {

constexpr int32_t kResolvedCallKind = 3;

template <class... Args>
intptr_t CallWith(void* function, Args... args)
{
    // Casts the function to one taking exactly these integer arguments and returning an integer.
    return reinterpret_cast<intptr_t (*)(Args...)>(function)(args...);
}

}

void rg_class_DongTaiDiaoYongDLL::Load(const CWString& libraryName)
{
    // A second Load keeps the first library and its name.
    if (IsLoaded())
        return;
    m_libraryName = libraryName;
    m_entry.module = LoadSharedLibrary(libraryName);
}

void rg_class_DongTaiDiaoYongDLL::ResolveFunction(const CWString& functionName)
{
    m_entry.function = FindLibraryFunction(m_entry.module, functionName);
    // After resolving, Call always passes a1, a2 and a3.
    m_callKind = kResolvedCallKind;
}

intptr_t rg_class_DongTaiDiaoYongDLL::Call(intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5) const
{
    void* function = m_entry.function;
    if (!function)
        return 0;
    switch (m_callKind) {
    case 0:
        return CallWith(function);
    case 1:
        return CallWith(function, a1);
    case 2:
        return CallWith(function, a1, a2);
    case 3:
        return CallWith(function, a1, a2, a3);
    case 4:
        return CallWith(function, a1, a2, a3, a4);
    case 5:
        return CallWith(function, a1, a2, a3, a4, a5);
    default:
        return 0;
    }
}
