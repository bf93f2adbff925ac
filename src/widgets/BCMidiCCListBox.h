#pragma once

#include "kit/BCListItemComboBoxLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;
class BCMidiCCListBox;

// One row of the mapping list: the controller number of one command, then the command's ID.
class ccItem : public juce::Component
{
public:
    explicit ccItem(BCMidiCCListBox& owner);
    ~ccItem() override;

    void resized() override;

    // Shows the command of the row and the controller it answers to, without notification.
    void show(int newRow, int controller);

    BCListItemComboBoxLAF look;
    juce::Label label;
    std::unique_ptr<juce::ComboBox> combo;
    // The command this row shows, set by every refresh. The combo's handler reads it when it runs,
    // so a refresh never swaps a handler, not even the one that is running.
    int row = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ccItem)
};

// The 42 commands, each with the controller number it answers to.
class BCMidiCCListBox : public juce::Component, public juce::ListBoxModel
{
public:
    // Combo ids: "-" for no controller, then one per controller number 0 to 127.
    static constexpr int noControllerId = 1;
    static int idForController(int controller);

    explicit BCMidiCCListBox(BCManager& owner);
    ~BCMidiCCListBox() override;

    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;

    // The user chose entry `id` in the combo of `row`.
    void rowChanged(int row, int id);

    std::unique_ptr<juce::ListBox> listBox;
    BCManager& manager;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(BCMidiCCListBox)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiCCListBox)
};
