/*
 * Forwards every drawing and sizing hook to BCPanelLook's shared functions, so these boxes match
 * the other panels. The one piece of state is lastComboBounds: drawComboBox hands it to
 * BCPanelLook::drawComboBox together with the box, and getPopupMenuFont sizes the popup text from
 * its height.
 */
#include "BCMidiOutComboLAF.h"

#include "BCLayout.h"
#include "BCPanelLook.h"

void BCMidiOutComboLAF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    BCPanelLook::drawPopupMenuBackground(g, width, height);
}

void BCMidiOutComboLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                          bool isActive, bool isHighlighted, bool isTicked, bool,
                                          const juce::String& text, const juce::String&,
                                          const juce::Drawable*, const juce::Colour*)
{
    BCPanelLook::drawPopupMenuItem(g, area, isActive, isHighlighted, isTicked, text, getPopupMenuFont());
}

juce::Font BCMidiOutComboLAF::getPopupMenuFont()
{
    // The popup text uses a smaller share of the box height than the list-row popups; while no box
    // has been drawn, the height is taken from an empty rectangle.
    return BCPanelLook::font(BCLayout::percentOf(lastComboBounds.getHeight(), 39.0f));
}

void BCMidiOutComboLAF::getIdealPopupMenuItemSize(const juce::String& text, bool, int standardMenuItemHeight,
                                                  int& idealWidth, int& idealHeight)
{
    // Items are measured with the same font they are painted with, so the measured width fits the
    // drawn text.
    BCPanelLook::getIdealPopupMenuItemSize(getPopupMenuFont(), text, standardMenuItemHeight, idealWidth,
                                           idealHeight);
}

void BCMidiOutComboLAF::drawComboBox(juce::Graphics& g, int, int, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    BCPanelLook::drawComboBox(g, box, lastComboBounds);
}

void BCMidiOutComboLAF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    BCPanelLook::positionComboBoxText(box, label);
}
