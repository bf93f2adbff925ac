/*
 * A combo box of the system's MIDI outputs, headed by a "none" item and a separator. refresh
 * rebuilds the items from the current outputs and the manager's default output, without notifying.
 * A user's pick reaches choose, which sets that default. Item ids point back into listed as it was
 * at the last rebuild.
 */
#include "standalone/BCMidiOutputBox.h"

#include "standalone/BCDeviceTexts.h"

BCMidiOutputBox::BCMidiOutputBox(juce::AudioDeviceManager& m) : manager(m)
{
    onChange = [this] { choose(); };
    refresh();
}

void BCMidiOutputBox::refresh()
{
    const auto outputs = juce::MidiOutput::getAvailableDevices();
    const auto choice = manager.getDefaultMidiOutputIdentifier();

    if (filled && outputs == listed && choice == shownChoice)
        return;

    listed = outputs;
    shownChoice = choice;
    filled = true;

    clear(juce::dontSendNotification);
    addItem(BCDeviceTexts::none(), noneId);
    addSeparator();

    // Nothing chosen reads as the "none" item; a chosen output that is gone shows nothing.
    int chosenId = choice.isEmpty() ? noneId : 0;
    for (int i = 0; i < listed.size(); ++i)
    {
        addItem(listed.getReference(i).name, i + 1);
        if (choice.isNotEmpty() && listed.getReference(i).identifier == choice)
            chosenId = i + 1;
    }

    // Id 0 leaves the box with no selection.
    if (chosenId != 0)
        setSelectedId(chosenId, juce::dontSendNotification);
}

void BCMidiOutputBox::choose()
{
    const int id = getSelectedId();

    // Id 3 names listed[2]. Id 0, meaning nothing is selected, matches neither branch and changes
    // nothing.
    if (id == noneId)
        manager.setDefaultMidiOutputDevice({});
    else if (juce::isPositiveAndBelow(id - 1, listed.size()))
        manager.setDefaultMidiOutputDevice(listed.getReference(id - 1).identifier);
}
