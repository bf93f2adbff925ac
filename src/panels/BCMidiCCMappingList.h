#pragma once

#include "BCMidiCCListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Placeholder for the MIDI input channel and the list of learned controllers: an empty list.
class BCMidiCCMappingList : public juce::Component
{
public:
    explicit BCMidiCCMappingList(BCManager& owner)
        : commandList(std::make_unique<BCMidiCCListBox>(owner))
        , manager(owner)
    {
        addAndMakeVisible(*commandList);
    }

    // Re-reads the rows.
    void updateContent() { commandList->listBox->updateContent(); }

    std::unique_ptr<BCMidiCCListBox> commandList;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiCCMappingList)
};
