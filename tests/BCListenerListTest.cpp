#include "BCListenerList.h"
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
        listeners.call([this](Listener& l) { l.valueChanged(value); });
    }

    std::atomic<int> value{0};
    BCListenerList<Listener> listeners;
};
} // namespace

TEST(BCListenerList, DeliversAtOnceOnTheMessageThreadLastToFirst)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), b(order, 2), c(order, 3);
    model.listeners.add(&a);
    model.listeners.add(&b);
    model.listeners.add(&c);

    model.setValue(7);

    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(a.values, std::vector<int>{7});
}

TEST(BCListenerList, IgnoresNullDuplicatesAndUnknownRemovals)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), stranger(order, 9);
    model.listeners.add(nullptr);
    model.listeners.add(&a);
    model.listeners.add(&a);
    model.listeners.remove(&stranger);

    model.setValue(1);

    EXPECT_EQ(model.listeners.size(), 1);
    EXPECT_EQ(order, std::vector<int>{1});
}

TEST(BCListenerList, ToleratesRemovalDuringACall)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1), b(order, 2), c(order, 3);
    for (auto* p : {&a, &b, &c})
        model.listeners.add(p);

    b.onCall = [&] { model.listeners.remove(&b); };
    model.setValue(1);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

    order.clear();
    c.onCall = [&] { model.listeners.remove(&c); };
    model.setValue(2);
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    EXPECT_EQ(model.listeners.size(), 1);
}

TEST(BCListenerList, PostsFromAWorkerThreadAndReportsTheValueAtDelivery)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1);
    model.listeners.add(&a);

    testhelpers::runOnWorkerThread([&] {
        model.setValue(1);
        model.setValue(2);
        model.setValue(3);
    });

    EXPECT_TRUE(a.values.empty()) << "a worker-thread notification must not run before the loop does";
    ASSERT_TRUE(testhelpers::pumpUntil([&] { return a.values.size() == 3; }));
    EXPECT_EQ(a.values, (std::vector<int>{3, 3, 3}));
}

TEST(BCListenerList, PostAlwaysWaitsForTheMessageLoop)
{
    Recorder model;
    std::vector<int> order;
    Recorder::Probe a(order, 1);
    model.listeners.add(&a);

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
        model.listeners.add(&a);
        testhelpers::runOnWorkerThread([&] { model.setValue(4); });
        model.listeners.post([](Recorder::Listener& l) { l.valueChanged(5); });
    }

    testhelpers::pumpMessages(50);
    EXPECT_TRUE(a.values.empty());
}
