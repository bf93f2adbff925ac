#include "BCHostState.h"

#include "BCProcessor.h"
#include "BCStateBlob.h"
#include "BCStateRequests.h"
#include "BCTreeIdentifiers.h"

#include <cmath>

namespace
{
// Every parameter's value in the tree as the parameter holds it now; a value that is no number is
// written as the parameter's default, so that nothing unreadable is stored.
const juce::Identifier paramType{"PARAM"}, paramId{"id"}, paramValue{"value"};

void writeParameterValues(juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters,
                          bool fromParameters)
{
    for (auto child : tree)
    {
        if (!child.hasType(paramType))
            continue;

        auto* parameter = parameters.getParameter(child.getProperty(paramId).toString());
        if (parameter == nullptr)
            continue;

        auto value = fromParameters ? (double)parameter->convertFrom0to1(parameter->getValue())
                                    : (double)child.getProperty(paramValue);
        if (!std::isfinite(value))
            value = parameter->convertFrom0to1(parameter->getDefaultValue());
        if (fromParameters || !std::isfinite((double)child.getProperty(paramValue)))
            child.setProperty(paramValue, value, nullptr);
    }
}
} // namespace

BCHostState::BCHostState(BCProcessor& p) : processor(p), copy(p.parameters.state.createCopy())
{
    processor.parameters.state.addListener(this);
}

BCHostState::~BCHostState()
{
    processor.parameters.state.removeListener(this);
    cancelPendingUpdate();
}

void BCHostState::get(juce::MemoryBlock& destData)
{
    if (BCStateRequests::mayTouchTree())
    {
        takeInPending();
        processor.manager.state.saveState();

        // A model change that has not reached its parameter yet (a learned command, a preset) would
        // otherwise be saved with the parameter's older value.
        processor.parameterSync.updateParameters();

        // copyState writes the parameters' current values into the tree first: the tree's own timer
        // may not have run since the last change.
        auto tree = processor.parameters.copyState();
        writeParameterValues(tree, processor.parameters, false);
        BCStateBlob::write(tree, destData);
        return;
    }

    juce::ValueTree tree;
    {
        const juce::ScopedLock sl(lock);
        tree = (pending.isValid() ? pending : copy).createCopy();

        // The preset list comes from the shared file when the message thread takes a state in;
        // until then it is the one it holds now.
        if (pending.isValid() && !tree.getChildWithName(BCTreeIdentifiers::presetsParent).isValid())
            if (const auto presets = copy.getChildWithName(BCTreeIdentifiers::presetsParent); presets.isValid())
                tree.appendChild(presets.createCopy(), nullptr);
    }

    // The parameters took a state in when it was set: they hold it, or newer edits, whereas the
    // message thread's copy may be older.
    writeParameterValues(tree, processor.parameters, true);
    BCStateBlob::write(tree, destData);
}

void BCHostState::set(const void* data, int sizeInBytes)
{
    auto tree = BCStateBlob::read(data, sizeInBytes, processor.parameters);
    if (!tree.isValid())
        return;

    const juce::ScopedLock applying(applyLock);
    if (BCStateRequests::mayTouchTree())
    {
        {
            const juce::ScopedLock sl(lock);
            pending = {};
        }
        apply(tree);
        refreshCopy();
        return;
    }

    // Off the message thread the parameters and the model take the state in here, so that the
    // audio follows by its next block; the tree and what else it holds wait for the message thread.
    // Its turn is asked for first, so that the saves the model's loading asks for come after it.
    triggerAsyncUpdate();
    applyParameterValues(tree);
    processor.manager.state.loadModel(tree);

    const juce::ScopedLock sl(lock);
    pending = tree;
}

void BCHostState::handleAsyncUpdate()
{
    takeInPending();
    refreshCopy();
}

void BCHostState::takeInPending()
{
    const juce::ScopedLock applying(applyLock);
    juce::ValueTree tree;
    {
        const juce::ScopedLock sl(lock);
        tree = pending;
    }
    if (!tree.isValid())
        return;

    // A copy: host threads may still copy the pending tree meanwhile. The parameters and the model
    // took the state in when it was set; what they hold now (the state, or newer edits) goes in.
    auto loaded = tree.createCopy();
    writeParameterValues(loaded, processor.parameters, true);
    processor.parameters.state = loaded;
    processor.manager.state.takeInLoadedModel();

    // The copy replaces the pending state in one step, so that a host thread always finds one of
    // them; a state set meanwhile stays pending.
    auto taken = processor.parameters.copyState();
    const juce::ScopedLock sl(lock);
    if (pending == tree)
        pending = {};
    copy = taken;
}

void BCHostState::apply(const juce::ValueTree& tree)
{
    // Assigned, not replaced through the parameter tree: the undo history stays.
    processor.parameters.state = tree;
    processor.manager.state.loadState();
}

void BCHostState::applyParameterValues(const juce::ValueTree& tree)
{
    for (const auto& child : tree)
    {
        if (!child.hasType(paramType))
            continue;
        auto* parameter = processor.parameters.getParameter(child.getProperty(paramId).toString());
        const auto value = (double)child.getProperty(paramValue);
        if (parameter != nullptr && std::isfinite(value))
            parameter->setValueNotifyingHost(parameter->convertTo0to1((float)value));
    }
}

void BCHostState::refreshCopy()
{
    auto tree = processor.parameters.copyState();
    const juce::ScopedLock sl(lock);
    copy = tree;
}
