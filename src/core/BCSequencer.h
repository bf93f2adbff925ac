#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

#include <atomic>

class BCCurve;
class BCManager;
class BCPlayhead;

// The step grid over the curve, snapping, and the endless mode. The audio callback reads these
// fields and keeps the endless-mode pass count without taking the lock; everything else reads
// through snapshot().
class BCSequencer
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void gridQuantizationChanged(BCGridQuantization) {}
        virtual void gridQuantizationActiveChanged(bool) {}
        virtual void infintiyActiveChanged(bool) {}
        virtual void infinityStepsChanged(unsigned char) {}
    };

    explicit BCSequencer(BCManager& owner);

    struct Snapshot
    {
        BCGridQuantization gridQuantization = BCGridQuantizations::sixteenth;
        bool gridQuantizationActive = true;
        bool infinityActive = false;
        unsigned char infinitySteps = 4;
        int infinityPassCount = 0;
    };

    Snapshot snapshot() const;

    // Holds the lock for a read-modify-write, such as a toggle; setters called inside notify when
    // it ends, after the lock is released.
    BCNotifier::Change change() { return BCNotifier::Change(notifier, criticalSection); }

    // Grids outside 0..11 are taken as the nearest end: the value indexes the grid table.
    void setGridQuantization(BCGridQuantization grid);
    // A grid chosen by the user, the host's automation or a learned command: the loop range moves
    // onto the new grid's cells. Loads set the grid with setGridQuantization and keep the range
    // they hold.
    void chooseGridQuantization(BCGridQuantization grid);
    void setGridQuantizationActive(bool active);
    void setInfinityActive(bool active);
    // At least one pass between two random curves; 0 is taken as 1.
    void setInfinitySteps(unsigned char steps);

    BCListenerList<Listener> listeners;

private:
    // The audio callback keeps the pass count and reads the grid and the endless mode without the
    // lock; the curve snaps its points to the grid.
    friend class BCAudioCallback;
    friend class BCCurve;
    // Tests set up and read the audio thread's fields, which no operation reaches.
    friend struct BCModelTestAccess;

    BCManager& manager;
    BCPlayhead* playhead;
    BCCurve* curve;
    // Atomic: the audio callback reads these (and keeps the pass count) without the lock while
    // the interface sets them.
    std::atomic<BCGridQuantization> gridQuantization{BCGridQuantizations::sixteenth};
    std::atomic<bool> gridQuantizationActive{true};
    std::atomic<bool> infinityActive{false};
    std::atomic<unsigned char> infinitySteps{4};
    std::atomic<int> infinityPassCount{0};
    juce::CriticalSection criticalSection;

    enum Kind
    {
        gridKind,
        gridActiveKind,
        infinityActiveKind,
        infinityStepsKind
    };

    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCSequencer)
};
