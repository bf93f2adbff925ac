/*
 * Binds presets to the sixteen quick slots through each preset's stored choice item, and reports
 * every change through the state's notifyQuickPreset. Slot lookups scan the rows of the presets
 * parent, so nothing but the presets themselves holds the bindings.
 */
#include "core/BCQuickPresets.h"

#include "core/BCState.h"
#include "core/BCStoredValues.h"
#include "core/BCTreeIdentifiers.h"

BCQuickPresets::BCQuickPresets(BCState& owner) : state(owner)
{
}

// A missing value, or one outside 0..lastItem, reads as 0, and toSlot maps 0 to -2, outside the
// slot range.
int BCQuickPresets::choiceOf(const juce::ValueTree& preset)
{
    // Out-of-range values stay out of the slot range, so readers ignore them.
    return BCStoredValues::integer(preset, BCTreeIdentifiers::quickPresetComboSelected, 0,
                                   BCQuickPresetChoice::lastItem)
        .value_or(0);
}

int BCQuickPresets::choiceOfRow(int row)
{
    return choiceOf(state.getPresetsParent().getChild(row));
}

int BCQuickPresets::rowOfSlot(int slot)
{
    const int rows = state.getPresetsParent().getNumChildren();
    // The scan runs backwards, so when two rows store the same slot, the later row wins.
    for (int row = rows; --row >= 0;)
        if (choiceOfRow(row) == BCQuickPresetChoice::fromSlot(slot))
            return row;
    return -1;
}

void BCQuickPresets::load(int slot)
{
    if (!BCQuickPresetChoice::isSlot(slot))
        return;

    const int row = rowOfSlot(slot);
    // The current slot changes only when the row exists and loads.
    if (row < 0 || !state.loadPresetRow(row))
        return;

    state.currentQuickPreset = slot;
    state.notifyQuickPreset(slot, BCQuickPresetAction::loaded);
}

void BCQuickPresets::add(int slot)
{
    if (!BCQuickPresetChoice::isSlot(slot))
        return;

    state.currentQuickPreset = slot;
    state.notifyQuickPreset(slot, BCQuickPresetAction::assigned);
}

void BCQuickPresets::removeRow(int row)
{
    const int choice = choiceOfRow(row);
    // Only items from firstSlotItem upward name a slot; item 2, for example, gives slot 0.
    if (choice >= BCQuickPresetChoice::firstSlotItem)
        state.notifyQuickPreset(BCQuickPresetChoice::toSlot(choice), BCQuickPresetAction::removed);
}

void BCQuickPresets::updateButtons()
{
    // Buttons are cleared first, then each row's binding is reported, and the loaded slot goes
    // last so that it overrides its plain assignment.
    state.notifyQuickPreset(0, BCQuickPresetAction::allReset);

    for (int row = 0; row < state.getPresetsParent().getNumChildren(); ++row)
        state.notifyQuickPreset(BCQuickPresetChoice::toSlot(choiceOfRow(row)), BCQuickPresetAction::assigned);

    if (BCQuickPresetChoice::isSlot(state.currentQuickPreset))
        state.notifyQuickPreset(state.currentQuickPreset, BCQuickPresetAction::loaded);
}
