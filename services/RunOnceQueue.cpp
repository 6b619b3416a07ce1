/*
 * Coordinates repeated work under a lock. The guard class turns overlapping requests into one
 * repeat of the running job, using a running flag and a single pending flag. The queue class
 * drains byte-buffer items oldest first and fires the item event for each. It removes later equal
 * items before each event fires.
 */
#include "services/RunOnceQueue.h"

#include "platform/ScopeExit.h"

int32_t rg_TavenorDuiLieWeiYiLei::TryBegin()
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    if (m_running) {
        // Any number of requests during one run collapse into this one flag.
        m_pending = 1;
        return 0;
    }
    m_running = 1;
    return 1;
}

int32_t rg_TavenorDuiLieWeiYiLei::TakePending()
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    if (m_pending != 1)
        return 0;
    m_pending = 0;
    return 1;
}

void rg_TavenorDuiLieWeiYiLei::End()
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    m_running = 0;
    m_pending = 0;
}

int32_t rg_TavenorDuiLieWeiYiLei::TakePendingOrEnd()
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    if (TakePending())
        return 1;
    End();
    return 0;
}

void rg_TavenorDuiLieLei::Add(const CByteBuffer& item)
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    m_items.Add(item);
}

void rg_TavenorDuiLieLei::ProcessAll()
{
    while (HandleOldest()) { }
}

bool rg_TavenorDuiLieLei::HandleOldest()
{
    rg_HuChiSuoLei::Guard guard(m_lock);
    if (m_busy || m_items.IsEmpty())
        return false;
    m_busy = 1;
    // m_busy is cleared when this call leaves, also by an exception, so a later drain is not shut
    // out.
    ScopeExit notBusy([this] { m_busy = 0; });
    CByteBuffer item;
    item.CopyFrom(*m_items.At(0));
    // Duplicates are removed before the event fires. Items a handler adds, even equal ones,
    // therefore stay queued and get their own turn.
    DropLaterCopiesOf(item);
    ItemEvent.Fire(*this, item);
    // The item stays at index 0 while the handler runs, so items it appends go behind it, and
    // RemoveAt(0) still removes this one.
    m_items.RemoveAt(0);
    return true;
}

void rg_TavenorDuiLieLei::DropLaterCopiesOf(const CByteBuffer& item)
{
    // Walks backward so a removal does not shift indices still to visit. Index 0 is the item
    // itself and is skipped.
    for (int32_t i = m_items.Count() - 1; i >= 1; --i) {
        if (m_items.At(i)->IsEqual(item))
            m_items.RemoveAt(i);
    }
}
