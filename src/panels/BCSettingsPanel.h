#pragma once

#include "BCMidiCCMappingList.h"
#include "BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Placeholder for the settings overlay: holds only the empty list of learned controllers.
class BCSettingsPanel : public juce::Component, public BCOverlay
{
public:
    explicit BCSettingsPanel(BCManager& owner)
        : manager(owner)
        , mappingList(std::make_unique<BCMidiCCMappingList>(owner))
    {
        addAndMakeVisible(*mappingList);
    }

    // The learned controllers may have changed while the panel was hidden.
    void prepareToShow() override { mappingList->updateContent(); }

    BCManager& manager;
    std::unique_ptr<BCMidiCCMappingList> mappingList;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSettingsPanel)
};
