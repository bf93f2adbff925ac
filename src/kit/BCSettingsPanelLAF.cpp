/*
 * Gives the settings panel its buttons, ticks, labels and level meter on top of the shared combo
 * look, with popup text at 42 % of the box's height. Buttons show lit while pressed or toggled on:
 * filled and with white text. Otherwise they are outlined, with gray text. Labels take their font
 * size from the control they are attached to.
 */
#include "kit/BCSettingsPanelLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"

BCSettingsPanelLAF::BCSettingsPanelLAF() : BCPillComboLAF(42.0f)
{
    // The lists sit on the panel's own background.
    setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
}

void BCSettingsPanelLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool, bool shouldDrawButtonAsDown)
{
    BCPanelLook::drawPill(g, button, BCPanelLook::isLit(button, shouldDrawButtonAsDown), 10.0f);
}

juce::Font BCSettingsPanelLAF::getTextButtonFont(juce::TextButton& button, int)
{
    return BCPanelLook::font(BCLayout::percentOf((float)button.getHeight(), 40.0f));
}

void BCSettingsPanelLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                        bool shouldDrawButtonAsDown)
{
    BCPanelLook::drawButtonText(g, button, getTextButtonFont(button, button.getHeight()),
                                BCPanelLook::isLit(button, shouldDrawButtonAsDown) ? BCColours::whiteText
                                                                                   : BCColours::grayText);
}

// A dot when ticked, nothing when not.
void BCSettingsPanelLAF::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float, float h,
                                     bool ticked, bool isEnabled, bool, bool)
{
    if (!ticked)
        return;

    // The dot is 80 % of the tick area's height; a box that is ticked but disabled shows it in the
    // plain button colour.
    const auto diameter = h * 0.8f;
    g.setColour(isEnabled ? BCColours::activeButton : BCColours::normalButton);
    g.fillEllipse(x + 0.1f, y * 1.5f, diameter, diameter);
}

juce::Font BCSettingsPanelLAF::getLabelFont(juce::Label& label)
{
    // A label beside its control takes the control's height, but JUCE measures the label's text
    // with this font before it gives it that height: measured at its own, a new label would be
    // left too narrow for its text.
    const auto* control = label.isAttachedOnLeft() ? label.getAttachedComponent() : nullptr;
    // A label attached on the left follows its control: beside a 30-pixel control its font is 13.5
    // pixels, whatever the label's own height.
    const auto height = control != nullptr ? control->getHeight() : label.getHeight();
    return BCPanelLook::font(BCLayout::percentOf((float)height, 45.0f));
}

void BCSettingsPanelLAF::drawLevelMeter(juce::Graphics& g, int width, int height, float level)
{
    constexpr int blocks = 7;

    g.setColour(BCColours::activeButton);
    g.drawRoundedRectangle(1.0f, 1.0f, (float)width - 2.0f, (float)height - 2.0f, 3.0f, 1.0f);

    // The level lights that share of the seven blocks, rounded: 0.6 gives 4.2 and so four lit
    // blocks, and any level of 1 or more lights all seven.
    const int lit = juce::roundToInt((float)blocks * level);
    // The blocks share the width less 3 pixels at each side. At a width of 76 each cell is 10 wide
    // and holds a block 8 wide, with a 1-pixel gap at each side and corners of 4.
    const float blockWidth = ((float)width - 6.0f) / (float)blocks;

    for (int i = 0; i < blocks; ++i)
    {
        if (i >= lit)
            g.setColour(BCColours::activeButton.withAlpha((juce::uint8)0x66));
        else
            g.setColour(i < blocks - 1 ? BCColours::activeButton : juce::Colours::red);

        g.fillRoundedRectangle(3.0f + (float)i * blockWidth + 0.1f * blockWidth, 3.0f, 0.8f * blockWidth,
                               (float)height - 6.0f, 0.4f * blockWidth);
    }
}
