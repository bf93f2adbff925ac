#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The one way by which a processor's objects reach the message thread.
//
// Hosts build and destroy the processor on their own threads while the message thread runs, and a
// host's message thread may be waiting for that very thread: neither may wait for the other. So
// nothing that the processor's objects post runs on half-built objects or on objects being freed:
// on the message thread every such callback takes the gate's lock and runs only while the gate is
// open. While the processor is being built a callback is kept and posted again when the gate opens;
// once the destructor has closed the gate, none runs. The host's thread takes the lock only to open
// and to close the gate, so it waits at most for a callback running at that moment, which itself
// never waits for the host. Posting from any thread (also the audio thread) never takes the lock.
//
// An update triggered off the message thread (the audio thread above all) posts nothing: it only
// marks itself pending, and the processor's collector (BCPendingCollector) delivers what is pending
// at the message thread's next tick, so that no lock, allocation or system call is made there.
class BCMessageGate
{
public:
    BCMessageGate() = default;
    ~BCMessageGate();

    // At the end of the processor's constructor: what arrived while it was being built is posted
    // again.
    void open();
    // First thing in the processor's destructor: waits only for a callback running now, and no
    // callback runs after.
    void close();

    // On the message thread, for a message posted through this gate: runs `callback` under the lock
    // while the gate is open; keeps `message` to be posted again at the opening while it is being
    // built; drops it once closed.
    template <typename Callback>
    void pass(juce::MessageManager::MessageBase& message, Callback&& callback)
    {
        const juce::ScopedLock sl(lock);
        if (state == State::open)
            callback();
        else if (state == State::building)
            deferred.emplace_back(&message);
    }

    // On the message thread: runs `callback` under the lock while the gate is open.
    template <typename Callback>
    void runIfOpen(Callback&& callback)
    {
        const juce::ScopedLock sl(lock);
        if (state == State::open)
            callback();
    }

    // Posts `f` to the message thread through `gate`, or straight when there is none (objects built
    // outside a processor). Allocates.
    static void post(const std::shared_ptr<BCMessageGate>& gate, std::function<void()> f);

    // On the message thread, while the gate is open: delivers every update of this gate that was
    // triggered off the message thread since the last collection.
    void collectPending();

    // Messages that the calling thread has posted to the message thread through this file's classes:
    // a benchmark shows with it that the audio thread posts none.
    static long postsFromThisThread() noexcept;

private:
    // Runs `f` under the lock of `gate`, or straight when there is none.
    template <typename F>
    static void underLock(const std::shared_ptr<BCMessageGate>& gate, F&& f)
    {
        if (gate == nullptr)
            return f();
        const juce::ScopedLock sl(gate->lock);
        f();
    }

    enum class State
    {
        building,
        open,
        closed
    };

    struct UpdateMessage;

    juce::CriticalSection lock;
    State state = State::building;                                // guarded by lock
    std::vector<juce::MessageManager::MessageBase::Ptr> deferred; // guarded by lock
    std::vector<UpdateMessage*> updates;                          // guarded by lock: the live updaters'

    friend class BCGatedUpdater;
    friend class BCGatedTimer;

    JUCE_DECLARE_NON_COPYABLE(BCMessageGate)
};

// A juce::AsyncUpdater whose update passes through a gate: trigger() from any thread coalesces
// into one pending update, which the message thread delivers. On the message thread a trigger posts
// the update's message (allocated once); anywhere else it only sets an atomic flag, which the gate's
// collector picks up, so triggering there never locks, allocates, waits or calls the system.
// Without a gate (objects built outside a processor) it posts from any thread, as JUCE's does.
class BCGatedUpdater
{
public:
    BCGatedUpdater(std::shared_ptr<BCMessageGate> gate, std::function<void()> update);
    ~BCGatedUpdater();

    void trigger() noexcept;
    void cancel() noexcept;
    bool isPending() const noexcept;

private:
    using Message = BCMessageGate::UpdateMessage;

    std::function<void()> update;
    juce::ReferenceCountedObjectPtr<Message> message;

    friend struct BCMessageGate::UpdateMessage;

    JUCE_DECLARE_NON_COPYABLE(BCGatedUpdater)
};

// Frees an object on the message thread, after any callback of it that is running there: for JUCE's
// timers and async updaters, which do not wait for one when they go on another thread.
struct BCFreeOnMessageThread
{
    template <typename T>
    void operator()(T* object) const
    {
        std::shared_ptr<T> owned(object);
        if (!juce::MessageManager::existsAndIsCurrentThread())
            juce::MessageManager::callAsync([kept = std::move(owned)] {});
    }
};

// A juce::Timer whose ticks pass through a gate, and which may be destroyed on any thread: JUCE's
// timer does not wait for a tick in progress when it is stopped from another thread, so the timer
// itself is freed on the message thread, after any tick that is running.
class BCGatedTimer
{
public:
    BCGatedTimer(std::shared_ptr<BCMessageGate> gate, std::function<void()> tick);
    ~BCGatedTimer();

    void start(int intervalMilliseconds);

private:
    struct Ticker;

    std::function<void()> tick;
    std::unique_ptr<Ticker, BCFreeOnMessageThread> ticker;

    JUCE_DECLARE_NON_COPYABLE(BCGatedTimer)
};

// Delivers, at about 60 Hz on the message thread, the updates of a gate that were triggered off it.
// One per processor; it may be built and destroyed on any thread.
class BCPendingCollector
{
public:
    explicit BCPendingCollector(const std::shared_ptr<BCMessageGate>& gate);

    static constexpr int intervalMilliseconds = 16;

private:
    BCGatedTimer timer;
};
