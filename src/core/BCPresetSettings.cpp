#include "BCPresetSettings.h"

#include "BCManager.h"
#include "BCPluginType.h"
#include "BCProcessor.h"
#include "BCQuickPresets.h"
#include "BCState.h"
#include "BCStateTree.h"
#include "BCStoredValues.h"
#include "BCTreeIdentifiers.h"

namespace ids = BCTreeIdentifiers;

BCPresetSettings::BCPresetSettings(BCState& owner) : state(owner)
{
}

void BCPresetSettings::capture(juce::ValueTree& preset, int quickChoice)
{
    auto& manager = state.manager;

    float dryWet;
    bool byPass;
    {
        auto& o = manager.dryWet;
        const juce::ScopedLock sl(o.lock);
        dryWet = o.dryWetAmount;
        byPass = o.byPassActive;
    }

    float smooth, threshold;
    bool reverse;
    {
        auto& o = manager.panner;
        const juce::ScopedLock sl(o.lock);
        smooth = o.smooth;
        threshold = o.threshold;
        reverse = o.reverseThresholdActive;
    }

    int loopLength;
    juce::Range<double> loopRange;
    bool sync;
    double bpm;
    {
        auto& o = manager.playhead;
        const juce::ScopedLock sl(manager.processor.getCallbackLock());
        loopLength = o.loopLength;
        loopRange = o.loopRange;
        sync = o.syncToHost;
        bpm = o.bpm;
    }

    int grid, steps;
    bool snap, infinity;
    {
        auto& o = manager.sequencer;
        const juce::ScopedLock sl(o.criticalSection);
        grid = o.gridQuantization;
        snap = o.gridQuantizationActive;
        infinity = o.infinityActive;
        steps = o.infinitySteps;
    }

    auto set = [&preset](const juce::Identifier& id, const juce::var& value)
    { preset.setProperty(id, value, nullptr); };
    set(ids::quickPresetComboSelected, quickChoice == 0 ? BCQuickPresetChoice::none : quickChoice);
    set(ids::dryWetAtt, (double)dryWet);
    set(ids::byPassAtt, byPass);
    set(ids::smoothAtt, (double)smooth);
    set(ids::thresholdSliderAtt, (double)threshold);
    set(ids::thresholdReverseButtonAtt, reverse);
    set(ids::loopLengthAtt, loopLength);
    set(ids::loopRangeMin, loopRange.getStart());
    set(ids::loopRangeMax, loopRange.getEnd());
    set(ids::syncToHostAtt, sync);
    set(ids::bpm, bpm);
    BCStateTree::writeCurve(manager.curve, preset, nullptr);
    set(ids::gridQuantizationAtt, grid);
    set(ids::snapToGridButtonAtt, snap);
    set(ids::InfinityButtonAtt, infinity);
    set(ids::InfinityCounterAtt, steps);
}

void BCPresetSettings::apply(const juce::ValueTree& preset)
{
    // A setting the element lacks stays as it is.
    auto& manager = state.manager;
    auto& dryWet = manager.dryWet;
    if (const auto v = BCStoredValues::real(preset, ids::dryWetAtt))
        dryWet.setDryWet(*v);
    if (const auto v = BCStoredValues::flag(preset, ids::byPassAtt))
        dryWet.setByPassActive(*v);

    auto& panner = manager.panner;
    if (const auto v = BCStoredValues::real(preset, ids::smoothAtt))
        panner.setSmooth(*v);
    if (const auto v = BCStoredValues::real(preset, ids::thresholdSliderAtt))
        panner.setThreshold(*v);
    if (const auto v = BCStoredValues::flag(preset, ids::thresholdReverseButtonAtt))
        panner.setReverseThresholdActive(*v);

    auto& playhead = manager.playhead;
    if (const auto v = BCStoredValues::integer(preset, ids::loopLengthAtt, 0, BCLoopLengths::count - 1))
        playhead.setLoopLength((BCLoopLength)*v);
    if (const auto v = BCStoredValues::range<double>(preset, ids::loopRangeMin, ids::loopRangeMax))
        playhead.setLoopRange(*v);
    if (!BCPluginType::isStandalone())
        if (const auto v = BCStoredValues::flag(preset, ids::syncToHostAtt))
            playhead.setSyncToHost(*v, true);

    state.tree.loadCurve(preset, false);

    auto& sequencer = manager.sequencer;
    if (const auto v =
            BCStoredValues::integer(preset, ids::gridQuantizationAtt, 0, BCGridQuantizations::count - 1))
        sequencer.setGridQuantization(*v);
    if (const auto v = BCStoredValues::flag(preset, ids::snapToGridButtonAtt))
        sequencer.setGridQuantizationActive(*v);
    if (const auto v = BCStoredValues::flag(preset, ids::InfinityButtonAtt))
        sequencer.setInfinityActive(*v);
    if (const auto v = BCStoredValues::integer(preset, ids::InfinityCounterAtt, 1, 64))
        sequencer.setInfinitySteps((unsigned char)*v);
}
