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

    const auto dryWet = manager.dryWet.snapshot();
    const auto panner = manager.panner.snapshot();
    const auto playhead = manager.playhead.snapshot();
    const auto sequencer = manager.sequencer.snapshot();

    auto set = [&preset](const juce::Identifier& id, const juce::var& value)
    { preset.setProperty(id, value, nullptr); };
    set(ids::quickPresetComboSelected, quickChoice == 0 ? BCQuickPresetChoice::none : quickChoice);
    set(ids::dryWetAtt, (double)dryWet.dryWetAmount);
    set(ids::byPassAtt, dryWet.byPassActive);
    set(ids::smoothAtt, (double)panner.smooth);
    set(ids::thresholdSliderAtt, (double)panner.threshold);
    set(ids::thresholdReverseButtonAtt, panner.reverseThresholdActive);
    set(ids::loopLengthAtt, (int)playhead.loopLength);
    set(ids::loopRangeMin, playhead.loopRange.getStart());
    set(ids::loopRangeMax, playhead.loopRange.getEnd());
    set(ids::syncToHostAtt, playhead.syncToHost);
    set(ids::bpm, playhead.bpm);
    BCStateTree::writeCurve(manager.curve, preset, nullptr);
    set(ids::gridQuantizationAtt, (int)sequencer.gridQuantization);
    set(ids::snapToGridButtonAtt, sequencer.gridQuantizationActive);
    set(ids::InfinityButtonAtt, sequencer.infinityActive);
    set(ids::InfinityCounterAtt, (int)sequencer.infinitySteps);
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
