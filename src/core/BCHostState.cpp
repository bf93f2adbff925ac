#include "core/BCHostState.h"

#include "core/BCProcessor.h"
#include "core/BCStateBlob.h"
#include "core/BCStateRequests.h"
#include "core/BCTreeIdentifiers.h"

#include <cmath>

namespace
{
using BCTreeIdentifiers::paramId, BCTreeIdentifiers::paramType, BCTreeIdentifiers::paramValue;

// Every parameter's value in the tree as the parameter holds it now; a value that is no number is
// written as the parameter's default, so that nothing unreadable is stored.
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

// The index, from `start` on, of the parameter entry in `tree` for parameter `id`, or -1.
int indexOfParameterEntry(const juce::ValueTree& tree, const juce::var& id, int start)
{
    for (int i = start; i < tree.getNumChildren(); ++i)
        if (const auto child = tree.getChild(i); child.hasType(paramType) && child.getProperty(paramId) == id)
            return i;
    return -1;
}
} // namespace

BCHostState::BCHostState(BCProcessor& p)
    : processor(p)
    , copy(p.parameters.state.createCopy())
    , updater(p.gate, [this] { handleUpdate(); })
{
    processor.parameters.state.addListener(this);
}

BCHostState::~BCHostState()
{
    processor.parameters.state.removeListener(this);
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

        // copyState writes the parameters' current values into the tree first: its periodic write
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

        // The preset list comes from the shared file when the message thread takes a state in, and
        // is there from then on, empty or not; until then it is the one it holds now.
        if (pending.isValid() && !tree.getChildWithName(BCTreeIdentifiers::presetsParent).isValid())
        {
            const auto presets = copy.getChildWithName(BCTreeIdentifiers::presetsParent);
            tree.appendChild(presets.isValid() ? presets.createCopy()
                                               : juce::ValueTree(BCTreeIdentifiers::presetsParent),
                             nullptr);
        }
    }

    // The parameters and the model took a state in when it was set: they hold it, or newer edits,
    // whereas the message thread's copy may be older.
    writeParameterValues(tree, processor.parameters, true);
    processor.manager.state.writeModel(tree);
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

    // Off the message thread the parameters and the model take the state in here, so that the audio
    // follows by its next block; the rest of the tree waits for the message thread. Its turn is
    // asked for first, so that the saves the model's loading asks for come after it.
    updater.trigger();
    applyParameterValues(tree);
    processor.manager.state.loadModel(tree);

    const juce::ScopedLock sl(lock);
    pending = tree;
}

void BCHostState::handleUpdate()
{
    takeInPending();
    refreshCopy();
}

void BCHostState::takeInPending()
{
    if (takingIn || !BCStateRequests::mayTouchTree())
        return;

    const juce::ScopedLock applying(applyLock);
    const juce::ScopedValueSetter<bool> inside(takingIn, true);
    juce::ValueTree tree;
    {
        const juce::ScopedLock sl(lock);
        tree = pending;
    }
    if (!tree.isValid())
        return;

    // The parameters and the model took the state in when it was set; the tree takes the rest, and
    // the model as it is now (the state, or newer edits) is saved into it.
    takeInChildren(tree);
    processor.manager.state.takeInLoadedModel();

    // The copy replaces the pending state in one step, so that a host thread always finds one of
    // them.
    auto taken = processor.parameters.copyState();
    const juce::ScopedLock sl(lock);
    if (pending == tree)
        pending = {};
    copy = taken;
}

void BCHostState::keepBuiltTree()
{
    // A plain copy: JUCE's copyState would write the parameters into the tree first, which is the
    // message thread's to do.
    auto tree = processor.parameters.state.createCopy();
    const juce::ScopedLock sl(lock);
    copy = tree;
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

void BCHostState::takeInChildren(const juce::ValueTree& tree)
{
    // The children in the order the state holds them, as an assignment of the whole tree would
    // leave them. A parameter's own entry is only moved: a copy would make JUCE rebind the parameter
    // to it and set it to the value it holds.
    auto& live = processor.parameters.state;
    live.copyPropertiesFrom(tree, nullptr);
    int index = 0;
    for (const auto& child : tree)
    {
        if (!child.hasType(paramType))
        {
            live.addChild(child.createCopy(), index++, nullptr);
            continue;
        }

        if (const auto at = indexOfParameterEntry(live, child.getProperty(paramId), index); at >= 0)
            live.moveChild(at, index++, nullptr);
    }

    // What the state does not hold goes, but for the parameters' entries.
    for (int i = live.getNumChildren(); --i >= index;)
        if (!live.getChild(i).hasType(paramType))
            live.removeChild(i, nullptr);
}

void BCHostState::refreshCopy()
{
    auto tree = processor.parameters.copyState();
    const juce::ScopedLock sl(lock);
    copy = tree;
}
