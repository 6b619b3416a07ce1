#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/Event.h"
#include "platform/Mutex.h"

#include <cstdint>

// Lets one run of a job go at a time and remembers, as one flag, that the job
// was asked for again meanwhile, so the running one repeats instead of a second
// one starting beside it. Copies share the lock.
//
//     if (guard.TryBegin()) {
//         do
//             Job();
//         while (guard.TakePendingOrEnd());
//     }
class rg_TavenorDuiLieWeiYiLei : public Object<rg_TavenorDuiLieWeiYiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorDuiLieWeiYiLei";

    // 1: the caller now runs the job. 0: a run is going on; it will repeat.
    int32_t TryBegin();
    // 1 when a request came in since the last check; the request is taken.
    int32_t TakePending();
    // Ends the run; a request still pending is dropped.
    void End();
    // After a run: 1 when a request came in (taken; run again), otherwise ends
    // the run and gives 0. Checking and ending are one step, so a request made
    // from another thread between them cannot be lost.
    int32_t TakePendingOrEnd();

    FRAME_FIELDS(m_lock, m_running, m_pending)

private:
    rg_HuChiSuoLei m_lock;
    int32_t m_running = 0;
    int32_t m_pending = 0;
};

// Work items as byte buffers, drained one by one on the caller's thread: each
// item is handled once, and every later item equal to it (same null-object
// flag, extra word and bytes) is dropped with it. Copies share the lock and
// own clones of the items; the item event stays with the original.
class rg_TavenorDuiLieLei : public Object<rg_TavenorDuiLieLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorDuiLieLei";

    // Handler(queue, id, item): called once per item handled, under the queue's
    // lock; it may add items (handled by the same drain) and may call ProcessAll,
    // which then returns at once. Its result is ignored.
    EventSlot<rg_TavenorDuiLieLei, CByteBuffer&> ItemEvent;

    // Appends a copy of the item; safe from any thread.
    void Add(const CByteBuffer& item);
    // Handles the queued items, oldest first, until the queue is empty. A call
    // from inside a handler of this queue returns at once (the running drain
    // goes on); a call from another thread waits and then helps to drain.
    void ProcessAll();

    FRAME_FIELDS(m_items, m_busy, m_lock)

private:
    // False when there is nothing to do here: the queue is empty or this
    // thread is already draining it.
    bool HandleOldest();
    void DropLaterCopiesOf(const CByteBuffer& item);

    CObjectArray m_items;
    int32_t m_busy = 0;
    rg_HuChiSuoLei m_lock;
};
