/*
 * Pins the MIDI command table, the ID-to-index lookup, the grid cell-count table and the texts
 * under which state is stored, so that a reordering or respelling that would change what saved
 * sessions and learned mappings point at fails here.
 */
#include "core/BCGlobal.h"
#include "core/BCMidiLearn.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

TEST(BCGlobal, CommandTableKeepsItsStoredOrder)
{
    const char* expected[] = {"Global_Dice",      "Reset_Sequence",    "Complexity",        "ByPass_Toggle",
                              "ByPass_Across",    "Infinity_Toggle",   "Infinity_Counter",  "Dry_Wet",
                              "Smoother",         "Tension",           "Quantization",      "Sequencer_Lenght",
                              "key_Lock",         "keyLock_Reset",     "Snap_To_Grid",      "Curve_Selector",
                              "Range_Loop_Left",  "Range_Loop_Right",  "Value_Range_Max",   "Value_Range_Min",
                              "Threshold",        "Reverse_Threshold", "Values_Range_Link", "Quick_Preset_1",
                              "Quick_Preset_2",   "Quick_Preset_3",    "Quick_Preset_4",    "Quick_Preset_5",
                              "Quick_Preset_6",   "Quick_Preset_7",    "Quick_Preset_8",    "Quick_Preset_9",
                              "Quick_Preset_10",  "Quick_Preset_11",   "Quick_Preset_12",   "Quick_Preset_13",
                              "Quick_Preset_14",  "Quick_Preset_15",   "Quick_Preset_16",   "Draw_Sine",
                              "Draw_Rect",        "Draw_Tri"};
    // Ties the list's length to numMidiCommands at compile time, so a command added to the table
    // without a name here stops the build.
    static_assert(sizeof(expected) / sizeof(expected[0]) == BCGlobal::numMidiCommands);

    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(BCGlobal::midiCommands[k].command, k);
        EXPECT_EQ(BCGlobal::midiCommands[k].id, juce::String(expected[k]));
        // getIndexForId must be the inverse of the table order: the ID at index k looks up to k.
        EXPECT_EQ(BCMidiLearn::getIndexForId(expected[k]), k);
    }

    // The quick preset commands sit one after another from firstQuickPresetCommand and are
    // numbered from 1, so slot s is Quick_Preset_(s + 1).
    for (int s = 0; s < BCGlobal::numQuickPresets; ++s)
        EXPECT_EQ(BCGlobal::midiCommands[BCGlobal::firstQuickPresetCommand + s].id,
                  "Quick_Preset_" + juce::String(s + 1));
}

TEST(BCGlobal, UnknownIdGivesOnePastTheTable)
{
    // The table has 42 entries, indices 0 to 41, so 42 is one past its end; a different case, a
    // trailing space, a slot past 16 and an ID outside the table all miss.
    for (auto id : {"", "draw_tri", "Draw_Tri ", "Quick_Preset_17", "Midi_Panel"})
        EXPECT_EQ(BCMidiLearn::getIndexForId(id), 42) << id;
}

TEST(BCGlobal, GridTableCountsCellsPerLoop)
{
    const int expected[] = {1, 2, 3, 4, 5, 8, 9, 16, 17, 32, 33, 64};
    for (int g = 0; g < BCGridQuantizations::count; ++g)
        EXPECT_EQ(BCGlobal::BCGridQuantizationValues[g], expected[g]) << g;
}

TEST(BCTreeIdentifiers, StoredTextsAreSpelledAsSaved)
{
    namespace ids = BCTreeIdentifiers;
    EXPECT_EQ(ids::gridQuantizationAtt, "gridQunatizationAtt");
    EXPECT_EQ(ids::syncToHostAtt, "synchToHostAtt");
    EXPECT_EQ(ids::currentPresetName.toString(), "presetNameCurrentLoaded");
    EXPECT_EQ(ids::noAutoParent.toString(), "sorNonAutoParent");
    EXPECT_EQ(ids::presetsParent.toString(), "PresetsParent");
    EXPECT_EQ(ids::keyLockAtt, "keyLockAtt");
    EXPECT_EQ(BCGlobal::keyLockID, "key_Lock");
    EXPECT_EQ(BCGlobal::keyLockResetID, "keyLock_Reset");
    EXPECT_EQ(BCGlobal::sequencerLenghtID, "Sequencer_Lenght");
    EXPECT_EQ(BCGlobal::midiPanelActiveID, "Midi_Panel");
    // indexed appends the decimal index to the base ID, with no separator and no padding.
    EXPECT_EQ(ids::indexed(ids::pointPos, 10).toString(), "pointPos10");
    EXPECT_EQ(ids::indexed(ids::pointLock, 0).toString(), "pointLock0");
}
