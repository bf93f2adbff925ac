#include "core/BCParameterSync.h"

#include "core/BCProcessor.h"

#include <cmath>

void BCParameterSync::Link::parameterChanged(const juce::String&, float newValue)
{
    // A host may hand over a value that is no number: the model keeps its last good one.
    if (!std::isfinite(newValue))
        return;

    started.fetch_add(1);
    if (!(writingBack.load() && juce::MessageManager::existsAndIsCurrentThread()))
        setting.applyParameterValue(manager, newValue);
    lastFromParameter.store(newValue);
    finished.fetch_add(1);
}

BCParameterSync::BCParameterSync(juce::AudioProcessorValueTreeState& p, BCManager& m)
    : parameters(p)
    , manager(m)
    , updater(m.gate, [this] { updateParameters(); })
{
    for (const auto& setting : BCSettings::all())
        if (setting.linked)
            link(setting);

    connections += manager.dryWet.listeners.connect(this);
    connections += manager.panner.listeners.connect(this);
    connections += manager.sequencer.listeners.connect(this);
    connections += manager.curve.listeners.connect(this);
    connections += manager.playhead.listeners.connect(this);
}

BCParameterSync::~BCParameterSync()
{
    connections.clear();

    for (auto& l : links)
        parameters.removeParameterListener(l->id, l.get());
}

void BCParameterSync::link(const BCSettings::Setting& setting)
{
    auto& l = *links.emplace_back(std::make_unique<Link>(manager, setting));
    l.id = setting.parameterId.toString();
    l.parameter = parameters.getParameter(l.id);
    l.value = parameters.getRawParameterValue(l.id);
    jassert(l.parameter != nullptr && l.value != nullptr);

    // The model starts from the parameter, as an editor's attachment would make it.
    l.parameterChanged(l.id, l.value->load());
    parameters.addParameterListener(l.id, &l);
}

void BCParameterSync::updateParameters()
{
    bool again = false;

    for (auto& link : links)
    {
        auto& l = *link;
        const auto finishedBefore = l.finished.load();
        const auto startedBefore = l.started.load();
        const float last = l.lastFromParameter.load();
        const float model = l.setting.parameterValue(manager);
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
        updater.trigger();
}
