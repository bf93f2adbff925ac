#pragma once

#include "kit/BCPillComboLAF.h"

// The loop-length and grid combo boxes: a recessed pill with an arrow on its right, pointing up
// while the menu is open. The menu is the panels' flat one, on the top background colour.
class BCComboBoxLAF : public BCPillComboLAF
{
public:
    BCComboBoxLAF();

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
};
