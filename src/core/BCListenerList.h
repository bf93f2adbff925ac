#pragma once

#include "core/BCMessageGate.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Keeps one listener registered for as long as it lives: a component holds its connections as
// members, so no component writes a matching remove by hand and none is left dangling.
class [[nodiscard]] BCConnection
{
public:
    BCConnection() = default;
    explicit BCConnection(std::function<void()> onDisconnect) : disconnectFn(std::move(onDisconnect)) {}
    BCConnection(BCConnection&& other) noexcept : disconnectFn(std::exchange(other.disconnectFn, {})) {}
    BCConnection& operator=(BCConnection&& other) noexcept
    {
        if (this != &other)
        {
            disconnect();
            disconnectFn = std::exchange(other.disconnectFn, {});
        }
        return *this;
    }
    BCConnection(const BCConnection&) = delete;
    BCConnection& operator=(const BCConnection&) = delete;
    ~BCConnection() { disconnect(); }

    void disconnect()
    {
        if (auto fn = std::exchange(disconnectFn, {}))
            fn();
    }

    bool isConnected() const noexcept { return disconnectFn != nullptr; }

private:
    std::function<void()> disconnectFn;
};

// Several connections that end together, for a component that follows several model objects.
class BCConnections
{
public:
    BCConnections& operator+=(BCConnection&& connection)
    {
        connections.push_back(std::move(connection));
        return *this;
    }

    void clear() { connections.clear(); }

private:
    std::vector<BCConnection> connections;
};

// What every listener callback keeps to: it updates its own component (mirroring into widgets
// without sending their notifications) and never calls a model setter synchronously, which would
// notify again from inside a notification. Model setters check it in debug builds through the
// delivery depth below.
namespace BCDelivery
{
// Listener callbacks that the calling thread is inside.
inline int& depth() noexcept
{
    static thread_local int callbacks = 0;
    return callbacks;
}

inline bool inProgress() noexcept
{
    return depth() > 0;
}
} // namespace BCDelivery

// The observers of one model object. Raised on the message thread, a notification reaches every
// listener before the setter returns; raised on any other thread, it is posted to the message
// thread and reaches them later. Listeners are called last to first, and a listener may remove
// itself or another one while it is being called.
//
// A posted notification holds the list only weakly: when the model object is destroyed before the
// notification runs, the notification is dropped rather than delivered to freed memory. The list of
// an object that belongs to a processor posts through the processor's gate (see BCMessageGate), so
// that no notification runs while the processor is being built or destroyed on another thread.
template <typename Listener>
class BCListenerList
{
public:
    BCListenerList() = default;
    explicit BCListenerList(std::shared_ptr<BCMessageGate> processorGate) : gate(std::move(processorGate)) {}
    BCListenerList(const BCListenerList&) = delete;
    BCListenerList& operator=(const BCListenerList&) = delete;

    // Adds the listener until the returned connection goes away. The connection may outlive this
    // list: it then has nothing left to remove. A null or already connected listener gets an empty
    // connection.
    BCConnection connect(Listener* listener)
    {
        if (listener == nullptr || listeners->contains(listener))
            return {};

        listeners->add(listener);
        std::weak_ptr<Array> weak = listeners;
        return BCConnection(
            [weak, listener]
            {
                if (auto list = weak.lock())
                    list->removeFirstMatchingValue(listener);
            });
    }

    int size() const { return listeners->size(); }

    bool contains(Listener* listener) const { return listeners->contains(listener); }

    // f takes a Listener& and invokes one operation on it.
    template <typename F>
    void call(F&& f)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            deliver(*listeners, f);
        else
            post(std::forward<F>(f));
    }

    // Always posts, also from the message thread.
    template <typename F>
    void post(F&& f)
    {
        std::weak_ptr<Array> weak = listeners;
        BCMessageGate::post(gate,
                            [weak, fn = std::decay_t<F>(std::forward<F>(f))]() mutable
                            {
                                if (auto list = weak.lock())
                                    deliver(*list, fn);
                            });
    }

private:
    using Array = juce::Array<Listener*>;

    template <typename F>
    static void deliver(Array& list, F& f)
    {
        struct Depth
        {
            Depth() { ++BCDelivery::depth(); }
            ~Depth() { --BCDelivery::depth(); }
        } const inside;

        for (int i = list.size(); i > 0;)
        {
            f(*list.getUnchecked(i - 1));

            if (i == 1)
                break;

            i = juce::jmin(i - 1, list.size());
        }
    }

    std::shared_ptr<Array> listeners = std::make_shared<Array>();
    const std::shared_ptr<BCMessageGate> gate;
};
