#pragma once

#include "core/BCCurveReading.h"
#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCNotifier.h"

#include <functional>
#include <memory>
#include <vector>

class BCManager;

// The pan curve: breakpoints over one pass of the loop, position 0 at its start and 1 at its end,
// values 0 (full right) to 1 (full left). Reading it is BCCurveReading's; this class keeps the
// points and the settings around them, edits them under its lock and tells the listeners.
class BCCurve
{
public:
    using Point = BCCurvePoint;
    // A point as the curve editor holds on to it between two mouse events: it reads through it and
    // names the point to the operations below, which alone change it.
    using PointRef = std::shared_ptr<const Point>;

    // Callbacks run on the message thread with no model lock held, the values as they are when the
    // callback runs. A callback updates its own component only and never calls a setter.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valuesRangeChanged(juce::Range<float>) {}
        virtual void linkRangeChanged(bool) {}
        virtual void selectedCurveChanged(BCCurve::Point::Type) {}
        virtual void complexityChanged(BCComplexity) {}
        virtual void resetLockChanged() {}
        virtual void lockActiveChanged(bool) {}
        virtual void triggerCurveShapeChanged(BCShapes) {}
        virtual void fixedRangePositionChanged(float) {}
    };

    // Narrowest value range the curve accepts; the value-range slider and the learned range
    // commands keep their ends this far apart too. Anything narrower would leave the random values
    // no room and make the linked rescale divide by zero.
    static constexpr float minimumRangeSpan = 0.05f;
    // What the curve reads while it has no points.
    static constexpr float defaultValue = BCCurveReading::defaultValue;

    explicit BCCurve(BCManager& owner);

    // Everything but the points, copied at one moment: cheap enough for any notification.
    struct Settings
    {
        juce::Range<float> valuesRange{0.0f, 1.0f};
        bool linkRangeActive = false;
        bool lockActive = false;
        Point::Type selectedCurve = 1;
        BCComplexity complexity = 1;
        BCShapes shape = BCShapes::none;
        float fixedRangePosition = 1.0f;
        BCCurveReading::Tension tension;
    };

    // The settings and a copy of the points, taken together. The audio callback reads the curve
    // through a Reader instead.
    struct Snapshot : Settings
    {
        std::vector<Point> points;
    };

    Settings settings() const;
    Snapshot snapshot() const;

    // Holds the lock for a read-modify-write or a rebuild; operations called inside notify when it
    // ends, after the lock is released.
    BCNotifier::Change change() { return BCNotifier::Change(notifier, criticalSection); }

    // Inserts before any point already at pos. Position and value are limited to 0..1.
    PointRef addPoint(float pos, float val, Point::Type type, bool lock, bool update);
    void removePoint(const PointRef& point);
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

    // A point drawn where the user clicked, of the selected segment type: addPoint with an update,
    // then removeDuplicatesOf, so that it replaces the points at its hundredth.
    PointRef drawPoint(float pos, float val);
    // The point dragged to pos and val: movePoint, then removeDuplicatesOf when it moved.
    PointEdit dragPoint(const PointRef& point, float pos, float val);

    // Moves the point to pos and val (each limited to 0..1). A point that passes a neighbour goes
    // before any point at its new position, and the others keep their order. Notifies as updateUI
    // does; the shape stays.
    PointEdit movePoint(const PointRef& point, float pos, float val);
    // Inverts the point's locked flag; notifies and saves nothing (the editor repaints itself and
    // the end of its gesture saves it). False when the point has gone.
    bool togglePointLock(const PointRef& point);
    // Removes every other point whose position rounds to the same hundredth as the point's; when
    // any goes, the shape becomes none and the state is saved and updateUI called, once.
    void removeDuplicatesOf(const PointRef& point);

    // A gesture of the curve editor, from the press of a mouse button to its release: the edits
    // made in between (drawn, dragged, removed and locked points) are one undo step, and its end
    // stores them in the state, however many moves the drag had.
    void beginGesture();
    void endGesture();

    // What the curve editor reads, each under the lock for its own moment.
    bool contains(const PointRef& point) const;
    // The point nearest to (pos, val) and strictly closer than radius, in (position, value) units;
    // of two at one distance the earlier in the list. Null when there is none.
    PointRef pointNear(float pos, float val, float radius) const;
    // Copies the points into `into`, reusing its storage, and returns the index there of `marked`,
    // or -1 when the curve does not hold it.
    int copyPoints(std::vector<Point>& into, const PointRef& marked = nullptr) const;

    // Always finite and within 0..1. Called on the audio thread: no allocation.
    float getValueAtPosition(float x) const;

    // Reads the curve many times under one lock, as the audio callback does for a block: each
    // reading starts from the segment of the last, where it mostly falls. The thread that holds it
    // may still change the curve.
    class Reader
    {
    public:
        explicit Reader(const BCCurve& c) : curve(c), lock(c.criticalSection) {}
        float getValueAtPosition(float x)
        {
            return BCCurveReading::valueAt(curve.points, x, segment, curve.tension);
        }

        // The values at `count` positions in a row: one tight loop, whose divisions overlap.
        void read(const float* positions, float* values, int count)
        {
            BCCurveReading::valuesAt(curve.points, positions, values, count, segment, curve.tension);
        }

    private:
        const BCCurve& curve;
        const juce::ScopedLock lock;
        size_t segment = 0;
    };

    void setComplexity(BCComplexity c);
    void generateRandomCurve();
    // The dice draw from here on as they did after the same seed before: the same curves again.
    void setRandomSeed(juce::int64 seed);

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
    // What the reset button does: every point unlocked, and lock mode off.
    void releaseAllLocks();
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

    BCListenerList<Listener> listeners;

private:
    // Loading a state rebuilds the points under the curve's lock, as one change.
    friend class BCStateTree;
    // Tests alone: the lock, as another thread takes it, and states that no operation gives.
    friend class BCCurveTestAccess;

    using Points = std::vector<std::shared_ptr<Point>>;

    Points::const_iterator find(const PointRef& point) const;

    // The stock points of a shape in place of the unlocked points, and nothing else: no undo step,
    // no save, no notification. A state's loading draws its fallback sine through this, as loading
    // is no edit.
    void placeShape(BCShapes newShape);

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

    BCManager& manager;
    juce::Random random;
    BCComplexity complexity = 1;
    Points points;
    Point::Type selectedCurve = 1;
    BCCurveReading::Tension tension;
    juce::Range<float> valuesRange{0.0f, 1.0f};
    bool linkRangeActive = false;
    bool lockActive = false;
    BCShapes shape = BCShapes::none;
    float fixedRangePosition = 1.0f;
    juce::CriticalSection criticalSection;

    // Guarded by its own lock, which the audio thread never takes, and only reachable through the
    // two operations above, so that no caller can swap it while another thread runs it.
    juce::CriticalSection repaintLock;
    std::function<void()> repaintCallback;

    // Last, so that it is gone (and its pending update cancelled) before what it reads.
    BCNotifier notifier;

    JUCE_DECLARE_NON_COPYABLE(BCCurve)
};
