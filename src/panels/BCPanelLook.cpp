#include "BCPanelLook.h"

#include "BCColours.h"
#include "BCLayout.h"

#include <cmath>

namespace BCPanelLook
{
juce::Font font(float height)
{
    return BCLayout::interfaceFont(height);
}

namespace
{
juce::Path pillOf(const juce::Component& c)
{
    const auto w = (float)c.getWidth();
    const auto h = (float)c.getHeight();
    juce::Path pill;
    pill.addRoundedRectangle(0.0f, 0.0f, w, h, h * 0.5f);
    return pill;
}
} // namespace

void drawPill(juce::Graphics& g, juce::Component& c, bool lit, float outlinePercentOfHeight)
{
    const auto pill = pillOf(c);
    g.reduceClipRegion(pill);
    g.setColour(BCColours::activeButton);
    if (lit)
        g.fillPath(pill);
    g.strokePath(pill,
                 juce::PathStrokeType(BCLayout::percentOf((float)c.getHeight(), outlinePercentOfHeight)));
}

bool isLit(const juce::Button& button, bool shouldDrawButtonAsDown)
{
    return shouldDrawButtonAsDown || button.getToggleState();
}

void drawButtonText(juce::Graphics& g, juce::Button& button, const juce::Font& textFont, juce::Colour colour)
{
    g.setFont(textFont);
    g.setColour(colour);
    g.drawFittedText(button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                     juce::Justification::centred, 1);
}

void drawComboBox(juce::Graphics& g, juce::ComboBox& box, juce::Rectangle<float>& lastComboBounds)
{
    drawPill(g, box, false, 8.9f);
    lastComboBounds = box.getLocalBounds().toFloat();
}

void positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    label.setColour(juce::Label::textColourId, BCColours::whiteText);
    label.setFont(font(BCLayout::percentOf((float)box.getHeight(), 39.0f)));
    label.setJustificationType(juce::Justification::centred);
    label.setBounds(0, 0, box.getWidth(), box.getHeight());
}

void drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(BCColours::backgroundBottom);
    juce::ignoreUnused(width, height);
}

void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isActive, bool isHighlighted,
                       bool isTicked, const juce::String& text, const juce::Font& menuFont)
{
    const auto r = area.reduced(1);

    if (isActive && isHighlighted)
    {
        g.setColour(BCColours::activeButton);
        g.fillRect(r);
    }

    g.setColour(isTicked ? BCColours::whiteText : BCColours::grayText);
    g.setFont(menuFont.withHeight(BCLayout::percentOf((float)r.getHeight(), 39.0f)));

    const auto margin = (int)std::min(5.0f, BCLayout::percentOf((float)r.getWidth(), 5.0f));
    g.drawFittedText(text, r.getX() + margin, r.getY(), std::max(0, r.getWidth() - 2 * margin), r.getHeight(),
                     juce::Justification::centred, 1);
}

void getIdealPopupMenuItemSize(const juce::Font& menuFont, const juce::String& text,
                               int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    auto itemFont = menuFont;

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
} // namespace BCPanelLook
