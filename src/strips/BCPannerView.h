#pragma once

#include "core/BCCurve.h"
#include "core/BCListenerList.h"
#include "core/BCPanner.h"
#include "core/BCPlayhead.h"
#include "core/BCSequencer.h"
#include "strips/BCCurveLayers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

class BCManager;

// The curve editor: draws the curve, its points, the grid, the value range and the loop range,
// and lets the user add, drag, snap, lock and delete points with the mouse. It keeps the geometry,
// the mouse and the painting; the curve edits its points, and BCCurveLayers keeps what is drawn.
// Each press of a button opens one of the curve's gestures and its release ends it, so every edit
// made with the mouse is one undo step and is stored, wherever the view is placed.
class BCPannerView : public juce::Component,
                     public BCPanner::Listener,
                     public BCCurve::Listener,
                     public BCSequencer::Listener,
                     public BCPlayhead::Listener
{
public:
    explicit BCPannerView(BCManager& owner);
    ~BCPannerView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    void updateGrid();

    // The curve position for a mouse x, on the grid while snapping is on.
    float getXposQuantized(float x) const;

    void gridQuantizationChanged(BCGridQuantization) override;
    void valuesRangeChanged(juce::Range<float>) override;
    void thresholdChanged(float) override;
    void loopRangeChanged(juce::Range<double> const&) override;
    void resetLockChanged() override;

    // Samples the curve into the cached path, whether showing or not.
    void rebuildCurvePath();

    // Margin, drawing area and mouse area of the current size.
    float margin() const;
    juce::Rectangle<float> drawingArea() const;
    int mouseAreaWidth() const;
    int mouseAreaHeight() const;

    // Value and position under the mouse, both within 0..1.
    float valueAtY(float y) const;
    float positionAtX(float x) const;

    // The point within reach of the mouse, if any.
    BCCurve::PointRef pointAt(juce::Point<float> mouse) const;

    const juce::uint16 pathSteps = 1000;
    const float pathStep = 0.001f;
    BCManager& manager;
    BCPanner* panner;
    BCCurve* curve;
    BCSequencer* sequencer;
    BCCurve::PointRef selectedPoint;
    BCCurve::PointRef hoveredPoint;
    juce::Path curvePath;
    std::vector<juce::Line<float>> gridLines;
    const float marginPercent = 2.5f;

private:
    // Coalesces the curve's repaint requests, from any thread, into one rebuild on the message
    // thread. A request that arrives while the view is hidden is kept for when it shows again.
    class PathRebuild : public juce::AsyncUpdater
    {
    public:
        explicit PathRebuild(BCPannerView& v) : view(v) {}
        void handleAsyncUpdate() override;
        // Set on whatever thread changed the curve, cleared when the path is sampled.
        std::atomic<bool> stale{false};

    private:
        BCPannerView& view;
    };

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void rebuildIfStale();
    void sampleCurve();

    // A gesture still open when the next press comes, or when the view goes, ends first.
    void beginGesture();
    void endGesture();

    // Drops the selected and hovered points when they left the curve (another thread regenerated
    // it, or a removal), so that no edit goes to a point the curve no longer has.
    void forgetRemovedPoints();

    bool lockMode() const;
    int gridCells() const;
    void drawRangeLines(juce::Graphics& g, juce::Colour colour) const;
    // The lit look inside the loop range: white, fading towards the sides.
    juce::FillType litFill() const;
    struct PointLook
    {
        juce::Colour lockedFill, freeFill, outline;
    };
    static const PointLook plainPoints, litPoints;
    void drawPoint(juce::Graphics& g, const BCCurve::Point& point, bool hovered, const PointLook& look) const;
    // The stroked curve and every point at its plain size, plain or lit.
    void drawCurveAndPoints(juce::Graphics& g, bool lit) const;
    // The curve with its points (from its layer when there is one) and the hovered point over
    // them, or the default-value line in the current fill.
    void drawCurve(juce::Graphics& g, bool lit) const;
    juce::Rectangle<int> loopStrip() const;

    juce::Range<double> loopRange;
    std::vector<BCCurve::Point> paintedPoints;
    std::vector<BCCurve::Point> sampledPoints; // the points that curvePath was sampled from
    int hoveredIndex = -1;                     // in paintedPoints; -1 when no point painted is hovered
    bool gestureOpen = false;
    // The hovered point is drawn over the layers.
    BCCurveLayers layers;
    PathRebuild pathRebuild{*this};
    BCConnections connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPannerView)
};
