#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The filled pill of the combo boxes inside list rows (controller numbers, quick slots), with a
// popup in the same colours whose text follows the height of the box drawn last.
class BCListItemComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;

    // The box drawn last; its height sets the popup's font.
    juce::Rectangle<float> lastComboBounds;
    // Smaller text in the box, for boxes that show longer entries.
    bool compactText = false;

protected:
    // The item's text in one line, centred in its area less a small margin at each side.
    static void drawItemText(juce::Graphics&, juce::Rectangle<int> area, const juce::String& text);
    static juce::Rectangle<int> itemArea(const juce::Rectangle<int>& area);
};

// The MIDI input channel box: an outlined pill, and a popup that marks the current channel.
class BCMidiChannelComboBoxLAF : public BCListItemComboBoxLAF
{
public:
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
};
