#pragma once

#include <juce_data_structures/juce_data_structures.h>

class BCState;

// The settings a preset holds: captured from the model into a preset element, and applied from one.
// Besides the quick-slot choice, the loop range and the curve, they are the settings that
// BCSettings gives a preset attribute.
class BCPresetSettings
{
public:
    // Places of the attributes that are not in BCSettings, among those that are.
    static constexpr int loopRangePlace = 7;
    static constexpr int curvePlace = 10;

    explicit BCPresetSettings(BCState& owner);

    // Writes the model's settings and the quick-slot choice (0 for none) into `preset`.
    void capture(juce::ValueTree& preset, int quickChoice);

    // A setting the element lacks stays as it is.
    void apply(const juce::ValueTree& preset);

private:
    BCState& state;
};
