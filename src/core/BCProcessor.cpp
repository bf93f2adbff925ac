#include "BCProcessor.h"

#include "BCEditor.h"
#include "BCTreeIdentifiers.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Host positions are kept where 64-bit sums of them cannot overflow.
juce::int64 limitPosition(juce::int64 samples)
{
    return juce::jlimit(-BCPlayhead::positionLimit, BCPlayhead::positionLimit, samples);
}

juce::int64 limitPosition(double samples)
{
    const auto limit = (double)BCPlayhead::positionLimit;
    return std::isnan(samples) ? 0 : (juce::int64)juce::jlimit(-limit, limit, samples);
}

// The place in a loop, never negative: a host's count-in before zero still finds its place.
juce::int64 wrapPosition(juce::int64 position, juce::int64 loopSamples)
{
    const auto phase = position % loopSamples;
    return phase < 0 ? phase + loopSamples : phase;
}

// A loop length in whole samples, at least one.
juce::int64 loopLengthInSamples(double samples)
{
    return samples >= 1.0 ? (juce::int64)juce::jmin(samples, (double)std::numeric_limits<int>::max()) : 1;
}

// Gains this close to silence are silence: no subnormal number reaches the samples.
float flushed(float gain)
{
    return std::abs(gain) < 1.0e-6f ? 0.0f : gain;
}
} // namespace

BCProcessor::BCProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , parameters(*this, &undoManager, stateType, createParameterLayout())
    , manager(*this)
    , playhead(&manager.playhead)
{
    lifetimeAccess.release();
}

BCProcessor::~BCProcessor()
{
    lifetimeAccess.acquire();
}

void BCProcessor::MessageThreadAccess::acquire()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && !mm->currentThreadHasLockedMessageManager())
        lock.emplace();
}

bool BCProcessor::isStandalone()
{
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType ==
           juce::AudioProcessor::wrapperType_Standalone;
}

const juce::String BCProcessor::stateType{"PARAMETERS"};

juce::AudioProcessorValueTreeState::ParameterLayout BCProcessor::createParameterLayout()
{
    namespace ids = BCTreeIdentifiers;
    using juce::AudioParameterBool;
    using juce::AudioParameterFloat;
    using juce::AudioParameterInt;
    using juce::ParameterID;

    const juce::NormalisableRange<float> unit(0.0f, 1.0f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::dryWetAtt, 1}, BCGlobal::drywetID, unit,
                                                     BCGlobal::dryWetDefault));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::smoothAtt, 1}, BCGlobal::smootherID,
                                                     unit, BCGlobal::smoothDefault));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::tensionAtt, 1}, BCGlobal::tensionID,
                                                     unit, BCGlobal::tensionDefault));
    layout.add(
        std::make_unique<AudioParameterBool>(ParameterID{ids::byPassAtt, 1}, BCGlobal::byPassToggleID, true));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::complexModeAtt, 1},
                                                   BCGlobal::complexityID, 0, 2, 1));
    layout.add(
        std::make_unique<AudioParameterBool>(ParameterID{ids::keyLockAtt, 1}, BCGlobal::keyLockID, false));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::InfinityButtonAtt, 1},
                                                    BCGlobal::infinityToggleID, false));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::InfinityCounterAtt, 1},
                                                   BCGlobal::infinityCounterID, 1, 64, 1));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::editorToolsAtt, 1},
                                                   BCGlobal::curveSelectorID, 0, 2, 1));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::gridQuantizationAtt, 1},
                                                   BCGlobal::quantizationID, 1, 12, 8));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::loopLengthAtt, 1},
                                                   BCGlobal::sequencerLenghtID, 1, 9, 5));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::snapToGridButtonAtt, 1},
                                                    BCGlobal::snapToGridID, true));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::thresholdSliderAtt, 1},
                                                     BCGlobal::thresholdID, unit, 1.0f));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::thresholdReverseButtonAtt, 1},
                                                    BCGlobal::reverseThresholdID, false));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::linkRangeButtonAtt, 1},
                                                    BCGlobal::rangeValuesLinkID, false));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::bpmSliderAtt, 1}, "bpm",
                                                     juce::NormalisableRange<float>(10.0f, 999.0f), 120.0f));
    if (!isStandalone())
        layout.add(
            std::make_unique<AudioParameterBool>(ParameterID{ids::syncToHostAtt, 1}, "Synch to Host", true));
    return layout;
}

void BCProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int channels = getTotalNumOutputChannels();
    wetCopy.setSize(channels, juce::jlimit(0, maxPreparedBlockSize, maximumExpectedSamplesPerBlock));
    manager.panner.setNumChannels(channels);
    playhead->setSampleRate(sampleRate);

    auto& midiOut = manager.midiOut;
    const juce::ScopedLock sl(midiOut.lock);
    midiOut.outBuffer.ensureSize(midiOutReserve);
}

BCProcessor::CommandNumbers::CommandNumbers()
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

// ---- audio callback -----------------------------------------------------------------------------

void BCProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    measurePeaks(buffer, inputPeaks);

    if (playhead->syncToHost)
        followHost();

    // Grows only for a block longer than any before; shorter ones reuse the prepared room.
    wetCopy.makeCopyOf(buffer, true);

    handleControlChanges(midiMessages);
    pan(numSamples);
    sendPanPosition(midiMessages, numSamples);
    mixDryWet(buffer, numSamples);

    measurePeaks(buffer, outputPeaks);

    if (!playhead->syncToHost)
        playhead->position = limitPosition(limitPosition(playhead->position) + numSamples);
}

void BCProcessor::measurePeaks(const juce::AudioBuffer<float>& buffer, std::atomic<float> (&peaks)[2]) const
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() > 0)
        peaks[0].exchange(buffer.getMagnitude(0, 0, numSamples));
    if (getTotalNumOutputChannels() >= 2 && buffer.getNumChannels() >= 2)
        peaks[1].exchange(buffer.getMagnitude(1, 0, numSamples));
}

void BCProcessor::followHost()
{
    // Without a play head, or when it knows nothing, the toolkit's defaults: stopped at 0, 120 bpm.
    juce::AudioPlayHead::PositionInfo info;
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            info = *position;

    // Only a change of transport is passed on: it restarts the position (set again below) and
    // tells the interface, which would otherwise get a posted message every block.
    if (info.getIsPlaying() != playhead->playing)
        playhead->setPlaying(info.getIsPlaying());

    playhead->setBpm(info.getBpm().orFallback(120.0));

    const auto time = info.getTimeInSamples().orFallback(0);
    const auto ppq = info.getPpqPosition().orFallback(0.0);
    if (time != 0)
        playhead->position = limitPosition((juce::int64)time);
    else if (ppq != 0.0)
        playhead->position = limitPosition(std::floor(ppq * playhead->samplesPerQuarter));
    else
        playhead->position = 0;
}

void BCProcessor::handleControlChanges(const juce::MidiBuffer& midi)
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

void BCProcessor::runLearnedCommands(int cc, int value, const Mappings& mappings)
{
    auto& curve = manager.curve;
    auto& dryWet = manager.dryWet;
    auto& panner = manager.panner;
    auto& sequencer = manager.sequencer;
    const auto& c = commands;
    const bool trigger = value == 127;
    const float unit = (float)value / 127.0f;

    const auto is = [&mappings, cc](juce::uint8 command) {
        return command < mappings.size() && mappings[command] != BCGlobal::noMapping &&
               mappings[command] == cc;
    };

    // Toggles read and write under the object's lock, so that a change from the interface in
    // between is not lost.
    if (trigger)
    {
        if (is(c.dice))
            curve.generateRandomCurve();
        else if (is(c.resetSequence))
            curve.removeUnlockedPoints(true);
        else if (is(c.byPassToggle))
        {
            const juce::ScopedLock sl(dryWet.lock);
            dryWet.setByPassActive(!dryWet.byPassActive);
        }
        else if (is(c.infinityToggle))
        {
            const juce::ScopedLock sl(sequencer.criticalSection);
            sequencer.setInfinityActive(!sequencer.infinityActive);
        }
        else if (is(c.keyLock))
        {
            const juce::ScopedLock sl(curve.criticalSection);
            curve.setLockActive(!curve.lockActive);
        }
        else if (is(c.keyLockReset))
            curve.resetLock();
        else if (is(c.snapToGrid))
        {
            const juce::ScopedLock sl(sequencer.criticalSection);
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
        playhead->setLoopLength((BCLoopLength)((int)(unit * 8.0f + 1.0f) - 1));
    else if (is(c.curveSelector))
        curve.setSelectedCurve((BCCurve::Point::Type)(2 * value / 127));
    else if (is(c.rangeLoopLeft))
    {
        const auto range = playhead->loopRange;
        const double start = (range.getEnd() - 1.0) * value / 127.0;
        playhead->setLoopRange({start, juce::jmax(range.getEnd(), start)});
    }
    else if (is(c.rangeLoopRight))
    {
        const auto range = playhead->loopRange;
        const double first = range.getStart() + 1.0;
        const double end = (64.0 - first) * value / 127.0 + first;
        playhead->setLoopRange({range.getStart(), juce::jmax(end, range.getStart())});
    }
    else if (is(c.rangeValueMax))
    {
        const juce::ScopedLock sl(curve.criticalSection);
        const auto range = curve.valuesRange;
        const float lowest = range.getStart() + BCCurve::minimumRangeSpan;
        const float end = (1.0f - lowest) * (float)value / 127.0f + lowest;
        curve.setValuesRange({range.getStart(), juce::jmax(end, range.getStart())});
    }
    else if (is(c.rangeValueMin))
    {
        const juce::ScopedLock sl(curve.criticalSection);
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
            const juce::ScopedLock sl(panner.lock);
            panner.setReverseThresholdActive(!panner.reverseThresholdActive);
        }
        else if (is(c.valuesRangeLink))
        {
            const juce::ScopedLock sl(curve.criticalSection);
            curve.setLinkRangeValuesActive(!curve.linkRangeActive);
        }

        for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
            if (is(c.quickPresets[slot]))
                manager.state.loadQuickPreset(slot);
    }
}

void BCProcessor::pan(int numSamples)
{
    auto& panner = manager.panner;
    const juce::ScopedLock sl(panner.lock);

    // A mono bus has no side to pan to; a host may also hand over fewer channels than it announced.
    if (numSamples <= 0 || panner.numChannels == 1 || wetCopy.getNumChannels() < 2)
        return;

    // The gate listens to the right input. Written so that a NaN level (or threshold) centres too.
    const float level = wetCopy.getMagnitude(1, 0, numSamples);
    const bool centred =
        panner.reverseThresholdActive ? !(level >= panner.threshold) : !(level <= panner.threshold);

    const auto& ph = *playhead;
    const auto loopSamples =
        loopLengthInSamples(ph.loopLengthSamples[juce::jmin((int)ph.loopLength, BCLoopLengths::count - 1)]);

    // The loop range on the curve, in the fractions the curve's scale gives.
    const auto range = ph.loopRange;
    const auto barFloor = (double)ph.samplesPerBarFloor;
    float width = (float)((double)(float)((range.getEnd() - range.getStart()) * barFloor) / ph.curveSamples);
    float offset = (float)((double)(float)(range.getStart() * barFloor) / ph.curveSamples);
    if (!(width > 0.0f && std::isfinite(width) && std::isfinite(offset)))
    {
        width = 1.0f;
        offset = 0.0f;
    }
    const float lastStepOfRange = std::ceil((width + offset) * 64.0f);

    const int chunk = BCPanner::chunkLength(panner.smooth);
    auto previous = limitPosition(ph.position);
    auto& ramp = panner.panRamp;

    for (int done = 0; done < numSamples;)
    {
        // Read at the end of the chunk: the ramp then arrives about when the curve does.
        const auto phase = wrapPosition(previous + chunk, loopSamples);
        previous = phase;
        const float x = std::fmod((float)phase / (float)loopSamples, width) + offset;

        if (ph.playing && manager.sequencer.infinityActive)
            countEndlessPasses(x, lastStepOfRange);

        const float target = centred ? 0.0f : flushed(1.0f - 2.0f * manager.curve.getValueAtPosition(x));
        ramp.setTargetValue(target);

        const int length = juce::jmin(chunk, numSamples - done);
        if (ramp.isSmoothing())
        {
            auto* left = wetCopy.getWritePointer(0, done);
            auto* right = wetCopy.getWritePointer(1, done);
            for (int i = 0; i < length; ++i)
            {
                const float p = ramp.getNextValue();
                panner.lastPan = p;
                (p <= 0.0f ? right : left)[i] *= 1.0f - std::abs(p);
            }
        }
        else if (target != 0.0f && !wetCopy.hasBeenCleared())
        {
            wetCopy.applyGain(target <= 0.0f ? 1 : 0, done, length, flushed(1.0f - std::abs(target)));
        }

        done += length;
    }
}

void BCProcessor::countEndlessPasses(float x, float lastStepOfRange)
{
    auto& sequencer = manager.sequencer;
    const float step = std::ceil(x * 64.0f);
    if (step == sequencer.infinityLastStep)
        return;

    if (step == lastStepOfRange && ++sequencer.infinityPassCount >= sequencer.infinitySteps)
    {
        manager.curve.generateRandomCurve();
        sequencer.infinityPassCount = 0;
    }
    sequencer.infinityLastStep = step;
}

void BCProcessor::sendPanPosition(juce::MidiBuffer& midi, int numSamples)
{
    auto& out = manager.midiOut;
    const juce::ScopedLock sl(out.lock);

    // The host gets this block's incoming events and this block's control changes, all inside the
    // block; nothing of an earlier block.
    auto& outgoing = out.outBuffer;
    outgoing.clear();
    const int lastSample = juce::jmax(0, numSamples - 1);
    int time = 0;
    for (const auto event : midi)
    {
        time = juce::jlimit(0, lastSample, event.samplePosition);
        outgoing.addEvent(event.data, event.numBytes, time);
    }

    if (out.outActive)
    {
        const auto value =
            (juce::uint8)((int)((manager.panner.lastPan + 1.0f) * 127.0f * -0.5f + 127.0f) & 0x7F);
        const auto controller = (juce::uint8)(out.ccOut & 0x7F);
        const auto add = [&](int status)
        {
            const juce::uint8 bytes[] = {(juce::uint8)status, controller, value};
            outgoing.addEvent(bytes, 3, time);
        };

        if (out.midiChannelOut == 0)
            for (int status = 0xB0; status <= 0xBF; ++status)
                add(status);
        else
            add(0xB0 + juce::jmin((int)out.midiChannelOut, 16) - 1);
    }

    midi.swapWith(outgoing);
}

void BCProcessor::mixDryWet(juce::AudioBuffer<float>& buffer, int numSamples)
{
    auto& dryWet = manager.dryWet;
    const juce::ScopedLock sl(dryWet.lock);

    const float wet = flushed(dryWet.getWetGain());

    // A new instance has no previous block to ramp from: it starts where the mix stands, so that
    // its first block (often right after a restore) never boosts.
    if (!(dryWet.lastWet >= 0.0f && dryWet.lastWet <= 1.0f))
        dryWet.lastWet = wet;

    const int length = juce::jmin(numSamples, wetCopy.getNumSamples());
    if (length > 0)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGainRamp(ch, 0, length, 1.0f - dryWet.lastWet, 1.0f - wet);

        const int mixed =
            juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels(), wetCopy.getNumChannels());
        for (int ch = 0; ch < mixed; ++ch)
            buffer.addFromWithRamp(ch, 0, wetCopy.getReadPointer(ch), length, dryWet.lastWet, wet);
    }

    dryWet.lastWet = wet;
}

bool BCProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorEditor* BCProcessor::createEditor()
{
    return new BCEditor(*this);
}

void BCProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const MessageThreadAccess access;
    manager.state.saveState();

    // A model change that has not reached its parameter yet (a learned command, a preset) would
    // otherwise be saved with the parameter's older value.
    parameterSync.updateParameters();

    // copyState writes the parameters' current values into the tree first: the tree's own timer
    // may not have run since the last change.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary(*xml, destData);
}

juce::ValueTree BCProcessor::readStateBlock(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != stateMagic)
        return {};

    // The length counts the text without its terminator; a block shorter than it says is cut off.
    const auto length = (juce::int64)juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length <= 0 || length > (juce::int64)sizeInBytes - 8)
        return {};

    auto tree = BCState::readStoredTree(bytes + 8, (size_t)length, stateType);
    if (!tree.isValid())
        return {};

    // A parameter value that is no number keeps the parameter's current value; the parameter tree
    // limits every other value to the parameter's range.
    static const juce::Identifier paramType{"PARAM"}, paramId{"id"}, paramValue{"value"};
    for (auto child : tree)
    {
        if (!child.hasType(paramType) || !child.hasProperty(paramValue))
            continue;

        if (auto* parameter = parameters.getParameter(child.getProperty(paramId).toString()))
            if (!std::isfinite((double)child.getProperty(paramValue)))
                child.setProperty(paramValue, parameter->convertFrom0to1(parameter->getValue()), nullptr);
    }
    return tree;
}

void BCProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto tree = readStateBlock(data, sizeInBytes);
    if (!tree.isValid())
        return;

    const MessageThreadAccess access;

    // Assigned, not replaced through the parameter tree: the undo history stays.
    parameters.state = tree;
    manager.state.loadState();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BCProcessor();
}
