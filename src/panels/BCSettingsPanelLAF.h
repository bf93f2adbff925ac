/*
 * Declares a look derived from JUCE's LookAndFeel_V4 that overrides the hooks for text buttons,
 * tick boxes, combo boxes and their popups, labels and level meters. Any control inside a
 * component wearing this look takes on that style, including controls built by JUCE's device
 * classes.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The settings panel's look, also worn by the MIDI-learn overlay's button and the standalone device
// settings: outlined pills for buttons and combo boxes, round ticks, a flat level meter.
class BCSettingsPanelLAF : public juce::LookAndFeel_V4
{
public:
    BCSettingsPanelLAF();

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // JUCE passes the button's height, so the font can scale with each button.
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    // JUCE's toggle buttons draw their box through this hook, which is where the round ticks come
    // from.
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    // Overridden with getPopupMenuFont so popup items are measured with the font they are painted
    // with.
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    // Used for every label drawn with this look, including the captions of the device controls.
    juce::Font getLabelFont(juce::Label&) override;
    // JUCE's device settings call this to paint the input level meters, passing the meter's size
    // and the level to show.
    void drawLevelMeter(juce::Graphics&, int width, int height, float level) override;

private:
    // The popup menu's font follows the box drawn last.
    juce::Rectangle<float> lastComboBounds;
};
