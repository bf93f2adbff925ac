#include "BCHostState.h"

#include "BCProcessor.h"
#include "BCStateBlob.h"
#include "BCStateRequests.h"

#include <cmath>

namespace
{
// Every parameter's value in the tree as the parameter holds it now; a value that is no number is
// written as the parameter's default, so that nothing unreadable is stored.
void writeParameterValues(juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters,
                          bool fromParameters)
{
    static const juce::Identifier paramType{"PARAM"}, paramId{"id"}, paramValue{"value"};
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
    // Hosted in a plug-in wrapper, the copy kept for host threads does not follow yet: until it
    // does, host threads wait for the message thread as before.
    if (!BCStateRequests::mayTouchTree())
    {
        const juce::MessageManagerLock mmLock;
        get(destData);
        return;
    }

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
    bool setHere = false;
    {
        const juce::ScopedLock sl(lock);
        setHere = pending.isValid();
        tree = (setHere ? pending : copy).createCopy();
    }

    // A state set but not taken in yet is returned as it was set; otherwise the parameters may have
    // moved since the message thread's copy.
    writeParameterValues(tree, processor.parameters, !setHere);
    BCStateBlob::write(tree, destData);
}

void BCHostState::set(const void* data, int sizeInBytes)
{
    auto tree = BCStateBlob::read(data, sizeInBytes, processor.parameters);
    if (!tree.isValid())
        return;

    if (!BCStateRequests::mayTouchTree())
    {
        const juce::MessageManagerLock mmLock;
        apply(tree);
        refreshCopy();
        return;
    }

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

    {
        const juce::ScopedLock sl(lock);
        pending = tree;
    }
    triggerAsyncUpdate();
}

void BCHostState::handleAsyncUpdate()
{
    takeInPending();
    refreshCopy();
}

void BCHostState::takeInPending()
{
    juce::ValueTree tree;
    {
        const juce::ScopedLock sl(lock);
        tree = pending;
    }
    if (!tree.isValid())
        return;

    // A copy: host threads may still copy the pending tree while the model is loaded from it.
    apply(tree.createCopy());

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

void BCHostState::refreshCopy()
{
    auto tree = processor.parameters.copyState();
    const juce::ScopedLock sl(lock);
    copy = tree;
}
