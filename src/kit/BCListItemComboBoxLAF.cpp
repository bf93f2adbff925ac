/*
 * Two combo box looks on BCPillComboLAF. List rows get a filled pill; the MIDI channel box gets an
 * outlined pill and keeps the base popup background. Both place the box's label over the whole
 * box, centred, with the font height given as a percent of the box's height. The list-item
 * drawComboBox also records the bounds it painted in the base member lastComboBounds.
 */
#include "kit/BCListItemComboBoxLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::interfaceFont;
using BCLayout::percentOf;

namespace
{
// Sets the colour, font and centring, and stretches the label over the box's full local bounds.
void placeText(juce::ComboBox& box, juce::Label& label, juce::Colour colour, float percentOfHeight)
{
    label.setColour(juce::Label::textColourId, colour);
    label.setFont(interfaceFont(percentOf((float)box.getHeight(), percentOfHeight)));
    label.setJustificationType(juce::Justification::centred);
    label.setBounds(box.getLocalBounds());
}
} // namespace

BCListItemComboBoxLAF::BCListItemComboBoxLAF() : BCPillComboLAF(67.0f)
{
}

void BCListItemComboBoxLAF::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    // Fills the whole popup in the active-button colour.
    g.fillAll(BCColours::activeButton);
}

void BCListItemComboBoxLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                              bool isActive, bool isHighlighted, bool, bool,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    // An item shows highlighted only while it is also active. The colours and the popup font go to
    // the base class's drawMenuItem.
    drawMenuItem(g, area, isActive && isHighlighted, BCColours::grayText, BCColours::backgroundBottom,
                 getPopupMenuFont(), text);
}

void BCListItemComboBoxLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    const juce::Rectangle<float> bounds(0.0f, 0.0f, (float)box.getWidth(), (float)box.getHeight());
    g.setColour(BCColours::activeButton);
    // A radius of half the height rounds the ends fully: 15 pixels on a 30-pixel box.
    g.fillRoundedRectangle(bounds, percentOf(bounds.getHeight(), 50.0f));
    // Each paint overwrites this, so when several boxes share this look it holds the one painted
    // last.
    lastComboBounds = bounds;
}

void BCListItemComboBoxLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // On a 30-pixel box, compact text is about 12.6 pixels high and normal text about 20.1.
    placeText(box, label, BCColours::backgroundBottom, compactText ? 42.0f : 67.0f);
}

void BCMidiChannelComboBoxLAF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // Calls the pill base directly, skipping the list-item fill.
    BCPillComboLAF::drawPopupMenuBackground(g, width, height);
}

void BCMidiChannelComboBoxLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool,
                                                 const juce::String& text, const juce::String&,
                                                 const juce::Drawable*, const juce::Colour*)
{
    // The ticked item, the current channel, is white and the others grey. The font follows each
    // item's own height, not the box's.
    drawMenuItem(g, area, isActive && isHighlighted, BCColours::activeButton,
                 isTicked ? BCColours::whiteText : BCColours::grayText,
                 interfaceFont(percentOf((float)area.getHeight(), 42.0f)), text);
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
    // The line is 6.8 percent of the height: about 2 pixels on a 30-pixel box, of which roughly
    // the inner 1 pixel survives the clip.
    g.drawRoundedRectangle(bounds, percentOf(h, 50.0f), percentOf(h, 6.8f));
}

void BCMidiChannelComboBoxLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    placeText(box, label, BCColours::whiteText, 42.0f);
}
