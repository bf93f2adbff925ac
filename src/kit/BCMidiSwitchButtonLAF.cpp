/*
 * Draws the whole switch in drawButtonBackground: an outlined track inset from the button's
 * bounds, and a filled round knob inside one end. Both the knob's place and its colour follow the
 * toggle state.
 */
#include "kit/BCMidiSwitchButtonLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

#include <algorithm>

namespace
{
// Inset on every side, never below an empty rectangle.
juce::Rectangle<float> insetBy(juce::Rectangle<float> r, float inset)
{
    // Clamping the size at zero keeps a large inset from producing a negative width or height.
    return {r.getX() + inset, r.getY() + inset, std::max(0.0f, r.getWidth() - 2.0f * inset),
            std::max(0.0f, r.getHeight() - 2.0f * inset)};
}
} // namespace

void BCMidiSwitchButtonLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool, bool)
{
    const auto w = (float)button.getWidth();
    const auto h = (float)button.getHeight();

    // For h 40: the inset is 1.6, the track is 36.8 high, and the line is about 1.47 wide.
    // Insetting the outline by the line width keeps the whole stroke inside the track.
    const auto track = insetBy({0.0f, 0.0f, w, h}, BCLayout::percentOf(h, 4.0f));
    const auto line = BCLayout::percentOf(track.getHeight(), 4.0f);

    g.setColour(BCColours::activeButton);
    g.drawRoundedRectangle(insetBy(track, line), track.getHeight() * 0.5f, line);

    const bool on = button.getToggleState();
    const auto side = std::min(track.getWidth(), track.getHeight());
    // The knob is a square of the track's shorter side, at the left end when on and the right end
    // when off.
    const juce::Rectangle<float> knob{on ? track.getX() : track.getRight() - side, track.getY(), side, side};

    g.setColour(on ? BCColours::activeButton : BCColours::grayText);
    // It is shrunk by 14.5 percent of the track height on each side, about 5.3 pixels when the
    // track is 36.8 high.
    g.fillEllipse(insetBy(knob, BCLayout::percentOf(track.getHeight(), 14.5f)));
}
