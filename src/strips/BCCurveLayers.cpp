#include "strips/BCCurveLayers.h"

#include <algorithm>
#include <cmath>

void BCCurveLayers::update(const juce::Path& curvePath, juce::Rectangle<float> area, float strokeWidth,
                           const std::vector<BCCurvePoint>& points, juce::Rectangle<int> strip,
                           juce::Rectangle<int> bounds, float pixelScale, const Draw& draw)
{
    bool changed = false;
    if (outlineScale != pixelScale)
    {
        outlineScale = pixelScale;
        curveOutline.clear();
        juce::PathStrokeType(strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
            .createStrokedPath(curveOutline, curvePath,
                               juce::AffineTransform::scale(area.getWidth(), area.getHeight())
                                   .translated(area.getX(), area.getY()),
                               pixelScale);
        changed = true;
    }

    const bool samePoints = std::equal(cachedPoints.begin(), cachedPoints.end(), points.begin(), points.end(),
                                       [](const BCCurvePoint& a, const BCCurvePoint& b)
                                       { return a.pos == b.pos && a.val == b.val && a.lock == b.lock; });
    if (!samePoints || cachedStrip != strip)
    {
        cachedStrip = strip;
        cachedPoints = points;
        changed = true;
    }

    // A paint right after a change draws directly: while the curve keeps changing (a drag) layers
    // would serve one paint only. The next paint of an unchanged curve draws them. At a
    // fractional scale they would be resampled onto the screen, blurring the curve: none then.
    if (changed)
        ready = false;
    if (changed || ready || pixelScale != std::round(pixelScale))
        return;

    const auto scaled = bounds * pixelScale;
    for (auto* layer : {&plainCurve, &litCurve})
    {
        if (layer->getBounds() != scaled || scaled.isEmpty())
            *layer = juce::Image(juce::Image::ARGB, juce::jmax(1, scaled.getWidth()),
                                 juce::jmax(1, scaled.getHeight()), true);
        else
            layer->clear(layer->getBounds());

        juce::Graphics g(*layer);
        g.addTransform(juce::AffineTransform::scale(pixelScale));
        // The lit layer only ever shows inside the loop strip.
        const bool lit = layer == &litCurve;
        if (!lit || g.reduceClipRegion(cachedStrip))
            draw(g, lit);
    }
    ready = true;
}
