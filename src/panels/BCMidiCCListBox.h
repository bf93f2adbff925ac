/*
 * Supplies an empty list: the component owns a JUCE ListBox that uses this object as its model,
 * reports zero rows and paints nothing, so the list always shows empty. The manager reference is
 * stored but not read here.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Placeholder for the list of learned controllers: it has no rows yet.
class BCMidiCCListBox : public juce::Component, public juce::ListBoxModel
{
public:
    explicit BCMidiCCListBox(BCManager& owner)
        : listBox(std::make_unique<juce::ListBox>("mappingsCCList", this))
        , manager(owner)
    {
        addAndMakeVisible(*listBox);
    }

    int getNumRows() override { return 0; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}

    std::unique_ptr<juce::ListBox> listBox;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiCCListBox)
};
