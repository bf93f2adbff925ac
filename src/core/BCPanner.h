#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"
#include "core/BCPanRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BCManager;
class BCPlayhead;

// Smoothing of the pan movement, the input-level threshold and the running pan ramp.
// The audio callback holds `lock` for its whole panning loop; everything else reads through
// snapshot().
class BCPanner
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void smoothChanged(float) {}
        virtual void thresholdChanged(float) {}
        virtual void reversethresholdActiveChanged(bool) {}
    };

    explicit BCPanner(BCManager& owner);

    struct Snapshot
    {
        float smooth = BCGlobal::smoothDefault;
        float threshold = 1.0f;
        bool reverseThresholdActive = false;
        float lastPan = 0.0f;
    };

    Snapshot snapshot() const;

    // Holds the lock for a read-modify-write, such as a toggle; setters called inside notify when
    // it ends, after the lock is released.
    BCNotifier::Change change() { return BCNotifier::Change(notifier, lock); }

    void setSmooth(float newSmooth);
    void setThreshold(float newThreshold);
    void setReverseThresholdActive(bool active);

    // prepareToPlay passes the processor's total number of output channels.
    void setNumChannels(int channels);

    // Samples between two readings of the curve: 16 at smoothing 0, 200 at 1. Never below 16,
    // whatever the smoothing holds, so the chunked loop always moves on.
    static int chunkLength(float smoothing) noexcept;
    static constexpr int minChunkLength = 16;

    // Ramp steps that setSmooth gives: half a chunk.
    static int rampSteps(float smoothing) noexcept;

    BCListenerList<Listener> listeners;

private:
    // The audio callback pans under the lock with these.
    friend class BCAudioCallback;
    // Tests set up and read the audio thread's fields, which no operation reaches.
    friend struct BCModelTestAccess;

    BCManager* manager;
    BCPlayhead* playhead;
    float lastPan = 0.0f;
    BCPanRamp panRamp;
    juce::uint8 numChannels = 0;
    float smooth = BCGlobal::smoothDefault;
    float threshold = 1.0f;
    bool reverseThresholdActive = false;
    juce::CriticalSection lock;

    enum Kind
    {
        smoothKind,
        thresholdKind,
        reverseKind
    };

    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCPanner)
};
