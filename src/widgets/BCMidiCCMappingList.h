#pragma once

#include "kit/BCListItemComboBoxLAF.h"
#include "widgets/BCMidiCCListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The MIDI input channel and the list of learned controller numbers.
class BCMidiCCMappingList : public juce::Component
{
public:
    // Combo ids: "OMNI", then channels 1 to 16.
    static constexpr int omniId = 1;

    explicit BCMidiCCMappingList(BCManager& owner);
    ~BCMidiCCMappingList() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Re-reads the rows.
    void updateContent() { commandList->listBox->updateContent(); }

    BCMidiChannelComboBoxLAF look;
    std::unique_ptr<juce::ComboBox> channelCombo;
    std::unique_ptr<BCMidiCCListBox> commandList;
    BCManager& manager;
    std::unique_ptr<juce::Label> caption;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiCCMappingList)
};
