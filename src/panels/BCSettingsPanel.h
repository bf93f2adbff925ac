#pragma once

#include "BCMidiCCMappingList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The settings overlay.
class BCSettingsPanel : public juce::Component
{
public:
    explicit BCSettingsPanel(BCManager& owner)
        : manager(owner)
        , mappingList(std::make_unique<BCMidiCCMappingList>(owner))
    {
        addAndMakeVisible(*mappingList);
    }

    BCManager& manager;
    std::unique_ptr<BCMidiCCMappingList> mappingList;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSettingsPanel)
};
