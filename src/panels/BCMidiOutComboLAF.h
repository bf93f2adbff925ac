/*
 * Declares the look for the MIDI output panel's combo boxes, overriding JUCE LookAndFeel_V4's
 * hooks for the closed box, the label inside it and its popup menu. The private field carries the
 * last painted box's size from drawing the box to choosing the popup's font, so until a box has
 * been painted, the font is sized from an empty rectangle.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The MIDI output panel's combo boxes: outlined pills with a flat popup menu.
class BCMidiOutComboLAF : public juce::LookAndFeel_V4
{
public:
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    // Overridden so popup items are measured with the font getPopupMenuFont returns.
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;

private:
    // The popup menu's font follows the box drawn last.
    juce::Rectangle<float> lastComboBounds;
};
