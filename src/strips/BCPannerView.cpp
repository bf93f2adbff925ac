/*
 * Edits and draws the panner's curve. Mouse coordinates are mapped inside a margin to curve units,
 * where position and value each run from 0 to 1. Presses, drags and double clicks become point
 * edits, each wrapped in one of the curve's gestures. The curve's repaint callback marks the
 * cached path stale and posts an async rebuild, and the rebuild, a visibility change or the next
 * paint resamples the curve into a path of pathSteps segments. Each paint copies the points once
 * and hands them with the path to the layer cache, then draws everything plainly and again lit
 * inside the loop strip.
 */
#include "strips/BCPannerView.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Points closer than this in (position, value) units are under the mouse.
constexpr float hitRadius = 0.02f;

// Clamps to 0..1 and turns NaN or infinity into 0, so mouse maths over a zero-sized area never
// leaves the curve's range.
float limitUnit(float v)
{
    return std::isfinite(v) ? juce::jlimit(0.0f, 1.0f, v) : 0.0f;
}
} // namespace

// Each look is locked fill, free fill and outline: the plain one outside the loop strip, the lit
// one inside it.
const BCPannerView::PointLook BCPannerView::plainPoints{BCColours::normalButton, BCColours::backgroundBottom,
                                                        BCColours::normalButton};
const BCPannerView::PointLook BCPannerView::litPoints{BCColours::whiteText, BCColours::activeButton,
                                                      BCColours::whiteText};

// The playhead's loop range is read now, so the first paint has a strip before any
// loopRangeChanged arrives.
BCPannerView::BCPannerView(BCManager& owner)
    : manager(owner)
    , panner(&owner.panner)
    , curve(&owner.curve)
    , sequencer(&owner.sequencer)
    , loopRange(owner.playhead.snapshot().loopRange)
{
    connections += panner->listeners.connect(this);
    connections += curve->listeners.connect(this);
    connections += sequencer->listeners.connect(this);
    connections += manager.playhead.listeners.connect(this);

    // Room for three entries per sampled step, so resampling the path does not grow its storage.
    curvePath.preallocateSpace(3 * pathSteps);

    // The curve calls this on the message thread, never under its lock: it only asks for a
    // rebuild, which joins any other still pending.
    curve->setRepaintCallback(
        [this]
        {
            pathRebuild.stale = true;
            pathRebuild.triggerAsyncUpdate();
        });
    // Firing the callback once marks the path stale, so the first show or paint samples the curve.
    curve->callRepaintCallback();
}

BCPannerView::~BCPannerView()
{
    // A press whose release never reaches this view still stores its edits.
    endGesture();

    // Once this returns the curve neither runs nor calls the callback again; the pending rebuild
    // is cancelled with pathRebuild.
    curve->setRepaintCallback(nullptr);
    pathRebuild.cancelPendingUpdate();
}

// ---- geometry --------------------------------------------------------------------------------

float BCPannerView::margin() const
{
    // With a height of 200 and marginPercent 2.5 the margin is 5 pixels, used on the left and
    // right too.
    return (float)getHeight() * marginPercent / 100.0f;
}

juce::Rectangle<float> BCPannerView::drawingArea() const
{
    // A 400×200 view gives the area (5, 5, 390, 190); width and height never go below zero.
    const float m = margin();
    return {m, m, juce::jmax(0.0f, (float)getWidth() - 2.0f * m),
            juce::jmax(0.0f, (float)getHeight() - 2.0f * m)};
}

int BCPannerView::mouseAreaWidth() const
{
    // The margin is truncated to an int here: at height 220 the margin is 5.5, so a 400-wide view
    // has a 390-wide mouse area against a 389-wide drawing area.
    return juce::jmax(0, getWidth() - 2 * (int)margin());
}

int BCPannerView::mouseAreaHeight() const
{
    return juce::jmax(0, getHeight() - 2 * (int)margin());
}

float BCPannerView::valueAtY(float y) const
{
    const int h = mouseAreaHeight();
    // Screen y grows downwards, so the top maps to 1 and the bottom to 0: with margin 5 and height
    // 190, y = 100 gives 1 - 95/190 = 0.5. A zero height gives 0.
    return h > 0 ? limitUnit(1.0f - (y - margin()) / (float)h) : 0.0f;
}

float BCPannerView::positionAtX(float x) const
{
    const int w = mouseAreaWidth();
    // With margin 5 and width 390, x = 200 gives 195/390 = 0.5; a zero width gives 0.
    return w > 0 ? limitUnit((x - margin()) / (float)w) : 0.0f;
}

int BCPannerView::gridCells() const
{
    return BCGlobal::gridCells(sequencer->snapshot().gridQuantization);
}

bool BCPannerView::lockMode() const
{
    return curve->settings().lockActive;
}

float BCPannerView::getXposQuantized(float x) const
{
    const int w = mouseAreaWidth();
    const float m = margin();
    // The mouse x is clamped to 0..w before either branch reads it.
    const float cx = juce::jlimit(0.0f, (float)w, x);

    if (!sequencer->snapshot().gridQuantizationActive)
    {
        // The divisor is a hundredth of the height short of the mouse area, as stored curves were
        // drawn with it.
        const float divisor = (float)w - BCLayout::percentOf((float)getHeight(), 1.0f);
        // At height 200 and width 390 the divisor is 388, so x = 199 gives (199 - 5)/388 = 0.5.
        return divisor > 0.0f ? limitUnit((cx - m) / divisor) : 0.0f;
    }

    // With fewer than two lines there is no spacing to measure.
    if (gridLines.size() < 2 || w <= 0)
        return 0.0f;

    // The nearest line within half a spacing; a mouse exactly between two lines takes the right one.
    const float s = (gridLines[1].getStartX() - gridLines[0].getStartX()) / 2.0f;
    float result = 0.0f;
    for (const auto& line : gridLines)
    {
        const float xi = line.getStartX();
        if (xi - s <= cx && cx <= xi + s)
            result = limitUnit((xi - m) / (float)w);
    }
    return result;
}

void BCPannerView::updateGrid()
{
    // One more line than cells, so both edges of the area get one. Every line spans the full
    // height, and the lines also serve as the snap targets for getXposQuantized.
    const int n = gridCells();
    const auto area = drawingArea();
    const float h = (float)getHeight();

    gridLines.clear();
    for (int i = 0; i <= n; ++i)
    {
        const float xi = area.getX() + (float)i * area.getWidth() / (float)n;
        gridLines.emplace_back(xi, 0.0f, xi, h);
    }
    repaint();
}

void BCPannerView::resized()
{
    // Layers cached at the old size are dropped before the grid is laid out for the new one.
    layers.invalidate();
    updateGrid();
}

// ---- the curve's points ----------------------------------------------------------------------

BCCurve::PointRef BCPannerView::pointAt(juce::Point<float> mouse) const
{
    // The hit radius is in curve units, so its reach in pixels differs between the wide x axis and
    // the shorter y axis.
    return curve->pointNear(positionAtX(mouse.x), valueAtY(mouse.y), hitRadius);
}

void BCPannerView::forgetRemovedPoints()
{
    // Both references are checked, so neither a drag nor the hover outline can refer to a point
    // the curve dropped.
    for (auto* held : {&selectedPoint, &hoveredPoint})
        if (*held != nullptr && !curve->contains(*held))
            held->reset();
}

// ---- mouse -----------------------------------------------------------------------------------

void BCPannerView::beginGesture()
{
    // Closing any open gesture first keeps the curve's begin and end calls strictly paired.
    endGesture();
    curve->beginGesture();
    gestureOpen = true;
}

void BCPannerView::endGesture()
{
    // std::exchange clears the flag and returns its old value, so a second call (mouseUp after a
    // double click already ended its gesture, or the destructor) does nothing.
    if (!std::exchange(gestureOpen, false))
        return;
    curve->endGesture();
}

void BCPannerView::mouseMove(const juce::MouseEvent& e)
{
    // Hover is recomputed on every move; the repaint draws the hovered point larger.
    hoveredPoint = pointAt(e.position);
    repaint();
}

void BCPannerView::mouseExit(const juce::MouseEvent&)
{
    hoveredPoint.reset();
    repaint();
}

void BCPannerView::mouseDown(const juce::MouseEvent& e)
{
    // The point under the mouse is taken before the gesture opens. Every press opens a gesture,
    // even one that ends up editing nothing, such as a right click on empty space.
    selectedPoint = pointAt(e.position);
    beginGesture();
    const bool locking = lockMode();

    // Lock mode on a point only toggles its lock, and takes precedence over a right click.
    if (selectedPoint != nullptr && locking)
    {
        curve->togglePointLock(selectedPoint);
        repaint();
    }
    else if (selectedPoint != nullptr && e.mods.isRightButtonDown())
    {
        curve->removePoint(selectedPoint);
        // The reference is dropped so the drag that follows does nothing.
        selectedPoint.reset();
    }
    else if (selectedPoint == nullptr && e.mods.isLeftButtonDown() && !locking)
    {
        // The new point becomes the selection, so the same press can drag it into place.
        selectedPoint = curve->drawPoint(getXposQuantized(e.position.x), valueAtY(e.position.y));
    }
}

void BCPannerView::mouseDrag(const juce::MouseEvent& e)
{
    // Nothing is dragged without a selection, and lock mode only toggles locks.
    if (selectedPoint == nullptr || lockMode())
        return;

    const auto edit = curve->dragPoint(selectedPoint, getXposQuantized(e.position.x), valueAtY(e.position.y));
    if (edit == BCCurve::PointEdit::gone)
        selectedPoint.reset(); // regenerated on another thread meanwhile: the drag ends here
}

void BCPannerView::mouseUp(const juce::MouseEvent&)
{
    // Ends the gesture mouseDown opened, making the whole press one undo step.
    selectedPoint.reset();
    endGesture();
}

void BCPannerView::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A double click on empty space changes nothing; the first press of it may already have drawn
    // a point there.
    selectedPoint = pointAt(e.position);
    if (selectedPoint == nullptr)
        return;

    // A gesture of its own: the release before it ended the second press's.
    beginGesture();
    curve->removePoint(selectedPoint);
    selectedPoint.reset();
    endGesture();
}

// ---- model notifications ---------------------------------------------------------------------

void BCPannerView::gridQuantizationChanged(BCGridQuantization)
{
    // A new cell count moves both the drawn lines and the snap targets.
    updateGrid();
}

void BCPannerView::valuesRangeChanged(juce::Range<float>)
{
    // The value range, threshold and reset lock affect only drawing, so a repaint suffices.
    repaint();
}

void BCPannerView::thresholdChanged(float)
{
    repaint();
}

void BCPannerView::loopRangeChanged(juce::Range<double> const& range)
{
    // Kept because loopStrip reads it during paint.
    loopRange = range;
    repaint();
}

void BCPannerView::resetLockChanged()
{
    repaint();
}

// ---- cached path -----------------------------------------------------------------------------

void BCPannerView::PathRebuild::handleAsyncUpdate()
{
    // Hidden, the path stays stale until the view shows or paints again.
    if (view.isShowing())
        view.rebuildCurvePath();
}

void BCPannerView::rebuildCurvePath()
{
    sampleCurve();
    repaint();
}

void BCPannerView::sampleCurve()
{
    // Cleared before sampling, so a request made on another thread while sampling runs sets it
    // again and is not lost.
    pathRebuild.stale = false;
    // Cached layers hold the old path and must be redrawn.
    layers.invalidate();
    forgetRemovedPoints();

    // One copy of the points, read as the audio thread reads them.
    curve->copyPoints(sampledPoints);
    const auto tension = curve->settings().tension;
    curvePath.clear();
    if (!sampledPoints.empty())
    {
        // One segment index is passed by reference through a single sweep of steadily increasing
        // x.
        size_t segment = 0;
        const auto valueAt = [&](float x)
        { return BCCurveReading::valueAt(sampledPoints, x, segment, tension); };
        // The path lives in unit space: x is the position and y is 1 - value, so higher values sit
        // higher. The drawing area goes with it to the layers.
        curvePath.startNewSubPath(0.0f, 1.0f - valueAt(0.0f));
        float s = 0.0f;
        for (int i = 0; i < pathSteps; ++i)
        {
            // 1000 steps of 0.001 carry x from 0 to about 1, giving 1001 vertices.
            s += pathStep;
            curvePath.lineTo(s, 1.0f - valueAt(s));
        }
    }
}

void BCPannerView::rebuildIfStale()
{
    // A rebuild requested while hidden is carried out once a visibility or hierarchy change shows
    // the view.
    if (pathRebuild.stale && isShowing())
        rebuildCurvePath();
}

void BCPannerView::visibilityChanged()
{
    rebuildIfStale();
}

void BCPannerView::parentHierarchyChanged()
{
    rebuildIfStale();
}

// ---- painting --------------------------------------------------------------------------------

void BCPannerView::drawRangeLines(juce::Graphics& g, juce::Colour colour) const
{
    // The range's ends are drawn as dashed lines of 8 pixels with 1.8-pixel gaps. A start at or
    // below 0.01, an end at or above 0.99 and any non-finite end are skipped. For a range of
    // 0.25..1 only the start is drawn, three quarters of the way down the area.
    const auto range = curve->settings().valuesRange;
    const auto area = drawingArea();
    const float dashes[] = {8.0f, 1.8f};

    g.setColour(colour);
    for (const float v : {range.getStart(), range.getEnd()})
    {
        const bool show = v == range.getStart() ? v > 0.01f : v < 0.99f;
        if (!std::isfinite(v) || !show)
            continue;
        const float y = area.getY() + (1.0f - v) * area.getHeight();
        g.drawDashedLine({area.getX(), y, area.getRight(), y}, dashes, 2, 0.5f);
    }
}

juce::FillType BCPannerView::litFill() const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // A radial gradient from white at the top centre to a 0x4c alpha at the left edge. Scaling y
    // by 18 moves its centre to 0.026 × 18 = 0.468 of the height and stretches it into a tall
    // ellipse.
    juce::ColourGradient glow(BCColours::whiteText, 0.5f * w, 0.026f * h,
                              BCColours::whiteText.withAlpha((juce::uint8)0x4c), 0.0f, 0.026f * h, true);
    return juce::FillType(glow).transformed(juce::AffineTransform::scale(1.0f, 18.0f));
}

void BCPannerView::drawPoint(juce::Graphics& g, const BCCurve::Point& point, bool hovered,
                             const PointLook& look) const
{
    const auto area = drawingArea();
    // At height 200 the hovered diameter is 8 pixels against 5 for the others; the outline is a
    // quarter of the diameter.
    const float d = BCLayout::percentOf((float)getHeight(), hovered ? 4.0f : 2.5f);
    // Centred on the point's position and value inside the drawing area.
    const juce::Rectangle<float> circle(area.getX() + point.pos * area.getWidth() - d / 2.0f,
                                        area.getY() + (1.0f - point.val) * area.getHeight() - d / 2.0f, d, d);
    g.setColour(point.lock ? look.lockedFill : look.freeFill);
    g.fillEllipse(circle);
    g.setColour(look.outline);
    g.drawEllipse(circle, 0.25f * d);
}

void BCPannerView::drawCurveAndPoints(juce::Graphics& g, bool lit) const
{
    if (lit)
        g.setFillType(litFill());
    else
        g.setColour(BCColours::normalButton);
    // The stroked curve from the layers is filled with the current colour or fill.
    g.fillPath(layers.outline());
    for (const auto& p : paintedPoints)
        drawPoint(g, p, false, lit ? litPoints : plainPoints);
}

void BCPannerView::drawCurve(juce::Graphics& g, bool lit) const
{
    // With no points, a line at the default value spans the area's width, in whatever colour or
    // fill the caller set. Its y comes from the full height, not from the drawing area.
    if (paintedPoints.empty())
    {
        const auto area = drawingArea();
        if (area.getWidth() > 0.0f)
        {
            const float value = limitUnit(BCCurve::defaultValue);
            g.drawHorizontalLine(juce::roundToInt((float)getHeight() * (1.0f - value)), area.getX(),
                                 area.getRight());
        }
        return;
    }

    // With no cached layer the curve and points are drawn directly.
    if (const auto* layer = layers.layer(lit))
    {
        // Opaque black: the layer is blended as it was drawn.
        g.setColour(juce::Colours::black);
        // The layer may be rendered at the physical pixel scale, so it is scaled back to the
        // view's size.
        g.drawImageTransformed(*layer,
                               juce::AffineTransform::scale((float)getWidth() / (float)layer->getWidth(),
                                                            (float)getHeight() / (float)layer->getHeight()));
    }
    else
    {
        drawCurveAndPoints(g, lit);
    }

    // The hovered point is drawn larger over its plain self.
    if (hoveredIndex >= 0)
        drawPoint(g, paintedPoints[(size_t)hoveredIndex], true, lit ? litPoints : plainPoints);
}

// The loop range is read on a 0..64 scale across the drawing area; a non-finite start counts as 0
// and a non-finite end as 64.
juce::Rectangle<int> BCPannerView::loopStrip() const
{
    const auto area = drawingArea();
    const int w = getWidth();
    double start = loopRange.getStart(), end = loopRange.getEnd();
    if (!std::isfinite(start))
        start = 0.0;
    if (!std::isfinite(end))
        end = 64.0;

    const double m = area.getX(), wd = area.getWidth();
    // A start at or below 0 reaches the view's left edge, and an end at or above 64 its right
    // edge. With width 400, margin 5 and area width 390, a range of 16..48 gives left 102 and
    // right 400 - 102 = 298, a strip 196 wide.
    const int left = start <= 0.0 ? 0 : (int)(m + juce::jmin(start, 64.0) * wd / 64.0);
    const int right = end >= 64.0 ? w : w - (int)(m + (64.0 - juce::jmax(end, 0.0)) * wd / 64.0);
    return {left, 0, juce::jmax(0, right - left), getHeight()};
}

void BCPannerView::paint(juce::Graphics& g)
{
    using namespace BCColours;
    const float w = (float)getWidth(), h = (float)getHeight();

    // A window shown without this view being told (the host shows its own window) still gets the
    // curve that changed while it was hidden.
    if (pathRebuild.stale)
        sampleCurve();
    const auto area = drawingArea();

    // Centre line and the L/R labels.
    g.setColour(activeButton);
    if (area.getWidth() > 0.0f)
        g.drawHorizontalLine((int)(area.getY() + area.getHeight() / 2.0f), area.getX(), area.getRight());

    // The labels sit in the left 5% of the width, in a band 11% of the height tall centred
    // vertically, with a font 24.5% of that band.
    const float labelHeight = BCLayout::percentOf(h, 11.0f);
    g.setFont(BCLayout::interfaceFont(BCLayout::percentOf(labelHeight, 24.5f)));
    const juce::Rectangle<float> labels(0.0f, (h - labelHeight) / 2.0f, BCLayout::percentOf(w, 5.0f),
                                        labelHeight);
    g.drawText("L", labels.withHeight(labelHeight / 2.0f), juce::Justification::topLeft, false);
    g.drawText("R", labels.withTrimmedTop(labelHeight / 2.0f), juce::Justification::bottomLeft, false);

    // Grid lines, fading out from the bottom left.
    juce::ColourGradient gridFade(activeButton, 0.22f * w, 1.24f * h, activeButton.withAlpha(0.0f),
                                  -0.22f * w, 1.24f * h, true);
    g.setFillType(juce::FillType(gridFade).transformed(juce::AffineTransform::scale(2.5f, 0.4f)));
    // The first and last lines are the area's edges and are not drawn.
    for (size_t i = 1; i + 1 < gridLines.size(); ++i)
        g.drawVerticalLine((int)gridLines[i].getStartX(), 0.0f, h);

    // One copy of the points, so that the curve may change on another thread while it is drawn.
    hoveredIndex = curve->copyPoints(paintedPoints, hoveredPoint);
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The layers are updated only when there are points, with a stroke 0.8% of the height thick.
    if (!paintedPoints.empty())
        layers.update(curvePath, area, BCLayout::percentOf(h, 0.8f), paintedPoints, loopStrip(),
                      getLocalBounds(), pixelScale,
                      [this](juce::Graphics& layer, bool lit) { drawCurveAndPoints(layer, lit); });

    g.setColour(normalButton);
    drawCurve(g, false);
    drawRangeLines(g, normalButton);

    // Inside the loop range everything is drawn again, lit.
    if (!g.reduceClipRegion(loopStrip()))
        return;

    drawRangeLines(g, whiteText);
    // Setting the lit fill first also lights the default-value line when there are no points.
    g.setFillType(litFill());
    drawCurve(g, true);
}
