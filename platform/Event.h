#pragma once

#include "platform/ScopeExit.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// The receiver record shared by the receiver and every slot bound to it: whether
// the receiver is alive, and which thread runs one of its handlers right now.
class EventReceiverState {
public:
    // Enters a handler run for the calling thread. False, and nothing entered,
    // when the receiver is gone or another thread is inside one of its handlers.
    bool Enter();
    // As Enter, but while another thread is inside one of the handlers it waits
    // for that thread to leave. False when the receiver is gone or the stop
    // is requested first.
    bool EnterWhenFree(std::stop_token stop);
    void Leave();
    // Marks the receiver gone; waits until handlers running on other threads return.
    void Detach();

private:
    std::mutex m_lock;
    std::condition_variable m_idle;
    bool m_alive = true;
    int m_running = 0;
    std::thread::id m_runner;
};

// Held by value in every object that receives events. Its destruction (the
// receiver's) makes every slot bound to it drop its events from then on.
class CEventTarget {
public:
    CEventTarget() : m_state(std::make_shared<EventReceiverState>()) { }
    ~CEventTarget() { m_state->Detach(); }
    // A copied receiver is a new receiver; bindings stay with the original.
    CEventTarget(const CEventTarget&) : CEventTarget() { }
    CEventTarget& operator=(const CEventTarget&) { return *this; }

    const std::shared_ptr<EventReceiverState>& State() const { return m_state; }

private:
    std::shared_ptr<EventReceiverState> m_state;
};

// An event binding inside a sender: a handler, an id and a counted reference
// to the receiver record. Firing calls the handler with (sender, id,
// arguments) and returns its result; the event is dropped (result 0) when
// nothing is bound, when the receiver has been destroyed, and when another
// thread is running a handler of the same receiver. A nested event on the
// same thread (a stop press while a run pumps messages) is delivered.
template <class Sender, class... Args>
class EventSlot {
public:
    using Handler = std::function<int32_t(Sender& sender, int32_t id, Args... args)>;

    EventSlot() = default;
    // A copied sender starts unbound, as its bindings belong to the original.
    EventSlot(const EventSlot&) { }
    EventSlot& operator=(const EventSlot&) { return *this; }

    void Bind(const CEventTarget& receiver, int32_t id, Handler handler)
    {
        m_receiver = receiver.State();
        m_id = id;
        m_handler = std::move(handler);
    }

    void Unbind()
    {
        m_receiver.reset();
        m_handler = nullptr;
        m_id = 0;
    }

    bool IsBound() const { return m_handler != nullptr; }

    int32_t Fire(Sender& sender, Args... args) const
    {
        return Deliver([](EventReceiverState& receiver) { return receiver.Enter(); }, sender, std::forward<Args>(args)...);
    }

    // As Fire, but an event that finds another thread inside a handler of the
    // receiver waits for that handler to return and is delivered then, for a
    // sender that must not lose an event (a worker handing over a task). Not
    // delivered (result 0) when nothing is bound, the receiver is gone, or the
    // stop is requested while waiting.
    int32_t FireWhenFree(std::stop_token stop, Sender& sender, Args... args) const
    {
        return Deliver([&stop](EventReceiverState& receiver) { return receiver.EnterWhenFree(stop); }, sender,
            std::forward<Args>(args)...);
    }

private:
    template <class EnterFn>
    int32_t Deliver(EnterFn enter, Sender& sender, Args... args) const
    {
        // Copies, so that a handler may rebind or destroy this very slot.
        std::shared_ptr<EventReceiverState> receiver = m_receiver;
        Handler handler = m_handler;
        if (!receiver || !handler || !enter(*receiver))
            return 0;
        ScopeExit leave([&receiver] { receiver->Leave(); });
        return handler(sender, m_id, std::forward<Args>(args)...);
    }

    std::shared_ptr<EventReceiverState> m_receiver;
    int32_t m_id = 0;
    Handler m_handler;
};
