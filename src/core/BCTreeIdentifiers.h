/*
 * Gathers the fixed names that the state tree, the host parameters and the preset files are
 * written under, as constants shared by every file that includes this header. The Identifier
 * constants name tree types and properties, while the String constants ending in Att are the
 * parameter IDs that attachments bind to, such as the editor's link-range button attachment.
 * Per-point curve properties are not listed one by one but built by indexed from a prefix and the
 * point's index.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Names of the host parameters, the state tree and the preset properties. They are written
// into saved projects and preset files, so every text stays exactly as it is, typos included.
namespace BCTreeIdentifiers
{
// The C++ name and the stored text differ; files hold the text.
static const juce::Identifier noAutoParent{"sorNonAutoParent"};
static const juce::Identifier presetsParent{"PresetsParent"};

// A host parameter's entry in the parameter tree, as JUCE writes it.
static const juce::Identifier paramType{"PARAM"};
// These must match what JUCE writes, or a stored parameter would not be found.
static const juce::Identifier paramId{"id"};
static const juce::Identifier paramValue{"value"};

static const juce::String dryWetAtt{"dryWetAtt"};
static const juce::String smoothAtt{"smoothAtt"};
static const juce::String tensionAtt{"tensionAtt"};
static const juce::String byPassAtt{"byPassAtt"};
static const juce::String complexModeAtt{"complexModeAtt"};
static const juce::String keyLockAtt{"keyLockAtt"};
static const juce::String InfinityButtonAtt{"InfinityButtonAtt"};
static const juce::String InfinityCounterAtt{"InfinityCounterAtt"};
static const juce::String editorToolsAtt{"editorToolsAtt"};
// The text, not the C++ name, is the parameter's ID, so the two differ on purpose.
static const juce::String gridQuantizationAtt{"gridQunatizationAtt"};
static const juce::String loopLengthAtt{"loopLengthAtt"};
static const juce::String thresholdSliderAtt{"thresholdSliderAtt"};
static const juce::String thresholdReverseButtonAtt{"thresholdReverseButtonAtt"};
static const juce::String snapToGridButtonAtt{"snapToGridButtonAtt"};
static const juce::String linkRangeButtonAtt{"linkRangeButtonAtt"};
// As above, the stored ID differs from the C++ name.
static const juce::String syncToHostAtt{"synchToHostAtt"};
static const juce::String bpmSliderAtt{"bpmSliderAtt"};

// The child holding the editor's last size; BCEditor::sizeToRestore falls back to 1024 by 768 when
// the width is absent.
static const juce::Identifier windowsSize{"windowsSize"};
static const juce::Identifier windowsWidth{"windowsWidth"};
static const juce::Identifier windowsHeight{"windowsHeight"};

// BCStoredValues::range reads a missing min as 0 and refuses a missing max.
static const juce::Identifier valueRangeMin{"valueRangeMin"};
static const juce::Identifier valueRangeMax{"valueRangeMax"};
static const juce::Identifier loopRangeMin{"loopRangeMin"};
static const juce::Identifier loopRangeMax{"loopRangeMax"};
static const juce::Identifier bpm{"bpm"};
// A stored count is trusted only up to BCStoredValues::maxStoredPoints.
static const juce::Identifier numOfPoints{"numOfPoints"};
// These four are prefixes for indexed, one of each per curve point.
static const juce::Identifier pointPos{"pointPos"};
static const juce::Identifier pointVal{"pointVal"};
static const juce::Identifier pointType{"pointType"};
static const juce::Identifier pointLock{"pointLock"};
static const juce::Identifier quickPresetComboSelected{"quickPresetComboSelected"};
static const juce::Identifier newName{"newName"};

static const juce::Identifier midiOutActive{"midiOutActive"};
static const juce::Identifier midiOutChannel{"midiOutChannel"};
static const juce::Identifier midiCcOut{"midiCcOut"};
static const juce::Identifier midiRangeValuesMin{"midiRangeValuesMin"};
static const juce::Identifier midiRangeValuesMax{"midiRangeValuesMax"};
static const juce::Identifier midiInputChannel{"midiInputChannel"};
static const juce::Identifier quickPresetCurrentLoaded{"quickPresetCurrentLoaded"};
// The stored text differs from the C++ name.
static const juce::Identifier currentPresetName{"presetNameCurrentLoaded"};

// Per-point properties are the prefix followed by the point's index in decimal.
inline juce::Identifier indexed(const juce::Identifier& prefix, int index)
{
    // For example, indexed(pointVal, 12) gives "pointVal12".
    return juce::Identifier(prefix.toString() + juce::String(index));
}
} // namespace BCTreeIdentifiers
