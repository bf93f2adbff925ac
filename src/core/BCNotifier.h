#pragma once

#include "core/BCListenerList.h"
#include "core/BCMessageGate.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

// Sends one model object's notifications, whichever thread made the change.
//
// A setter makes its change inside a Change, which holds the object's lock, and names what it
// changed with raise(). The notifications leave when the outermost Change ends, after the lock is
// released, so that no listener ever runs inside a lock that the audio thread takes. On the message
// thread they are delivered there and then. Anywhere else (the audio thread following the host,
// applying host automation, a learned command or the endless mode) a change only sets its bit and
// triggers one pending update: the message thread delivers each pending notification once, with
// the values found then. Raising allocates nothing and never waits.
class BCNotifier
{
public:
    // One bit per kind of notification.
    using Bits = std::uint64_t;
    static constexpr int maxKinds = 64;

    enum class Delivery
    {
        atOnce, // at once on the message thread, at its next turn from any other thread
        posted  // always at the message thread's next turn
    };

    // `deliver` runs on the message thread and never under the object's lock; it reads the values
    // and tells the listeners about each kind in `bits`. What is delivered later passes through
    // `gate`, the processor's, when the object belongs to one.
    explicit BCNotifier(std::function<void(Bits)> deliver, Delivery delivery = Delivery::atOnce,
                        std::shared_ptr<BCMessageGate> gate = {});

    static constexpr Bits bit(int kind) noexcept { return Bits(1) << kind; }
    static constexpr bool has(Bits bits, int kind) noexcept { return (bits & bit(kind)) != 0; }

    // Marks a kind of notification (0..63) to be sent when the current Change ends.
    void raise(int kind) noexcept;

    // Holds the object's lock while a setter changes it; the outermost one sends what was raised
    // meanwhile, once the lock is released.
    class [[nodiscard]] Change
    {
    public:
        Change(BCNotifier& notifier, const juce::CriticalSection& lock);
        ~Change();

        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        BCNotifier& notifier;
        const juce::CriticalSection& lock;
    };

    // The body that most setters share: under the object's lock, stores `value` and raises `kind`
    // when it differs from `field`; the notification leaves once the lock is released. Returns
    // whether the field changed.
    template <typename T, typename V>
    bool assign(const juce::CriticalSection& lock, T& field, V&& value, int kind)
    {
        const Change changing(*this, lock);
        if (current(field) == value)
            return false;
        field = std::forward<V>(value);
        raise(kind);
        return true;
    }

    // What listeners hear of one kind of notification, given the values found at delivery.
    template <typename Listener, typename Snapshot>
    struct Report
    {
        int kind;
        void (*call)(Listener&, const Snapshot&);
    };

    // For a `deliver`: tells the listeners about each kind in `bits`, in the order of `reports`.
    template <typename Listener, typename Snapshot>
    static void tell(BCListenerList<Listener>& listeners, Bits bits, const Snapshot& now,
                     std::initializer_list<Report<Listener, Snapshot>> reports)
    {
        for (const auto& r : reports)
            if (has(bits, r.kind))
                listeners.call([&r, &now](Listener& l) { r.call(l, now); });
    }

    // Delivers at once what is pending. Message thread only.
    void deliverPending();

private:
    template <typename T>
    static T current(const std::atomic<T>& field)
    {
        return field.load();
    }
    template <typename T>
    static const T& current(const T& field)
    {
        return field;
    }

    void send();

    std::function<void(Bits)> deliver;
    const Delivery delivery;
    std::atomic<Bits> pending{0};
    // Changes open on the thread that holds the lock; only touched under the lock.
    int openChanges = 0;
    // Last, so that its pending update goes before the rest.
    BCGatedUpdater updater;

    JUCE_DECLARE_NON_COPYABLE(BCNotifier)
};
