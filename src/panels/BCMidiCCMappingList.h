#pragma once

#include "BCMidiCCListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The MIDI input channel and the list of learned controller numbers.
class BCMidiCCMappingList : public juce::Component
{
public:
    explicit BCMidiCCMappingList(BCManager& owner)
        : commandList(std::make_unique<BCMidiCCListBox>(owner))
        , manager(owner)
    {
        addAndMakeVisible(*commandList);
    }

    std::unique_ptr<BCMidiCCListBox> commandList;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiCCMappingList)
};
