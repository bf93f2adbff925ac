#pragma once

#include "core/BCManager.h"
#include "core/BCProcessor.h"

// What the audio thread keeps in the model objects and no operation reaches: tests and benchmarks
// set up a place in the loop or a pass count, and read the sample tables, the ramp and the links
// between the objects. The objects name this struct as their one friend outside the model.
struct BCModelTestAccess
{
    // The playhead.
    static juce::int64& position(BCPlayhead& p) { return p.position; }
    static BCProcessor* processor(BCPlayhead& p) { return p.processor; }
    static juce::Range<double>& loopRange(BCPlayhead& p) { return p.loopRange; }
    static double& curveSamples(BCPlayhead& p) { return p.curveSamples; }
    static double curveSamples(const BCPlayhead& p) { return p.curveSamples; }
    static double samplesPerBar(const BCPlayhead& p) { return p.samplesPerBar; }
    static double samplesPerQuarter(const BCPlayhead& p) { return p.samplesPerQuarter; }
    static juce::int64& samplesPerBarFloor(BCPlayhead& p) { return p.samplesPerBarFloor; }
    static juce::int64 samplesPerBarFloor(const BCPlayhead& p) { return p.samplesPerBarFloor; }
    static double& loopLengthSamples(BCPlayhead& p, int length) { return p.loopLengthSamples[length]; }
    static double loopLengthSamples(const BCPlayhead& p, int length) { return p.loopLengthSamples[length]; }

    // The sequencer: the grid as the audio thread and the curve read it, set without notifying.
    static BCManager& manager(BCSequencer& s) { return s.manager; }
    static BCPlayhead* playhead(BCSequencer& s) { return s.playhead; }
    static BCCurve* curve(BCSequencer& s) { return s.curve; }
    static std::atomic<BCGridQuantization>& gridQuantization(BCSequencer& s) { return s.gridQuantization; }
    static std::atomic<bool>& gridQuantizationActive(BCSequencer& s) { return s.gridQuantizationActive; }
    static std::atomic<int>& infinityPassCount(BCSequencer& s) { return s.infinityPassCount; }
    static const juce::CriticalSection& lock(BCSequencer& s) { return s.criticalSection; }

    // The panner.
    static BCManager* manager(BCPanner& p) { return p.manager; }
    static BCPlayhead* playhead(BCPanner& p) { return p.playhead; }
    static BCPanRamp& panRamp(BCPanner& p) { return p.panRamp; }
    static const BCPanRamp& panRamp(const BCPanner& p) { return p.panRamp; }
    static juce::uint8 numChannels(const BCPanner& p) { return p.numChannels; }
    static float lastPan(const BCPanner& p) { return p.lastPan; }
    static const juce::CriticalSection& lock(BCPanner& p) { return p.lock; }

    // The dry/wet mix.
    static BCManager* manager(BCDryWet& d) { return d.manager; }
    static float lastWet(const BCDryWet& d) { return d.lastWet; }
    static const juce::CriticalSection& lock(BCDryWet& d) { return d.lock; }
};
