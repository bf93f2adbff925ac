/*
 * Draws the combo boxes inside list rows and their popup menus, along with a derived look for the
 * MIDI channel box. drawComboBox records each box's bounds in lastComboBounds, and
 * getPopupMenuFont and getIdealPopupMenuItemSize size the popup text from that height, so a popup
 * follows whichever box was painted last. Both classes share itemArea's one-pixel inset for the
 * highlight and drawItemText's side margins. The derived class swaps colours, outlines the pill
 * instead of filling it, and sizes its popup text from each item's own height.
 */
#include "BCListItemComboBoxLAF.h"

#include "BCColours.h"
#include "BCLayout.h"

#include <cmath>

using BCLayout::interfaceFont;
using BCLayout::percentOf;

namespace
{
// Gives the box's label its colour, a centred font sized as a share of the box height, and the
// box's whole area, so no room is kept for an arrow.
void placeText(juce::ComboBox& box, juce::Label& label, juce::Colour colour, float percentOfHeight)
{
    label.setColour(juce::Label::textColourId, colour);
    label.setFont(interfaceFont(percentOf((float)box.getHeight(), percentOfHeight)));
    label.setJustificationType(juce::Justification::centred);
    label.setBounds(box.getLocalBounds());
}
} // namespace

// Shrinks the area by one pixel on each side; width and height are clamped at zero, so an area two
// pixels wide or narrower gives an empty rectangle, never a negative one.
juce::Rectangle<int> BCListItemComboBoxLAF::itemArea(const juce::Rectangle<int>& area)
{
    return {area.getX() + 1, area.getY() + 1, juce::jmax(0, area.getWidth() - 2),
            juce::jmax(0, area.getHeight() - 2)};
}

void BCListItemComboBoxLAF::drawItemText(juce::Graphics& g, juce::Rectangle<int> r, const juce::String& text)
{
    // The side margin is capped at 5 pixels and truncated to an int; the text width is clamped at
    // zero, so a very narrow item draws no text instead of a negative width.
    const int m = (int)juce::jmin(percentOf((float)r.getWidth(), 5.0f), 5.0f);
    g.drawFittedText(text, r.getX() + m, r.getY(), juce::jmax(0, r.getWidth() - 2 * m), r.getHeight(),
                     juce::Justification::centred, 1);
}

void BCListItemComboBoxLAF::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(BCColours::activeButton);
}

void BCListItemComboBoxLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                              bool isActive, bool isHighlighted, bool, bool,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    const auto r = itemArea(area);
    // Only an enabled item under the mouse gets the highlight fill; disabled items keep the plain
    // popup background.
    if (isActive && isHighlighted)
    {
        g.setColour(BCColours::grayText);
        g.fillRect(r);
    }

    g.setColour(BCColours::backgroundBottom);
    g.setFont(getPopupMenuFont());
    drawItemText(g, r, text);
}

juce::Font BCListItemComboBoxLAF::getPopupMenuFont()
{
    // Before any box has been drawn, lastComboBounds is a default empty rectangle, so this font
    // height is worked out from zero.
    return interfaceFont(percentOf(lastComboBounds.getHeight(), 67.0f));
}

void BCListItemComboBoxLAF::getIdealPopupMenuItemSize(const juce::String& text, bool, int standardMenuItemHeight,
                                                      int& idealWidth, int& idealHeight)
{
    auto font = getPopupMenuFont();

    // With a standard item height, that height is kept and only the font shrinks to fit: 26 pixels
    // caps the font at 20. Without one, the height is 1.3 times the font, so a 20-pixel font gives
    // 26.
    if (standardMenuItemHeight > 0)
    {
        if (font.getHeight() > (float)standardMenuItemHeight / 1.3f)
            font.setHeight((float)standardMenuItemHeight / 1.3f);
        idealHeight = standardMenuItemHeight;
    }
    else
    {
        idealHeight = juce::roundToInt(font.getHeight() * 1.3f);
    }

    // The width is the text width rounded up plus one item height of room: 40.2 pixels of text in
    // a 26-pixel item gives 67.
    idealWidth = (int)std::ceil(font.getStringWidthFloat(text)) + idealHeight;
}

void BCListItemComboBoxLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    const juce::Rectangle<float> bounds(0.0f, 0.0f, (float)box.getWidth(), (float)box.getHeight());
    g.setColour(BCColours::activeButton);
    // A corner radius of half the height makes both ends fully round.
    g.fillRoundedRectangle(bounds, percentOf(bounds.getHeight(), 50.0f));
    // Remembered for the popup that opens from this box; painting a box of a different height
    // changes the font of the next popup.
    lastComboBounds = bounds;
}

void BCListItemComboBoxLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // compactText selects the smaller text for boxes whose entries are longer.
    placeText(box, label, BCColours::backgroundBottom, compactText ? 42.0f : 67.0f);
}

void BCMidiChannelComboBoxLAF::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(BCColours::backgroundBottom);
}

void BCMidiChannelComboBoxLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool,
                                                 const juce::String& text, const juce::String&,
                                                 const juce::Drawable*, const juce::Colour*)
{
    const auto r = itemArea(area);
    if (isActive && isHighlighted)
    {
        g.setColour(BCColours::activeButton);
        g.fillRect(r);
    }

    // The ticked item, the current channel, is drawn white and all others gray.
    g.setColour(isTicked ? BCColours::whiteText : BCColours::grayText);
    // Unlike the base class, this font follows each item's own height, not the box drawn last.
    g.setFont(interfaceFont(percentOf((float)area.getHeight(), 42.0f)));
    drawItemText(g, r, text);
}

void BCMidiChannelComboBoxLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int,
                                            juce::ComboBox& box)
{
    // Clipped to the pill, so only the inner half of the outline shows.
    const juce::Rectangle<float> bounds(0.0f, 0.0f, (float)box.getWidth(), (float)box.getHeight());
    const float h = bounds.getHeight();
    juce::Path pill;
    pill.addRoundedRectangle(bounds, percentOf(h, 50.0f));
    g.reduceClipRegion(pill);
    g.setColour(BCColours::activeButton);
    // The stroke width is a share of the box height, so the outline grows with the box.
    g.drawRoundedRectangle(bounds, percentOf(h, 50.0f), percentOf(h, 6.8f));
}

void BCMidiChannelComboBoxLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    placeText(box, label, BCColours::whiteText, 42.0f);
}
