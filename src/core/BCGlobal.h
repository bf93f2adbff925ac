#pragma once

#include <juce_core/juce_core.h>

// Values exchanged between the model, the views and the stored state. The model counts from 0,
// while host parameters and list entries that show these values count from 1.
using BCLoopLength = juce::uint8;      // 0..8: 1/16, 1/8, 1/4, 1/2, 1, 2, 4, 8, 16 bars
using BCGridQuantization = int;        // 0..11: "1/1" ... "1/64"
using BCComplexity = juce::uint8;      // 0, 1, 2: 5, 10 or 30 random points

namespace BCLoopLengths
{
constexpr BCLoopLength count = 9;
constexpr BCLoopLength oneBar = 4;
} // namespace BCLoopLengths

namespace BCGridQuantizations
{
constexpr BCGridQuantization count = 12;
constexpr BCGridQuantization sixteenth = 7;
} // namespace BCGridQuantizations

// The stock curve shapes; none is the user's own curve. Stored nowhere: the numbers only order the
// shape buttons.
enum class BCShapes : juce::uint8
{
    sine,
    rectangle,
    sawtooth,
    none
};

// The overlay shown over the editor.
enum class BCExtraPanel
{
    none,
    information,
    presets,
    settings,
    unused, // has no panel of its own
    midiOut,
    midiLearn
};

// What a quick-preset notification reports.
enum class BCQuickPresetAction
{
    assigned,
    removed,
    loaded,
    allReset
};

// IDs of the MIDI-learnable commands. Each is also the component ID of its control, the property
// that stores its learned controller number and, for 15 of them, a host parameter's name.
namespace BCGlobal
{
static const juce::String globalDiceID{"Global_Dice"};
static const juce::String resetSequenceID{"Reset_Sequence"};
static const juce::String complexityID{"Complexity"};
static const juce::String byPassToggleID{"ByPass_Toggle"};
static const juce::String byPassAcrossID{"ByPass_Across"};
static const juce::String infinityToggleID{"Infinity_Toggle"};
static const juce::String infinityCounterID{"Infinity_Counter"};
static const juce::String drywetID{"Dry_Wet"};
static const juce::String smootherID{"Smoother"};
static const juce::String tensionID{"Tension"};
static const juce::String quantizationID{"Quantization"};
static const juce::String sequencerLenghtID{"Sequencer_Lenght"};
static const juce::String keyLockID{"key_Lock"};
static const juce::String keyLockResetID{"keyLock_Reset"};
static const juce::String snapToGridID{"Snap_To_Grid"};
static const juce::String curveSelectorID{"Curve_Selector"};
static const juce::String rangeLoopLeftID{"Range_Loop_Left"};
static const juce::String rangeLoopRightID{"Range_Loop_Right"};
static const juce::String rangeValueMaxID{"Value_Range_Max"};
static const juce::String rangeValueMinID{"Value_Range_Min"};
static const juce::String thresholdID{"Threshold"};
static const juce::String reverseThresholdID{"Reverse_Threshold"};
static const juce::String rangeValuesLinkID{"Values_Range_Link"};
static const juce::String QuickPreset1ID{"Quick_Preset_1"};
static const juce::String QuickPreset2ID{"Quick_Preset_2"};
static const juce::String QuickPreset3ID{"Quick_Preset_3"};
static const juce::String QuickPreset4ID{"Quick_Preset_4"};
static const juce::String QuickPreset5ID{"Quick_Preset_5"};
static const juce::String QuickPreset6ID{"Quick_Preset_6"};
static const juce::String QuickPreset7ID{"Quick_Preset_7"};
static const juce::String QuickPreset8ID{"Quick_Preset_8"};
static const juce::String QuickPreset9ID{"Quick_Preset_9"};
static const juce::String QuickPreset10ID{"Quick_Preset_10"};
static const juce::String QuickPreset11ID{"Quick_Preset_11"};
static const juce::String QuickPreset12ID{"Quick_Preset_12"};
static const juce::String QuickPreset13ID{"Quick_Preset_13"};
static const juce::String QuickPreset14ID{"Quick_Preset_14"};
static const juce::String QuickPreset15ID{"Quick_Preset_15"};
static const juce::String QuickPreset16ID{"Quick_Preset_16"};
static const juce::String drawSineID{"Draw_Sine"};
static const juce::String drawRectID{"Draw_Rect"};
static const juce::String drawTriID{"Draw_Tri"};

// Component ID of the header's MIDI-output button; not a command.
static const juce::String midiPanelActiveID{"Midi_Panel"};

struct MidiCommand
{
    juce::uint8 command;
    juce::String id;
};

constexpr int numMidiCommands = 42;
constexpr int firstQuickPresetCommand = 23;
constexpr int numQuickPresets = 16;

// Entry k is command k; the order is stored with every learned mapping.
static const MidiCommand midiCommands[numMidiCommands] = {
    {0, globalDiceID},       {1, resetSequenceID},    {2, complexityID},       {3, byPassToggleID},
    {4, byPassAcrossID},     {5, infinityToggleID},   {6, infinityCounterID},  {7, drywetID},
    {8, smootherID},         {9, tensionID},          {10, quantizationID},    {11, sequencerLenghtID},
    {12, keyLockID},         {13, keyLockResetID},    {14, snapToGridID},      {15, curveSelectorID},
    {16, rangeLoopLeftID},   {17, rangeLoopRightID},  {18, rangeValueMaxID},   {19, rangeValueMinID},
    {20, thresholdID},       {21, reverseThresholdID}, {22, rangeValuesLinkID}, {23, QuickPreset1ID},
    {24, QuickPreset2ID},    {25, QuickPreset3ID},    {26, QuickPreset4ID},    {27, QuickPreset5ID},
    {28, QuickPreset6ID},    {29, QuickPreset7ID},    {30, QuickPreset8ID},    {31, QuickPreset9ID},
    {32, QuickPreset10ID},   {33, QuickPreset11ID},   {34, QuickPreset12ID},   {35, QuickPreset13ID},
    {36, QuickPreset14ID},   {37, QuickPreset15ID},   {38, QuickPreset16ID},   {39, drawSineID},
    {40, drawRectID},        {41, drawTriID}};

// Grid cells across the whole curve for each grid value; the triplet grids have one cell more.
static const juce::uint8 BCGridQuantizationValues[BCGridQuantizations::count] = {1,  2,  3,  4,  5,  8,
                                                                                  9, 16, 17, 32, 33, 64};

// The cells of a grid; a grid value outside the table (a stored one, say) counts as its nearest.
inline int gridCells(BCGridQuantization grid)
{
    return BCGridQuantizationValues[juce::jlimit(0, BCGridQuantizations::count - 1, (int)grid)];
}

static const juce::Range<double> loopRangeDefault{0.0, 64.0};
constexpr float dryWetDefault = 1.0f;
constexpr float smoothDefault = 0.1f;
constexpr float tensionDefault = 1.0f;

// Stands for "no controller learned" and "no command under learn".
constexpr juce::uint8 noMapping = 255;
} // namespace BCGlobal
