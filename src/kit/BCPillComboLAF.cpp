/*
 * Draws combo boxes and their popup menus. drawComboBox paints the pill and records the box's
 * size, which getPopupMenuFont then reads, so popup fonts and item sizes follow the box painted
 * most recently. The share of that height comes from the constructor. drawPopupMenuItem draws each
 * item through drawMenuItem, and getIdealPopupMenuItemSize sizes the items from the same font.
 */
#include "kit/BCPillComboLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"

#include <cmath>

BCPillComboLAF::BCPillComboLAF(float popupFontPercentOfBox) : popupFontPercent(popupFontPercentOfBox)
{
}

void BCPillComboLAF::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(BCColours::backgroundBottom);
}

void BCPillComboLAF::drawMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool highlighted,
                                  juce::Colour highlight, juce::Colour textColour, const juce::Font& font,
                                  const juce::String& text)
{
    const auto r = area.reduced(1);
    if (highlighted)
    {
        g.setColour(highlight);
        g.fillRect(r);
    }

    g.setColour(textColour);
    g.setFont(font);
    // The side margin is 5 % of the item's width but never more than 5 pixels: a 60-pixel item
    // gets 3, a 200-pixel one 5.
    const auto margin = (int)std::min(5.0f, BCLayout::percentOf((float)r.getWidth(), 5.0f));
    g.drawFittedText(text, r.getX() + margin, r.getY(), std::max(0, r.getWidth() - 2 * margin), r.getHeight(),
                     juce::Justification::centred, 1);
}

// Only the text: no separators, ticks, sub-menu arrows, shortcuts or icons.
void BCPillComboLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                       bool isActive, bool isHighlighted, bool isTicked, bool,
                                       const juce::String& text, const juce::String&, const juce::Drawable*,
                                       const juce::Colour*)
{
    const float itemHeight = (float)area.reduced(1).getHeight();
    // Only the typeface and spacing come from the popup font. The height is replaced by 39 % of
    // the item's height less a pixel at each side, so the drawn size follows the item rather than
    // the box. A ticked item shows white and the rest gray.
    drawMenuItem(g, area, isActive && isHighlighted, BCColours::activeButton,
                 isTicked ? BCColours::whiteText : BCColours::grayText,
                 getPopupMenuFont().withHeight(BCLayout::percentOf(itemHeight, 39.0f)), text);
}

juce::Font BCPillComboLAF::getPopupMenuFont()
{
    return BCPanelLook::font(BCLayout::percentOf(lastComboBounds.getHeight(), popupFontPercent));
}

void BCPillComboLAF::getIdealPopupMenuItemSize(const juce::String& text, bool, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight)
{
    auto itemFont = getPopupMenuFont();

    // When the menu gives a standard item height, the font is capped to fit it: with 26 the font
    // is at most 20 high, the item 26 tall and 26 wider than its text.
    if (standardMenuItemHeight > 0)
    {
        itemFont.setHeight(std::min(itemFont.getHeight(), (float)standardMenuItemHeight / 1.3f));
        idealHeight = standardMenuItemHeight;
    }
    else
    {
        idealHeight = juce::roundToInt(itemFont.getHeight() * 1.3f);
    }

    idealWidth = (int)std::ceil(itemFont.getStringWidthFloat(text)) + idealHeight;
}

// Drawn from the box's own size; no fill and no arrow.
void BCPillComboLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    BCPanelLook::drawPill(g, box, false, 8.9f);
    // Recorded after the pill is drawn, for the next popup to read; until another box is painted,
    // the last one's size stays.
    lastComboBounds = box.getLocalBounds().toFloat();
}

void BCPillComboLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    label.setColour(juce::Label::textColourId, BCColours::whiteText);
    label.setFont(BCPanelLook::font(BCLayout::percentOf((float)box.getHeight(), 39.0f)));
    label.setJustificationType(juce::Justification::centred);
    label.setBounds(0, 0, box.getWidth(), box.getHeight());
}
