#pragma once

#include "kit/BCHeaderButtonLAF.h"

// The fixed value-range buttons beside the value-range slider: their text turned a quarter,
// reading downward, grey at rest and white while lit or pressed.
class BCLateralTextButtonLAF : public BCHeaderButtonLAF
{
public:
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
};
