#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

class BCManager;

// The mix of the panned signal with the input, the bypass and the momentary across switch.
// The audio callback holds `lock` while it mixes; everything else reads through snapshot().
class BCDryWet
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dryWetChanged(float) {}
        virtual void byPassActiveChanged(bool) {}
        virtual void acrossStateChanged(bool) {}
    };

    explicit BCDryWet(BCManager& owner);

    struct Snapshot
    {
        float dryWetAmount = BCGlobal::dryWetDefault;
        bool byPassActive = true;
        bool acrossActive = false;
    };

    Snapshot snapshot() const;

    // Holds the lock for a read-modify-write, such as a toggle; setters called inside notify when
    // it ends, after the lock is released.
    BCNotifier::Change change() { return BCNotifier::Change(notifier, lock); }

    void setDryWet(float amount);
    void setByPassActive(bool active);
    void setAcrossActive(bool active);

    // Gain of the panned signal: the amount while the effect is on (across inverts the
    // switch), nothing otherwise.
    float getWetGain() const noexcept { return byPassActive != acrossActive ? dryWetAmount : 0.0f; }

    BCListenerList<Listener> listeners;

private:
    // The audio callback mixes under the lock with these.
    friend class BCAudioCallback;
    // Tests set up and read the audio thread's fields, which no operation reaches.
    friend struct BCModelTestAccess;

    BCManager* manager;
    float dryWetAmount = BCGlobal::dryWetDefault;
    float lastWet = -1.0f;
    bool byPassActive = true;
    bool acrossActive = false;
    juce::CriticalSection lock;

    enum Kind
    {
        dryWetKind,
        byPassKind,
        acrossKind
    };

    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCDryWet)
};
