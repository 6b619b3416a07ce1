#pragma once

#include "platform/BaseObject.h"

#include <memory>
#include <mutex>

// A re-entrant lock shared by reference count: a copy takes the same lock, and
// the lock lives until its last holder is gone. The thread that holds it may
// take it again (a handler run under it may call back into its owner).
class rg_HuChiSuoLei {
public:
    rg_HuChiSuoLei() : m_mutex(std::make_shared<std::recursive_mutex>()) { }

    bool SharesWith(const rg_HuChiSuoLei& other) const { return m_mutex == other.m_mutex; }

    // Holds the lock for its own lifetime. It keeps the lock it took alive, so
    // an owner that switches to another shared lock meanwhile still releases
    // the right one.
    class Guard {
    public:
        explicit Guard(const rg_HuChiSuoLei& lock) : m_mutex(lock.m_mutex) { m_mutex->lock(); }
        ~Guard() { m_mutex->unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::shared_ptr<std::recursive_mutex> m_mutex;
    };

private:
    std::shared_ptr<std::recursive_mutex> m_mutex;
};

// As a member of an object, a lock is shared by copies and is no part of the
// object's value: it never differs in a comparison and never travels in a stream.
template <>
struct FrameField<rg_HuChiSuoLei> {
    static bool Equal(const rg_HuChiSuoLei&, const rg_HuChiSuoLei&) { return true; }
    static void Copy(rg_HuChiSuoLei& to, const rg_HuChiSuoLei& from) { to = from; }
    static void Save(CObjectStream&, const rg_HuChiSuoLei&) { }
    static void Load(CObjectStream&, rg_HuChiSuoLei&) { }
};
