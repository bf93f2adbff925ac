/*
 * Keeps, for each learnable command, a weak pointer to the component that stands for it. `add` and
 * `addMarker` fill the table and `find` reads it. The markers are also kept in their own list so
 * that the MIDI-learn callback can show them while learn is on and hide them when it is off.
 */
#include "widgets/BCLearnTargets.h"

BCLearnTargets::BCLearnTargets(BCMidiLearn& midiLearn) : learn(midiLearn)
{
    learnConnection = learn.listeners.connect(this);
}

void BCLearnTargets::add(const juce::String& commandId, juce::Component& control)
{
    const auto command = BCMidiLearn::getIndexForId(commandId);
    jassert(command < BCGlobal::numMidiCommands);
    // Release builds skip the assertion, so an index out of range returns here and never writes
    // past the array.
    if (command >= BCGlobal::numMidiCommands)
        return;

    // One control per command: a second registration would leave one of them without its box.
    jassert(targets[command] == nullptr || targets[command] == &control);
    control.setComponentID(commandId);
    targets[command] = &control;
}

std::unique_ptr<juce::Component> BCLearnTargets::addMarker(juce::Component& panel,
                                                           const juce::String& commandId)
{
    auto marker = std::make_unique<juce::Component>();
    panel.addChildComponent(*marker);
    // The marker takes the present learn state at once, and `midiLearnActiveChanged` updates it on
    // later changes.
    marker->setVisible(learn.snapshot().active);
    add(commandId, *marker);
    // The caller owns the marker and this list only watches it. The SafePointer turns null once
    // the caller deletes it, which is why the callback checks for null.
    markers.emplace_back(marker.get());
    return marker;
}

juce::Component* BCLearnTargets::find(int command) const
{
    if (command < 0 || command >= BCGlobal::numMidiCommands)
        return nullptr;
    return targets[(size_t)command].getComponent();
}

void BCLearnTargets::midiLearnActiveChanged(bool active)
{
    for (auto& marker : markers)
        if (marker != nullptr)
            marker->setVisible(active);
}
