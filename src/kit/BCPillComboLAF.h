#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Combo boxes as outlined pills with their text centred in white, and flat popup menus whose font
// follows the height of the box drawn last. The panel looks that draw combo boxes build on it and
// differ only in the popup font's share of that height.
class BCPillComboLAF : public juce::LookAndFeel_V4
{
public:
    explicit BCPillComboLAF(float popupFontPercentOfBox);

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

protected:
    // One menu item: its area less a pixel at each side, filled with `highlight` when highlighted,
    // and its text in one line, centred less a small margin at each side.
    static void drawMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool highlighted,
                             juce::Colour highlight, juce::Colour textColour, const juce::Font&,
                             const juce::String& text);

    // Written when a box is drawn: a menu opened before any box was painted gets a tiny font.
    juce::Rectangle<float> lastComboBounds;

private:
    const float popupFontPercent;
};
