#include "BCLearnedCommands.h"

#include "BCManager.h"

BCLearnedCommands::BCLearnedCommands(BCManager& m) : manager(m)
{
}

BCLearnedCommands::CommandNumbers::CommandNumbers()
    : dice(BCMidiLearn::getIndexForId(BCGlobal::globalDiceID))
    , resetSequence(BCMidiLearn::getIndexForId(BCGlobal::resetSequenceID))
    , complexity(BCMidiLearn::getIndexForId(BCGlobal::complexityID))
    , byPassToggle(BCMidiLearn::getIndexForId(BCGlobal::byPassToggleID))
    , byPassAcross(BCMidiLearn::getIndexForId(BCGlobal::byPassAcrossID))
    , infinityToggle(BCMidiLearn::getIndexForId(BCGlobal::infinityToggleID))
    , infinityCounter(BCMidiLearn::getIndexForId(BCGlobal::infinityCounterID))
    , dryWet(BCMidiLearn::getIndexForId(BCGlobal::drywetID))
    , smoother(BCMidiLearn::getIndexForId(BCGlobal::smootherID))
    , tension(BCMidiLearn::getIndexForId(BCGlobal::tensionID))
    , quantization(BCMidiLearn::getIndexForId(BCGlobal::quantizationID))
    , sequencerLength(BCMidiLearn::getIndexForId(BCGlobal::sequencerLenghtID))
    , keyLock(BCMidiLearn::getIndexForId(BCGlobal::keyLockID))
    , keyLockReset(BCMidiLearn::getIndexForId(BCGlobal::keyLockResetID))
    , snapToGrid(BCMidiLearn::getIndexForId(BCGlobal::snapToGridID))
    , curveSelector(BCMidiLearn::getIndexForId(BCGlobal::curveSelectorID))
    , rangeLoopLeft(BCMidiLearn::getIndexForId(BCGlobal::rangeLoopLeftID))
    , rangeLoopRight(BCMidiLearn::getIndexForId(BCGlobal::rangeLoopRightID))
    , rangeValueMax(BCMidiLearn::getIndexForId(BCGlobal::rangeValueMaxID))
    , rangeValueMin(BCMidiLearn::getIndexForId(BCGlobal::rangeValueMinID))
    , threshold(BCMidiLearn::getIndexForId(BCGlobal::thresholdID))
    , reverseThreshold(BCMidiLearn::getIndexForId(BCGlobal::reverseThresholdID))
    , valuesRangeLink(BCMidiLearn::getIndexForId(BCGlobal::rangeValuesLinkID))
    , drawSine(BCMidiLearn::getIndexForId(BCGlobal::drawSineID))
    , drawRect(BCMidiLearn::getIndexForId(BCGlobal::drawRectID))
    , drawTri(BCMidiLearn::getIndexForId(BCGlobal::drawTriID))
{
    for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
        quickPresets[slot] = BCMidiLearn::getIndexForId("Quick_Preset_" + juce::String(slot + 1));
}

void BCLearnedCommands::handleControlChanges(const juce::MidiBuffer& midi)
{
    auto& learn = manager.midiLearn;
    Mappings mappings{};
    bool mappingsRead = false;

    for (const auto event : midi)
    {
        if (event.numBytes < 3)
            continue;

        const auto status = event.data[0];
        const int channel = learn.midiInputChannel;
        if (channel != 0 && (status >= 0xF0 || (status & 0x0F) + 1 != channel))
            continue;

        // Data bytes above 127 make no control change.
        const int cc = event.data[1], value = event.data[2];
        if ((status & 0xF0) != 0xB0 || cc > 127 || value > 127)
            continue;

        if (learn.active)
        {
            if (learn.mappingComponent != BCGlobal::noMapping)
                learn.setMappingComponent((unsigned char)cc);
            continue;
        }

        if (!mappingsRead)
        {
            mappings = learn.getMappings();
            mappingsRead = true;
        }
        runLearnedCommands(cc, value, mappings);
    }
}

void BCLearnedCommands::runLearnedCommands(int cc, int value, const Mappings& mappings)
{
    auto& curve = manager.curve;
    auto& dryWet = manager.dryWet;
    auto& panner = manager.panner;
    auto& sequencer = manager.sequencer;
    auto& playhead = manager.playhead;
    const auto& c = commands;
    const bool trigger = value == 127;
    const float unit = (float)value / 127.0f;
    bool rangeChanged = false;

    const auto is = [&mappings, cc](juce::uint8 command) {
        return command < mappings.size() && mappings[command] != BCGlobal::noMapping &&
               mappings[command] == cc;
    };

    // Toggles read and write inside one change of the object, so that a change from the interface
    // in between is not lost.
    if (trigger)
    {
        if (is(c.dice))
            curve.generateRandomCurve();
        else if (is(c.resetSequence))
            curve.removeUnlockedPoints(true);
        else if (is(c.byPassToggle))
        {
            const auto changing = dryWet.change();
            dryWet.setByPassActive(!dryWet.byPassActive);
        }
        else if (is(c.infinityToggle))
        {
            const auto changing = sequencer.change();
            sequencer.setInfinityActive(!sequencer.infinityActive);
        }
        else if (is(c.keyLock))
        {
            const auto changing = curve.change();
            curve.setLockActive(!curve.lockActive);
        }
        else if (is(c.keyLockReset))
            curve.resetLock();
        else if (is(c.snapToGrid))
        {
            const auto changing = sequencer.change();
            sequencer.setGridQuantizationActive(!sequencer.gridQuantizationActive);
        }
        else if (is(c.drawSine))
            curve.setCurveShape(BCShape::sine);
        else if (is(c.drawRect))
            curve.setCurveShape(BCShape::rectangle);
        else if (is(c.drawTri))
            curve.setCurveShape(BCShape::sawtooth);
    }

    if (is(c.byPassAcross))
        dryWet.setAcrossActive(value < 60);
    else if (is(c.complexity))
        curve.setComplexity((BCComplexity)(value < 42 ? 0 : value < 80 ? 1 : 2));
    else if (is(c.infinityCounter))
        sequencer.setInfinitySteps((unsigned char)(63 * value / 127 + 1));
    else if (is(c.dryWet))
        dryWet.setDryWet(unit);
    else if (is(c.smoother))
        panner.setSmooth(unit);
    else if (is(c.tension))
    {
        // Recognised, but nothing follows the tension.
    }
    else if (is(c.quantization))
        sequencer.setGridQuantization((int)(unit * 11.0f + 1.0f) - 1);
    else if (is(c.sequencerLength))
        playhead.setLoopLength((BCLoopLength)((int)(unit * 8.0f + 1.0f) - 1));
    else if (is(c.curveSelector))
        curve.setSelectedCurve((BCCurve::Point::Type)(2 * value / 127));
    else if (is(c.rangeLoopLeft))
    {
        rangeChanged = true;
        const auto range = playhead.loopRange;
        const double start = (range.getEnd() - 1.0) * value / 127.0;
        playhead.setLoopRange({start, juce::jmax(range.getEnd(), start)});
    }
    else if (is(c.rangeLoopRight))
    {
        rangeChanged = true;
        const auto range = playhead.loopRange;
        const double first = range.getStart() + 1.0;
        const double end = (64.0 - first) * value / 127.0 + first;
        playhead.setLoopRange({range.getStart(), juce::jmax(end, range.getStart())});
    }
    else if (is(c.rangeValueMax))
    {
        rangeChanged = true;
        const auto changing = curve.change();
        const auto range = curve.valuesRange;
        const float lowest = range.getStart() + BCCurve::minimumRangeSpan;
        const float end = (1.0f - lowest) * (float)value / 127.0f + lowest;
        curve.setValuesRange({range.getStart(), juce::jmax(end, range.getStart())});
    }
    else if (is(c.rangeValueMin))
    {
        rangeChanged = true;
        const auto changing = curve.change();
        const auto range = curve.valuesRange;
        const float highest = range.getEnd() - BCCurve::minimumRangeSpan;
        const float start = (-highest) * (float)value / 127.0f + highest;
        curve.setValuesRange({start, juce::jmax(range.getEnd(), start)});
    }
    else if (is(c.threshold))
        panner.setThreshold(unit);

    if (trigger)
    {
        if (is(c.reverseThreshold))
        {
            const auto changing = panner.change();
            panner.setReverseThresholdActive(!panner.reverseThresholdActive);
        }
        else if (is(c.valuesRangeLink))
        {
            const auto changing = curve.change();
            curve.setLinkRangeValuesActive(!curve.linkRangeActive);
        }

        for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
            if (is(c.quickPresets[slot]))
                manager.state.loadQuickPreset(slot);
    }

    // Stored as the interface stores its own range edits, one undo step each, so that reopening the
    // editor, undo or redo never bring the old range back. Off the message thread both are requests
    // that the message thread carries out in this order.
    if (rangeChanged)
    {
        manager.state.beginNewTransaction();
        manager.state.saveState();
    }
}
