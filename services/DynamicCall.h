#pragma once

#include "platform/BaseObject.h"
#include "platform/FrameFields.h"

#include <cstdint>
#include <memory>

// A library loaded by name and a function resolved in it. Copies share the
// library, which is unloaded when its last holder is gone, so a copied
// function address stays callable. Addresses are process-local: they are
// compared and copied, but never written to or read from a stream.
struct DynamicEntry {
    std::shared_ptr<void> module;
    void* function = nullptr;
};

template <>
struct FrameField<DynamicEntry> {
    static bool Equal(const DynamicEntry& a, const DynamicEntry& b) { return a.module == b.module && a.function == b.function; }
    static void Copy(DynamicEntry& to, const DynamicEntry& from) { to = from; }
    static void Save(CObjectStream&, const DynamicEntry&) { }
    static void Load(CObjectStream&, DynamicEntry&) { }
};

// Calls a function of a library loaded at run time with up to five
// pointer-sized arguments. A library or function that cannot be found leaves
// nothing to call, and calls then give 0.
class rg_class_DongTaiDiaoYongDLL : public Object<rg_class_DongTaiDiaoYongDLL> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_API::rg_class_DongTaiDiaoYongDLL";

    // Loads the library unless one is loaded already, which then stays.
    void Load(const CWString& libraryName);
    // Resolves the function in the loaded library (none without one) and
    // sets the call to three arguments.
    void ResolveFunction(const CWString& functionName);
    // How many arguments Call passes: 0 to 5; any other count
    // makes Call give 0 without calling.
    void SetCallKind(int32_t argumentCount) { m_callKind = argumentCount; }
    // The function's result; 0 when there is nothing to call.
    intptr_t Call(intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0) const;

    bool IsLoaded() const { return m_entry.module != nullptr; }
    const CWString& LibraryName() const { return m_libraryName; }

    FRAME_FIELDS(m_entry, m_libraryName, m_functionName, m_callKind)

private:
    DynamicEntry m_entry;
    CWString m_libraryName;
    CWString m_functionName;
    int32_t m_callKind = 0;
};
