#pragma once

#include "core/BCGlobal.h"

#include <juce_data_structures/juce_data_structures.h>

class BCState;

// What a preset stores in "quickPresetComboSelected": the item of the quick-slot choice it was
// saved with. Item 1 is "no slot"; items 2 to 17 are slots 0 to 15.
struct BCQuickPresetChoice
{
    static constexpr int none = 1;
    static constexpr int firstSlotItem = 2;
    static constexpr int lastItem = firstSlotItem + BCGlobal::numQuickPresets;

    static constexpr bool isSlot(int slot) { return slot >= 0 && slot < BCGlobal::numQuickPresets; }
    static constexpr int fromSlot(int slot) { return slot + firstSlotItem; }
    // The slot of a stored item; outside 0..15 for an item that names no slot.
    static constexpr int toSlot(int item) { return item - firstSlotItem; }
};

// The sixteen quick slots: which preset each is bound to, loading one, and telling the buttons.
class BCQuickPresets
{
public:
    explicit BCQuickPresets(BCState& owner);

    // The stored choice of `preset`, 0 when it stores none.
    static int choiceOf(const juce::ValueTree& preset);
    // The stored choice of the preset on `row`, 0 when the row stores none.
    int choiceOfRow(int row);
    // The last row bound to `slot`, or -1.
    int rowOfSlot(int slot);

    void load(int slot);
    void add(int slot);
    void removeRow(int row);
    void updateButtons();

private:
    BCState& state;
};
