#pragma once

#include "core/BCCurveReading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// What the curve editor keeps between paints. Stroking and filling a thousand segments and a few
// dozen circles is most of a paint's time: the stroke is kept until the path or the size changes.
// At a whole pixel scale (where the view's pixels meet the screen's) the curve and its points,
// plain and lit, are also kept in images of the view's size, and a paint only blends them.
class BCCurveLayers
{
public:
    // Draws the stroked curve and every point at its plain size, plain or lit.
    using Draw = std::function<void(juce::Graphics&, bool lit)>;

    // The path or the size changed: the stroke is made again at the next update.
    void invalidate() { outlineScale = 0.0f; }

    // Brings the stroke (the unit-square path scaled onto `area`) and the two layers up to date with
    // the points and the loop strip painted now. `draw` paints into the layers when they are made.
    void update(const juce::Path& curvePath, juce::Rectangle<float> area, float strokeWidth,
                const std::vector<BCCurvePoint>& points, juce::Rectangle<int> strip,
                juce::Rectangle<int> bounds, float pixelScale, const Draw& draw);

    const juce::Path& outline() const { return curveOutline; }

    // The kept image to blend, or null when the curve is to be drawn directly.
    const juce::Image* layer(bool lit) const { return ready ? (lit ? &litCurve : &plainCurve) : nullptr; }

private:
    juce::Path curveOutline;
    float outlineScale = 0.0f;              // the pixel scale curveOutline was stroked for; 0 when stale
    std::vector<BCCurvePoint> cachedPoints; // the points and loop strip last painted
    juce::Rectangle<int> cachedStrip;
    juce::Image plainCurve, litCurve;
    bool ready = false; // the layers show the stroke, cachedPoints and cachedStrip
};
