/*
 * Checks BCListenerList and its BCConnection handles using a small Recorder model. Its setValue
 * stores an atomic value and calls every listener with the value read at call time. Probes log
 * their tag into a shared order vector and keep the values they receive; onCall lets a test act
 * from inside a notification. The tests cover last-to-first synchronous delivery, connection
 * lifetime and moves, null and repeated connects, removal during a call, posting from worker
 * threads, and dropping queued posts once the list is gone.
 */
#include "core/BCListenerList.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
struct Recorder
{
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void valueChanged(int) {}
    };

    struct Probe : Listener
    {
        Probe(std::vector<int>& log, int tag) : order(log), id(tag) {}
        void valueChanged(int v) override
        {
            order.push_back(id);
            values.push_back(v);
            // Runs after the probe has logged itself, so a listener that disconnects here is still
            // recorded for this call.
            if (onCall)
                onCall();
        }
        std::vector<int>& order;
        int id;
        std::vector<int> values;
        std::function<void()> onCall;
    };

    void setValue(int v)
    {
        value = v;
        // The lambda reads value when it runs, not when setValue is called. A delivery queued from
        // another thread therefore reports whatever value holds at that moment.
        listeners.call([this](Listener& l) { l.valueChanged(value); });
    }

    // Atomic because worker threads write it while the message thread reads it.
    std::atomic<int> value{0};
    BCListenerList<Listener> listeners;
};
} // namespace

TEST(BCListenerList, DeliversAtOnceOnTheMessageThreadLastToFirst)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), b(order, 2), c(order, 3);
    BCConnections connections;
    connections += model.listeners.connect(&a);
    connections += model.listeners.connect(&b);
    connections += model.listeners.connect(&c);

    model.setValue(7);

    // The last listener connected is called first.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(a.values, std::vector<int>{7});
}

TEST(BCListenerList, AConnectionKeepsItsListenerUntilItGoes)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), b(order, 2);

    auto first = model.listeners.connect(&a);
    {
        const auto second = model.listeners.connect(&b);
        EXPECT_EQ(model.listeners.size(), 2);
    }
    // The handle leaving its scope removed b.
    EXPECT_FALSE(model.listeners.contains(&b));

    // Moved, it still removes its listener once, when the new owner lets go.
    BCConnection moved = std::move(first);
    // The moved-from handle is left unconnected, so only moved can remove a.
    EXPECT_FALSE(first.isConnected());
    EXPECT_TRUE(moved.isConnected());
    model.setValue(1);
    EXPECT_EQ(order, std::vector<int>{1});

    moved.disconnect();
    EXPECT_FALSE(moved.isConnected());
    EXPECT_EQ(model.listeners.size(), 0);

    BCConnections several;
    several += model.listeners.connect(&a);
    several += model.listeners.connect(&b);
    several.clear();
    EXPECT_EQ(model.listeners.size(), 0);
}

TEST(BCListenerList, NullAndRepeatedConnectionsAddNothing)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1);

    const auto none = model.listeners.connect(nullptr);
    const auto first = model.listeners.connect(&a);
    auto again = model.listeners.connect(&a);
    EXPECT_FALSE(none.isConnected());
    // Connecting a listener already in the list returns an unconnected handle.
    EXPECT_FALSE(again.isConnected());

    again.disconnect();
    model.setValue(1);
    // Disconnecting that repeated handle must leave a's original registration in place.
    EXPECT_EQ(model.listeners.size(), 1) << "the repeated connection must not remove the first one's listener";
    EXPECT_EQ(order, std::vector<int>{1});
}

TEST(BCListenerList, AConnectionMayOutliveItsList)
{
    std::vector<int> order;
    Recorder::Probe a(order, 1);
    BCConnection connection;
    {
        Recorder model;
        connection = model.listeners.connect(&a);
    }
    // Disconnecting after the list is destroyed must do nothing and leave the handle unconnected.
    connection.disconnect();
    EXPECT_FALSE(connection.isConnected());
}

TEST(BCListenerList, ToleratesRemovalDuringACall)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), b(order, 2), c(order, 3);
    auto ca = model.listeners.connect(&a);
    auto cb = model.listeners.connect(&b);
    auto cc = model.listeners.connect(&c);

    b.onCall = [&] { cb.disconnect(); };
    model.setValue(1);
    // b removes itself during its own call; a still gets called in the same pass.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

    order.clear();
    c.onCall = [&] { cc.disconnect(); };
    model.setValue(2);
    // c removes itself this time, and b is already gone, so only c and a are called and a alone
    // remains.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    EXPECT_EQ(model.listeners.size(), 1);
}

TEST(BCListenerList, PostsFromAWorkerThreadAndReportsTheValueAtDelivery)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1);
    const auto connection = model.listeners.connect(&a);

    testhelpers::runOnWorkerThread([&] {
        model.setValue(1);
        model.setValue(2);
        model.setValue(3);
    });

    // Called from a worker thread, the three calls are queued rather than run at once.
    EXPECT_TRUE(a.values.empty()) << "a worker-thread notification must not run before the loop does";
    ASSERT_TRUE(testhelpers::pumpUntil([&] { return a.values.size() == 3; }));
    // All three deliveries happen after the worker has stored 3, so each one reads 3.
    EXPECT_EQ(a.values, (std::vector<int>{3, 3, 3}));
}

TEST(BCListenerList, PostAlwaysWaitsForTheMessageLoop)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1);
    const auto connection = model.listeners.connect(&a);

    model.listeners.post([](Recorder::Listener& l) { l.valueChanged(5); });
    EXPECT_TRUE(a.values.empty());
    ASSERT_TRUE(testhelpers::pumpUntil([&] { return a.values.size() == 1; }));
    EXPECT_EQ(a.values, std::vector<int>{5});
}

TEST(BCListenerList, QueuedNotificationIsDroppedWhenItsModelIsGone)
{
    std::vector<int> order;
    Recorder::Probe a(order, 1);

    {
        Recorder model;
        const auto connection = model.listeners.connect(&a);
        testhelpers::runOnWorkerThread([&] { model.setValue(4); });
        model.listeners.post([](Recorder::Listener& l) { l.valueChanged(5); });
    }

    // Both the worker's queued call and the explicit post belonged to a model now destroyed, so
    // neither may reach a.
    testhelpers::pumpMessages(50);
    EXPECT_TRUE(a.values.empty());
}
