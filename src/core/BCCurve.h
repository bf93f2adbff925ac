#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"
#include "BCNotifier.h"

#include <functional>
#include <memory>
#include <vector>

class BCManager;

// The pan curve: breakpoints over one pass of the loop, position 0 at its start and 1 at its end,
// values 0 (full right) to 1 (full left). Between two points the curve follows the left point's
// segment type and wraps from the last point back to the first.
class BCCurve
{
public:
    struct Point
    {
        using Type = juce::uint8; // 0 linear, 1 S-curve, 2 step; anything else acts as linear

        float pos = 0.0f;
        float val = 0.0f;
        Type type = 0;
        bool lock = false;
    };

    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valuesRangeChanged(juce::Range<float>) {}
        virtual void linkRangeChanged(bool) {}
        virtual void tensionChanged(float) {}
        virtual void selectedCurveChanged(BCCurve::Point::Type) {}
        virtual void complexityChanged(BCComplexity) {}
        virtual void resetLockChanged() {}
        virtual void lockActiveChanged(bool) {}
        virtual void triggerCurveShapeChanged(BCShapes) {}
        virtual void fixedRangePositionChanged(float) {}
    };

    struct _CompareByPosition
    {
        bool operator()(const std::shared_ptr<Point>& a, const std::shared_ptr<Point>& b) const
        {
            return a->pos < b->pos;
        }
    };

    // Narrowest value range the curve accepts; the value-range slider and the learned range
    // commands keep their ends this far apart too. Anything narrower would leave the random values
    // no room and make the linked rescale divide by zero.
    static constexpr float minimumRangeSpan = 0.05f;

    explicit BCCurve(BCManager& owner);

    // What a view shows, copied at one moment. The audio callback reads the curve through
    // getValueAtPosition instead.
    struct Snapshot
    {
        std::vector<Point> points;
        juce::Range<float> valuesRange{0.0f, 1.0f};
        bool linkRangeActive = false;
        bool lockActive = false;
        Point::Type selectedCurve = 1;
        BCComplexity complexity = 1;
        BCShapes shape = BCShape::none;
        float fixedRangePosition = 1.0f;
    };

    Snapshot snapshot() const;

    // Holds the lock for a read-modify-write or a rebuild; operations called inside notify when it
    // ends, after the lock is released.
    BCNotifier::Change change() { return BCNotifier::Change(notifier, criticalSection); }

    // Inserts before any point already at pos. Position and value are limited to 0..1.
    std::shared_ptr<Point> addPoint(float pos, float val, Point::Type type, bool lock, bool update);
    void removePoint(std::shared_ptr<Point> const& point);
    void removeUnlockedPoints(bool update);
    void setCurveShape(BCShapes newShape);

    // The curve editor's edits of one point. Each is one change: the lock is held for the whole
    // edit, so no other thread sees it half done, and the listeners hear of it once the lock is
    // released. A point no longer in the curve (another thread regenerated it) is left alone.
    enum class PointEdit
    {
        done,
        locked, // a locked point stays where it is
        gone
    };

    // Moves the point to pos and val (each limited to 0..1). A point that passes a neighbour goes
    // before any point at its new position, and the others keep their order. Notifies as updateUI
    // does; the shape stays.
    PointEdit movePoint(const std::shared_ptr<Point>& point, float pos, float val);
    // Inverts the point's locked flag; notifies and saves nothing (the editor repaints itself and
    // the release of the mouse saves it). False when the point has gone.
    bool togglePointLock(const std::shared_ptr<Point>& point);
    // Removes every other point whose position rounds to the same hundredth as the point's; when
    // any goes, the shape becomes none and the state is saved and updateUI called, once.
    void removeDuplicatesOf(const std::shared_ptr<Point>& point);

    // What the curve editor reads, each under the lock for its own moment.
    bool isEmpty() const;
    bool contains(const std::shared_ptr<Point>& point) const;
    // The point nearest to (pos, val) and strictly closer than radius, in (position, value) units;
    // of two at one distance the earlier in the list. Null when there is none.
    std::shared_ptr<Point> pointNear(float pos, float val, float radius) const;
    // Copies the points into `into`, reusing its storage, and returns the index there of `marked`,
    // or -1 when the curve does not hold it.
    int copyPoints(std::vector<Point>& into, const std::shared_ptr<Point>& marked) const;
    bool isLockActive() const;
    Point::Type getSelectedCurve() const;
    juce::Range<float> getValuesRange() const;

    // Always finite and within 0..1. Called on the audio thread: no allocation.
    float getValueAtPosition(float x) const;

    // Reads the curve many times under one lock, as the audio callback does for a block: each
    // reading starts from the segment of the last, where it mostly falls. The thread that holds it
    // may still change the curve.
    class Reader
    {
    public:
        explicit Reader(const BCCurve& c) : curve(c), lock(c.criticalSection) {}
        float getValueAtPosition(float x) { return curve.valueAt(x, segment); }

        // The values at `count` positions in a row: one tight loop, whose divisions overlap.
        void read(const float* positions, float* values, int count)
        {
            curve.valuesAt(positions, values, count, segment);
        }

    private:
        const BCCurve& curve;
        const juce::ScopedLock lock;
        size_t segment = 0;
    };

    void setComplexity(BCComplexity c);
    void generateRandomCurve();

    // The range is kept inside 0..1 and at least minimumRangeSpan wide; a NaN end leaves the range
    // as it is.
    void setValuesRange(juce::Range<float> range);
    void setFixedRangePosition(float width);
    // The user's edits of the value range and of the fixed range: one undo step each, stored in
    // the state at once.
    void editValuesRange(juce::Range<float> range);
    void editFixedRangePosition(float width);
    void setLinkRangeValuesActive(bool active);
    void setLockActive(bool active);
    void resetLock();
    void setSelectedCurve(Point::Type type);

    // Calls the repaint callback and notifies the shape, on the message thread.
    void updateUI();
    // Calls the repaint callback on the message thread.
    void requestRepaint();

    // The view that owns the callback sets and clears it through here: once this returns, the old
    // callback is neither running nor called again. The model calls it on the message thread only,
    // and never under the curve's lock.
    void setRepaintCallback(std::function<void()> callback);
    void callRepaintCallback();

    BCManager& manager;
    float defaultValue = 0.5f;
    juce::Random random;
    BCComplexity complexity = 1;
    std::vector<std::shared_ptr<Point>> points;
    Point::Type selectedCurve = 1;
    float curveBlend = 1.0f;
    float curveExponent = 2.0f;
    juce::Range<float> valuesRange{0.0f, 1.0f};
    bool linkRangeActive = false;
    bool lockActive = false;
    BCShapes shape = BCShape::none;
    float fixedRangePosition = 1.0f;
    juce::CriticalSection criticalSection;
    BCListenerList<Listener> listeners;

private:
    // The value at x, the lock held; `segment`, the index of the point that ends x's segment, is
    // tried first and updated.
    float valueAt(float x, size_t& segment) const;
    // The index of the first point at or after x (0..1), `segment` tried first; two points or more.
    size_t segmentAt(float x, size_t segment) const;
    void valuesAt(const float* positions, float* values, int count, size_t& segment) const;

    // The stretch of curve from (x1, y1) to (x2, y2), shaped by the type of the point it starts at.
    struct Segment
    {
        float x1, x2, y1, y2;
        Point::Type type;
    };

    float segmentValue(const Segment& segment, float x) const;
    // segmentValue at `count` readings that all lie inside the segment, past its start.
    void segmentValues(const Segment& segment, const float* xs, float* values, int count) const;

    enum Kind
    {
        valuesRangeKind,
        linkRangeKind,
        lockActiveKind,
        resetLockKind,
        selectedCurveKind,
        complexityKind,
        fixedRangeKind,
        repaintKind,
        shapeKind
    };

    void deliver(BCNotifier::Bits bits);

    // Guarded by its own lock, which the audio thread never takes, and only reachable through the
    // two operations above, so that no caller can swap it while another thread runs it.
    juce::CriticalSection repaintLock;
    std::function<void()> repaintCallback;

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCCurve)
};
