/*
 * Tests EventSlot delivery to a CEventTarget. A slot bound with an id calls its handler with the
 * sender, the id and the value, and passes back the handler's result; when nothing is delivered,
 * Fire returns 0. The cases cover an unbound slot, a destroyed receiver, copies that drop their
 * bindings, nested firing on one thread, firing from another thread while a handler runs, and a
 * receiver destroyed inside its own handler.
 */
#include "platform/Event.h"

#include <atomic>
#include <future>
#include <optional>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

struct Button {
    EventSlot<Button, int32_t> clicked;
};

struct Window {
    CEventTarget events;
    std::vector<int32_t> seen;

    void Listen(Button& button, int32_t id)
    {
        button.clicked.Bind(events, id, [this](Button&, int32_t slotId, int32_t value) {
            // Records both the id and the value: id 7 with value 2 records 702, and the handler
            // returns 3.
            seen.push_back(slotId * 100 + value);
            return value + 1;
        });
    }
};

}

TEST(Event, DeliversWithIdAndReturnsTheHandlersResult)
{
    Button button;
    EXPECT_EQ(button.clicked.Fire(button, 1), 0) << "an unbound slot drops the event";
    Window window;
    window.Listen(button, 7);
    EXPECT_EQ(button.clicked.Fire(button, 2), 3);
    EXPECT_EQ(window.seen, (std::vector<int32_t> { 702 }));
}

TEST(Event, DropsEventsOfADestroyedReceiver)
{
    Button button;
    {
        Window window;
        window.Listen(button, 1);
    }
    EXPECT_EQ(button.clicked.Fire(button, 5), 0);
}

TEST(Event, CopiedSendersAndReceiversDoNotShareBindings)
{
    Button button;
    Window window;
    window.Listen(button, 1);
    // A copied Button starts unbound, and a copied Window gets its own target state, so neither
    // copy shares the original binding.
    Button copy = button;
    EXPECT_FALSE(copy.clicked.IsBound());
    Window windowCopy = window;
    EXPECT_NE(windowCopy.events.State(), window.events.State());
}

TEST(Event, NestedEventOnTheSameThreadIsDelivered)
{
    Button run;
    Button stop;
    CEventTarget receiver;
    bool stopSeen = false;
    stop.clicked.Bind(receiver, 2, [&](Button&, int32_t, int32_t) {
        stopSeen = true;
        return 1;
    });
    run.clicked.Bind(receiver, 1, [&](Button&, int32_t, int32_t) {
        // The run pumps messages; a stop press arrives inside it.
        return stop.clicked.Fire(stop, 0);
    });
    EXPECT_EQ(run.clicked.Fire(run, 0), 1);
    EXPECT_TRUE(stopSeen);
}

TEST(Event, EventFromAnotherThreadWhileAHandlerRunsIsDropped)
{
    Button button;
    CEventTarget receiver;
    std::promise<void> inside;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls { 0 };
    button.clicked.Bind(receiver, 0, [&](Button&, int32_t, int32_t first) {
        ++calls;
        if (first) {
            inside.set_value();
            released.wait();
        }
        return 1;
    });
    auto running = std::async(std::launch::async, [&] { return button.clicked.Fire(button, 1); });
    inside.get_future().wait();
    // Fired while the other thread is still inside the handler, this event is dropped: Fire
    // returns 0 without calling the handler, so calls stays at 1.
    EXPECT_EQ(button.clicked.Fire(button, 0), 0);
    release.set_value();
    EXPECT_EQ(running.get(), 1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(button.clicked.Fire(button, 0), 1) << "once the handler returned, events flow again";
}

TEST(Event, ReceiverDestroyedFromItsOwnHandlerDoesNotDeadlock)
{
    Button button;
    std::optional<Window> window(std::in_place);
    button.clicked.Bind(window->events, 0, [&](Button&, int32_t, int32_t) {
        // The receiver is destroyed while its own handler runs; this call still returns 5, and the
        // next Fire returns 0.
        window.reset();
        return 5;
    });
    EXPECT_EQ(button.clicked.Fire(button, 0), 5);
    EXPECT_EQ(button.clicked.Fire(button, 0), 0);
}
