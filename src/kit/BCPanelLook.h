#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the panel looks: flat pills for buttons and combo boxes. The look-and-feel
// classes choose the proportions; the shapes live here once.
namespace BCPanelLook
{
// The interface font at `height`, with the extra letter spacing every panel uses.
juce::Font font(float height);

// A pill over the whole component, clipped to itself so that only the inner half of the outline
// shows; filled while `lit`.
void drawPill(juce::Graphics&, juce::Component&, bool lit, float outlinePercentOfHeight);

// Whether a button shows as pressed or switched on.
bool isLit(const juce::Button&, bool shouldDrawButtonAsDown);

// The button's text on one line, centred over the whole button.
void drawButtonText(juce::Graphics&, juce::Button&, const juce::Font&, juce::Colour);

// The rounded body of an overlay that covers the window, in the background's gradient, and the
// round backdrop of its close button.
void paintOverlayBody(juce::Graphics&, const juce::Component& panel, const juce::Component& closeButton);

// The close button and the title where every window-sized overlay has them; the title's font is
// `titleFontPercent` of the panel's height.
void layOutOverlayHeading(const juce::Component& panel, juce::Component& closeButton, juce::Label& title,
                          float titleFontPercent);
} // namespace BCPanelLook
