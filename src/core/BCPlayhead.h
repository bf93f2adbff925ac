#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <optional>

class BCProcessor;

// The model's clock: tempo, transport, position in samples, loop length and loop range.
// Every setter takes the processor's audio callback lock, so a change made from the interface
// lands between two audio blocks. The audio callback uses the fields directly; everything else
// reads them through snapshot().
class BCPlayhead
{
public:
    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void syncToHostChanged(bool) {}
        virtual void transportChanged(bool) {}
        virtual void tempoChanged(double) {}
        virtual void loopLengthChanged(BCLoopLength) {}
        virtual void loopRangeChanged(juce::Range<double> const&) {}
    };

    explicit BCPlayhead(BCProcessor& owner);

    // What a view shows, read at one moment.
    struct Snapshot
    {
        bool syncToHost = true;
        bool playing = false;
        double bpm = 120.0;
        BCLoopLength loopLength = BCLoopLengths::oneBar;
        juce::Range<double> loopRange;
        juce::int64 position = 0;
        double sampleRate = 44100.0;
    };

    // Waits for the audio block that is running, if any.
    Snapshot snapshot() const;

    // Only setSyncToHost looks at its trailing flag: it notifies only when it is true.
    void setLoopRange(juce::Range<double> const& range, bool notify = true);
    void setBpm(double newBpm, bool notify = true);
    void setPlaying(bool shouldPlay, bool notify = true);
    void setLoopLength(BCLoopLength length, bool notify = true);
    void setSyncToHost(bool sync, bool notify);

    // The user's edit of the loop range: one undo step, stored in the state at once.
    void editLoopRange(juce::Range<double> const& range);
    void resetLoopRange() { editLoopRange(BCGlobal::loopRangeDefault); }

    // The step the loop range moves in on a grid: whole grid cells. Any grid value is taken as
    // the nearest one there is.
    static double loopStep(BCGridQuantization grid);

    // The range on the grid of the step: each end at the nearest step, at least one step wide.
    static juce::Range<double> snapLoopRange(juce::Range<double> range, double step);
    // Moves the loop range onto whole cells of the grid. Notifies also when the range stays, so
    // that a view shows it on the grid's steps.
    void snapLoopRangeTo(BCGridQuantization grid);

    // Where on the curve (0..1) the audio reads now, NaN while the transport is stopped; nothing
    // when the audio block holds the playhead just now, so that a frame never waits for it.
    std::optional<float> tryReadCurvePosition() const;

    // Reads the loop range from the model's state child.
    void loadState(juce::ValueTree& state);

    // Called by prepareToPlay: stores the rate and runs the full table update.
    void setSampleRate(double newSampleRate);

    // Recomputes every sample table from bpm and sampleRate.
    void updateTables();

    // The loop range kept inside the curve (0..64) and at least one sixty-fourth wide.
    static juce::Range<double> limitLoopRange(juce::Range<double> range);

    // Whether a tempo and a sample rate give loop lengths that every reader can use: at least
    // one sample for the shortest loop, and within int for the longest.
    static bool tablesFit(double bpm, double sampleRate);

    // The loop range as the loop reads it: a window of the curve (0..1) in the fractions the
    // curve's scale gives. A range the tables cannot place reads the whole curve.
    struct ReadWindow
    {
        float width = 1.0f;
        float offset = 0.0f;
    };
    ReadWindow readWindow() const noexcept;

    // The current loop length in whole samples, at least one.
    juce::int64 loopSamples() const noexcept;

    // The place in a loop of the given length, never negative: a host's count-in before zero still
    // finds its place.
    static juce::int64 wrapPosition(juce::int64 position, juce::int64 loopSamples) noexcept;

    // Where on the curve (0..1) the loop reads at a place in it (0 <= phase < loopSamples).
    static float curvePosition(juce::int64 phase, juce::int64 loopSamples, ReadWindow window) noexcept;

    // Positions never leave +-2^53, where doubles still count single samples and the audio
    // callback can add blocks for ages without overflowing.
    static constexpr juce::int64 positionLimit = juce::int64(1) << 53;

    // Loop lengths in bars, in BCLoopLength order.
    static constexpr double loopLengthBars[BCLoopLengths::count] = {0.0625, 0.125, 0.25, 0.5, 1.0,
                                                                    2.0,    4.0,   8.0,  16.0};

    BCListenerList<Listener> listeners;

private:
    // The audio thread moves the position and follows the host through these; the state tree
    // reads the loop range while a curve lock may be held, where the callback lock may not be taken.
    friend class BCAudioCallback;
    friend class BCLearnedCommands;
    friend class BCStateTree;
    // Tests set up and read the audio thread's fields, which no operation reaches.
    friend struct BCModelTestAccess;

    double sampleRate = 44100.0;
    juce::int64 position = 0;
    BCProcessor* processor;
    bool syncToHost = true;
    bool playing = false;
    // Atomic: their setters compare before they lock, while the audio thread may be setting them.
    std::atomic<double> bpm{120.0};
    double loopLengthSamples[BCLoopLengths::count] = {};
    std::atomic<BCLoopLength> loopLength{BCLoopLengths::oneBar};
    juce::Range<double> loopRange = BCGlobal::loopRangeDefault;
    double samplesPerBar = 0.0;
    double samplesPerQuarter = 0.0;
    double curveSamples = 0.0;
    juce::int64 samplesPerBarFloor = 0;

    enum Kind
    {
        syncKind,
        transportKind,
        tempoKind,
        loopLengthKind,
        loopRangeKind
    };

    // Bar, quarter and loop lengths; tempo changes and the transport update only these.
    void updateBarTables();
    void switchOffSyncInStandalone();
    BCNotifier::Change change();
    void deliver(BCNotifier::Bits bits);

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCPlayhead)
};
