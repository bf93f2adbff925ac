#include "BCParameterSync.h"

#include "BCProcessor.h"
#include "BCTreeIdentifiers.h"

#include <cmath>

namespace
{
bool isOn(float parameterValue)
{
    return parameterValue >= 0.5f;
}

float asValue(bool on)
{
    return on ? 1.0f : 0.0f;
}
} // namespace

void BCParameterSync::Link::parameterChanged(const juce::String&, float newValue)
{
    // A host may hand over a value that is no number: the model keeps its last good one.
    if (!std::isfinite(newValue))
        return;

    started.fetch_add(1);
    if (!(writingBack.load() && juce::MessageManager::existsAndIsCurrentThread()))
        toModel(newValue);
    lastFromParameter.store(newValue);
    finished.fetch_add(1);
}

BCParameterSync::BCParameterSync(juce::AudioProcessorValueTreeState& p, BCManager& m)
    : parameters(p)
    , manager(m)
{
    namespace ids = BCTreeIdentifiers;
    auto& dryWet = manager.dryWet;
    auto& panner = manager.panner;
    auto& sequencer = manager.sequencer;
    auto& curve = manager.curve;
    auto& playhead = manager.playhead;
    auto& callbackLock = manager.processor.getCallbackLock();

    // The grid and the loop length count from 1 as parameters and from 0 in the model.
    link(
        links[0], ids::dryWetAtt, [&dryWet](float v) { dryWet.setDryWet(v); },
        [&dryWet] { return readLocked(dryWet.lock, dryWet.dryWetAmount); });
    link(
        links[1], ids::smoothAtt, [&panner](float v) { panner.setSmooth(v); },
        [&panner] { return readLocked(panner.lock, panner.smooth); });
    link(
        links[2], ids::byPassAtt, [&dryWet](float v) { dryWet.setByPassActive(isOn(v)); },
        [&dryWet] { return asValue(readLocked(dryWet.lock, dryWet.byPassActive)); });
    link(
        links[3], ids::keyLockAtt, [&curve](float v) { curve.setLockActive(isOn(v)); },
        [&curve] { return asValue(readLocked(curve.criticalSection, curve.lockActive)); });
    link(
        links[4], ids::InfinityButtonAtt, [&sequencer](float v) { sequencer.setInfinityActive(isOn(v)); },
        [&sequencer] { return asValue(readLocked(sequencer.criticalSection, sequencer.infinityActive)); });
    link(
        links[5], ids::InfinityCounterAtt,
        [&sequencer](float v)
        { sequencer.setInfinitySteps((unsigned char)juce::jlimit(1, 64, juce::roundToInt(v))); },
        [&sequencer] { return (float)readLocked(sequencer.criticalSection, sequencer.infinitySteps); });
    link(
        links[6], ids::gridQuantizationAtt,
        [&sequencer](float v) { sequencer.setGridQuantization(juce::roundToInt(v) - 1); },
        [&sequencer]
        { return (float)(readLocked(sequencer.criticalSection, sequencer.gridQuantization) + 1); });
    link(
        links[7], ids::loopLengthAtt,
        [&playhead](float v) {
            playhead.setLoopLength(
                (BCLoopLength)juce::jlimit(0, BCLoopLengths::count - 1, juce::roundToInt(v) - 1));
        },
        [&playhead, &callbackLock] { return (float)(readLocked(callbackLock, playhead.loopLength) + 1); });
    link(
        links[8], ids::snapToGridButtonAtt,
        [&sequencer](float v) { sequencer.setGridQuantizationActive(isOn(v)); },
        [&sequencer]
        { return asValue(readLocked(sequencer.criticalSection, sequencer.gridQuantizationActive)); });
    link(
        links[9], ids::thresholdSliderAtt, [&panner](float v) { panner.setThreshold(v); },
        [&panner] { return readLocked(panner.lock, panner.threshold); });
    link(
        links[10], ids::thresholdReverseButtonAtt,
        [&panner](float v) { panner.setReverseThresholdActive(isOn(v)); },
        [&panner] { return asValue(readLocked(panner.lock, panner.reverseThresholdActive)); });
    link(
        links[11], ids::linkRangeButtonAtt, [&curve](float v) { curve.setLinkRangeValuesActive(isOn(v)); },
        [&curve] { return asValue(readLocked(curve.criticalSection, curve.linkRangeActive)); });

    connections += dryWet.listeners.connect(this);
    connections += panner.listeners.connect(this);
    connections += sequencer.listeners.connect(this);
    connections += curve.listeners.connect(this);
    connections += playhead.listeners.connect(this);
}

BCParameterSync::~BCParameterSync()
{
    connections.clear();

    for (auto& l : links)
        parameters.removeParameterListener(l.id, &l);

    cancelPendingUpdate();
}

void BCParameterSync::link(Link& l, const juce::String& id, std::function<void(float)> toModel,
                           std::function<float()> fromModel)
{
    l.id = id;
    l.parameter = parameters.getParameter(id);
    l.value = parameters.getRawParameterValue(id);
    l.toModel = std::move(toModel);
    l.fromModel = std::move(fromModel);
    jassert(l.parameter != nullptr && l.value != nullptr);

    // The model starts from the parameter, as an editor's attachment would make it.
    l.parameterChanged(id, l.value->load());
    parameters.addParameterListener(id, &l);
}

void BCParameterSync::updateParameters()
{
    bool again = false;

    for (auto& l : links)
    {
        const auto finishedBefore = l.finished.load();
        const auto startedBefore = l.started.load();
        const float last = l.lastFromParameter.load();
        const float model = l.fromModel();
        // A parameter that a host left at no number gets the model's value back.
        const float current = l.value->load();
        if (std::isfinite(current) && (model == last || model == current))
            continue;

        // Only a quiet parameter tells a change made elsewhere from one a parameter write is
        // making right now, which wins anyway; look again later.
        if (startedBefore != finishedBefore || l.started.load() != startedBefore)
        {
            again = true;
            continue;
        }

        l.lastFromParameter.store(model);
        l.parameter->beginChangeGesture();
        l.writingBack = true;
        l.parameter->setValueNotifyingHost(l.parameter->convertTo0to1(model));
        l.writingBack = false;
        l.parameter->endChangeGesture();
    }

    if (again)
        triggerAsyncUpdate();
}
