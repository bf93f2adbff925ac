/*
 * The pan curve's edits and reads, over a vector of shared points kept sorted by position and
 * guarded by the curve's critical section. Most edits hold a change(), so whatever they raise on
 * the notifier reaches deliver only after the lock is released, however deeply the edits nest.
 * User edits open an undo transaction on the manager's state and save it afterwards, while
 * addPoint without update and placeShape leave that to their caller. deliver takes one copy of the
 * settings and tells the listeners each raised kind, calling the repaint callback between the
 * settings and the shape.
 */
#include "core/BCCurve.h"

#include "core/BCManager.h"
#include "core/BCSampleLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace
{
constexpr auto limitUnit = BCCurveReading::limitUnit;

// Snaps a range from outside (files, MIDI, other threads) into 0..1 and at least the minimum span
// wide. Returns false when an end is NaN.
bool limitRange(juce::Range<float>& range)
{
    float start = range.getStart();
    float end = range.getEnd();
    if (std::isnan(start) || std::isnan(end))
        return false;

    // End is held at or above start, so a reversed range collapses to its start before it is
    // widened: {0.8, 0.3} becomes {0.8, 0.8}, then {0.8, 0.85}.
    start = juce::jlimit(0.0f, 1.0f, start);
    end = juce::jlimit(start, 1.0f, end);

    // Compared as sums, so a range this produced passes unchanged the next time.
    if (start + BCCurve::minimumRangeSpan > end)
    {
        // Near the top the span cannot grow upward, so the start moves down instead: a start of
        // 0.98 gives an end of 1.0 and then a start of 0.95.
        end = juce::jmin(1.0f, start + BCCurve::minimumRangeSpan);
        if (start + BCCurve::minimumRangeSpan > end)
            start = end - BCCurve::minimumRangeSpan;
    }

    range = {start, end};
    return true;
}

// Positions are compared at this precision both to find duplicates of a drawn point and to find
// grid cells taken by locked points.
float roundToHundredths(float v)
{
    return std::round(v * 100.0f) / 100.0f;
}

// Marks a grid cell that a locked point already holds.
constexpr float occupiedCell = 255.0f;
// Size of the cells array in generateRandomCurve; the grid's cell count has to fit in it.
constexpr int maxGridCells = 64;

// Ordering for lower_bound: a point goes before every point already at its position.
bool byPosition(const std::shared_ptr<BCCurve::Point>& a, const std::shared_ptr<BCCurve::Point>& b)
{
    return a->pos < b->pos;
}
} // namespace

// The notifier hands its raised bits to deliver; it and the listener list share the manager's
// gate.
BCCurve::BCCurve(BCManager& owner)
    : listeners(owner.gate)
    , manager(owner)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
}

BCCurve::PointRef BCCurve::addPoint(float pos, float val, Point::Type type, bool lock, bool update)
{
    const auto changing = change();

    auto point = std::make_shared<Point>();
    point->pos = limitUnit(pos);
    point->val = limitUnit(val);
    point->type = type;
    point->lock = lock;

    // Inserting at the lower bound keeps the vector sorted without a full sort.
    points.insert(std::lower_bound(points.begin(), points.end(), point, byPosition), point);

    // Without update the caller adds a batch and notifies once itself, as placeShape and
    // generateRandomCurve do. Neither form saves the state.
    if (update)
    {
        shape = BCShapes::none;
        updateUI();
    }
    return point;
}

void BCCurve::removePoint(const PointRef& point)
{
    const auto changing = change();

    // A point that is not found still resets the shape, saves and notifies.
    const auto it = find(point);
    if (it != points.end())
        points.erase(it);

    shape = BCShapes::none;
    manager.state.saveState();
    updateUI();
}

void BCCurve::removeUnlockedPoints(bool update)
{
    const auto changing = change();

    // An empty curve returns before any undo transaction is opened.
    if (points.empty())
        return;

    manager.state.beginNewTransaction();
    points.erase(std::remove_if(points.begin(), points.end(), [](const auto& p) { return !p->lock; }),
                 points.end());

    // With update false, the caller saves and notifies, as generateRandomCurve does after its own
    // transaction.
    if (update)
    {
        shape = BCShapes::none;
        manager.state.saveState();
        updateUI();
    }
}

void BCCurve::setCurveShape(BCShapes newShape)
{
    const auto changing = change();

    manager.state.beginNewTransaction();
    placeShape(newShape);
    manager.state.saveState();
    updateUI();
}

void BCCurve::placeShape(BCShapes newShape)
{
    struct StockPoint
    {
        float pos, val;
    };
    static constexpr StockPoint sine[] = {
        {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
    static constexpr StockPoint rectangle[] = {
        {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {0.999f, 0.0f}};
    // 0.5 and 0.501 round to the same hundredth; these points are added directly, so
    // removeDuplicatesOf never sees them.
    static constexpr StockPoint sawtooth[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {0.501f, 0.0f}, {1.0f, 1.0f}};

    const auto changing = change();

    // Locked points stay alongside the stock ones. A shape with no stock points here, such as
    // none, only clears the unlocked points.
    shape = newShape;
    points.erase(std::remove_if(points.begin(), points.end(), [](const auto& p) { return !p->lock; }),
                 points.end());

    auto addStock = [this](const auto& stock, Point::Type type)
    {
        for (const auto& p : stock)
            addPoint(p.pos, p.val, type, false, false);
    };

    if (newShape == BCShapes::sine)
        addStock(sine, 1);
    else if (newShape == BCShapes::rectangle)
        addStock(rectangle, 2);
    else if (newShape == BCShapes::sawtooth)
        addStock(sawtooth, 0);
}

// Two changes, each told on its own as the editor always told them; a point gone in between (another
// thread regenerated the curve) is left alone by the second.
BCCurve::PointRef BCCurve::drawPoint(float pos, float val)
{
    const auto point = addPoint(pos, val, settings().selectedCurve, false, true);
    removeDuplicatesOf(point);
    return point;
}

BCCurve::PointEdit BCCurve::dragPoint(const PointRef& point, float pos, float val)
{
    // A locked or vanished point is returned as it is, with nothing removed.
    const auto edit = movePoint(point, pos, val);
    if (edit == PointEdit::done)
        removeDuplicatesOf(point);
    return edit;
}

BCCurve::PointEdit BCCurve::movePoint(const PointRef& handle, float pos, float val)
{
    const auto changing = change();

    // find yields a const_iterator; its offset turns it into a mutable one, and a missing point
    // gives end.
    const auto it = points.begin() + (find(handle) - points.cbegin());
    if (it == points.end())
        return PointEdit::gone;
    const auto point = *it;
    if (point->lock)
        return PointEdit::locked;

    point->pos = limitUnit(pos);
    point->val = limitUnit(val);

    // Only the moved point is out of place: it alone goes to where it now belongs, so that points
    // stacked at one position elsewhere keep the order they were loaded in.
    if (it != points.begin() && (*std::prev(it))->pos > point->pos)
    {
        const auto place = std::lower_bound(points.begin(), it, point, byPosition);
        std::rotate(place, it, std::next(it));
    }
    else if (std::next(it) != points.end() && point->pos > (*std::next(it))->pos)
    {
        const auto place = std::lower_bound(std::next(it), points.end(), point, byPosition);
        std::rotate(it, std::next(it), place);
    }

    updateUI();
    return PointEdit::done;
}

bool BCCurve::togglePointLock(const PointRef& point)
{
    const auto changing = change();
    const auto it = find(point);
    if (it == points.end())
        return false;

    (*it)->lock = !(*it)->lock;
    return true;
}

void BCCurve::removeDuplicatesOf(const PointRef& point)
{
    const auto changing = change();
    if (!contains(point))
        return;

    // The point itself is kept. Example: a point at 0.504 removes one at 0.496, since both round
    // to 0.50, but keeps one at 0.494.
    const float pos = roundToHundredths(point->pos);
    const auto kept = std::remove_if(points.begin(), points.end(),
                                     [&point, pos](const auto& p)
                                     { return p != point && roundToHundredths(p->pos) == pos; });
    if (kept == points.end())
        return;

    points.erase(kept, points.end());
    shape = BCShapes::none;
    manager.state.saveState();
    updateUI();
}

void BCCurve::beginGesture()
{
    manager.state.beginNewTransaction();
}

void BCCurve::endGesture()
{
    manager.state.saveState();
}

// Takes no lock: every caller here already holds the critical section. A null handle returns end
// without a search.
BCCurve::Points::const_iterator BCCurve::find(const PointRef& point) const
{
    return point == nullptr ? points.end() : std::find(points.begin(), points.end(), point);
}

bool BCCurve::contains(const PointRef& point) const
{
    const juce::ScopedLock sl(criticalSection);
    return find(point) != points.end();
}

BCCurve::PointRef BCCurve::pointNear(float pos, float val, float radius) const
{
    const juce::ScopedLock sl(criticalSection);
    PointRef hit;
    float nearest = radius;
    for (const auto& point : points)
    {
        // Strictly nearer, so that of two points at one distance the earlier stays.
        const float d = std::hypot(point->pos - pos, point->val - val);
        if (d < nearest)
        {
            hit = point;
            nearest = d;
        }
    }
    return hit;
}

// Copies the points' values, not the shared handles, so the copy is unaffected by later edits.
int BCCurve::copyPoints(std::vector<Point>& into, const PointRef& marked) const
{
    into.clear();
    int index = -1;
    // Taken after the clear, so only the reading of the points waits on the lock.
    const juce::ScopedLock sl(criticalSection);
    for (const auto& p : points)
    {
        if (p == marked)
            index = (int)into.size();
        into.push_back(*p);
    }
    return index;
}

float BCCurve::getValueAtPosition(float x) const
{
    const juce::ScopedLock sl(criticalSection);
    return BCCurveReading::valueAt(points, x, tension);
}

void BCCurve::setComplexity(BCComplexity c)
{
    notifier.assign(criticalSection, complexity, c, complexityKind);
}

void BCCurve::generateRandomCurve()
{
    const auto changing = change();

    manager.state.beginNewTransaction();
    removeUnlockedPoints(false);

    // Another thread may change the grid or the snap switch meanwhile: one reading serves the whole
    // curve.
    const int cellCount = BCGlobal::gridCells(manager.sequencer.gridQuantization);
    const bool snap = manager.sequencer.gridQuantizationActive;

    // Holds each cell's position, or occupiedCell where a locked point that survived the removal
    // already sits.
    std::array<float, maxGridCells> cells;
    for (int i = 0; i < cellCount; ++i)
    {
        cells[(size_t)i] = (float)i / (float)cellCount;

        for (const auto& p : points)
        {
            if (roundToHundredths(p->pos) == roundToHundredths(cells[(size_t)i]))
            {
                cells[(size_t)i] = occupiedCell;
                break;
            }
        }
    }

    // The shuffle's engine is seeded from the curve's own Random, so after setRandomSeed both the
    // cell order and the values repeat.
    std::minstd_rand engine((unsigned int)random.nextInt());
    std::shuffle(cells.begin(), cells.begin() + cellCount, engine);

    // Complexity 2 asks for 30 points, 1 for 10, anything else for 5.
    int count = complexity == 2 ? 30 : complexity == 1 ? 10 : 5;
    // Each snapped point takes its own shuffled cell. Occupied cells are skipped rather than
    // replaced, so fewer points may be added. Example: 8 cells, complexity 2 and locked points at
    // 0 and 0.5 add 6 points.
    if (snap)
        count = juce::jmin(count, cellCount);

    for (int m = 0; m < count; ++m)
    {
        float position;
        if (snap)
        {
            position = cells[(size_t)m];
            if (position == occupiedCell)
                continue;
        }
        else
        {
            position = random.nextFloat();
        }

        // Values are drawn from the range with its lowest minimumRangeSpan left out: a range of
        // 0.2..0.8 gives values from 0.25 to 0.8.
        const float lo = valuesRange.getStart() + minimumRangeSpan;
        const float hi = valuesRange.getEnd();
        const float value = lo + (hi - lo) * random.nextFloat();

        // Rounding at the narrowest range could step just outside it.
        addPoint(position, valuesRange.clipValue(value), selectedCurve, false, false);
    }

    shape = BCShapes::none;
    manager.state.saveState();
    updateUI();
}

void BCCurve::setRandomSeed(juce::int64 seed)
{
    const juce::ScopedLock sl(criticalSection);
    random.setSeed(seed);
}

void BCCurve::setValuesRange(juce::Range<float> range)
{
    const auto changing = change();

    if (!limitRange(range) || range == valuesRange)
        return;

    const float s = range.getStart();
    const float e = range.getEnd();
    const float s0 = valuesRange.getStart();
    const float e0 = valuesRange.getEnd();

    if (!points.empty())
    {
        const float a = juce::jlimit(0.0f, 1.0f, s + minimumRangeSpan);
        const float b = juce::jlimit(a, 1.0f, e);
        // Rescaling maps the old range linearly onto the new one. Example: old 0..1, new 0.2..0.6,
        // a value of 0.5 becomes 0.4. Without it the values are clamped the way new random ones
        // are drawn, so 0.1 becomes 0.25.
        const bool rescale = linkRangeActive && e0 - s0 > 0.0f;

        for (auto& p : points)
        {
            if (p->lock)
                continue;

            // A value outside the old range keeps its relative place and may land outside the new
            // one, but never outside what the panner can play.
            if (rescale)
                p->val = limitUnit((p->val - s0) * (e - s) / (e0 - s0) + s);
            else
                p->val = juce::jlimit(a, b, p->val);
        }
    }

    valuesRange = range;
    notifier.raise(valuesRangeKind);

    // A direct range change clears the fixed width to -1. setFixedRangePosition writes its own
    // width back after calling here.
    fixedRangePosition = -1.0f;
    notifier.raise(fixedRangeKind);

    shape = BCShapes::none;
    updateUI();
}

void BCCurve::editValuesRange(juce::Range<float> range)
{
    manager.state.beginNewTransaction();
    setValuesRange(range);
    manager.state.saveState();
}

void BCCurve::editFixedRangePosition(float width)
{
    manager.state.beginNewTransaction();
    setFixedRangePosition(width);
    manager.state.saveState();
}

void BCCurve::setFixedRangePosition(float width)
{
    const auto changing = change();
    if (width == fixedRangePosition || std::isnan(width))
        return;

    // The range is centred: a width of 0.6 gives 0.2..0.8. A negative width makes the end equal
    // the start, and limitRange then widens it.
    setValuesRange({(1.0f - width) / 2.0f, juce::jmax((1.0f + width) / 2.0f, (1.0f - width) / 2.0f)});

    fixedRangePosition = width;
    notifier.raise(fixedRangeKind);
}

void BCCurve::setLinkRangeValuesActive(bool active)
{
    notifier.assign(criticalSection, linkRangeActive, active, linkRangeKind);
}

void BCCurve::setLockActive(bool active)
{
    notifier.assign(criticalSection, lockActive, active, lockActiveKind);
}

// Opens a transaction before the loop and one per point. It saves nothing and calls no updateUI:
// listeners hear only resetLockKind.
void BCCurve::resetLock()
{
    const auto changing = change();

    auto& state = manager.state;
    state.beginNewTransaction();
    for (auto& p : points)
    {
        state.beginNewTransaction();
        p->lock = false;
    }

    notifier.raise(resetLockKind);
}

void BCCurve::releaseAllLocks()
{
    // Points are unlocked first, then lock mode is turned off, each with its own notification.
    resetLock();
    setLockActive(false);
}

void BCCurve::setSelectedCurve(Point::Type type)
{
    const auto changing = change();
    if (type == selectedCurve)
        return;

    // The selection opens a new transaction but saves nothing itself.
    manager.state.beginNewTransaction();
    selectedCurve = type;
    notifier.raise(selectedCurveKind);
}

void BCCurve::updateUI()
{
    const auto changing = change();
    notifier.raise(repaintKind);
    notifier.raise(shapeKind);
}

void BCCurve::requestRepaint()
{
    const auto changing = change();
    notifier.raise(repaintKind);
}

void BCCurve::setRepaintCallback(std::function<void()> callback)
{
    const juce::ScopedLock sl(repaintLock);
    repaintCallback = std::move(callback);
}

void BCCurve::callRepaintCallback()
{
    const juce::ScopedLock sl(repaintLock);
    if (repaintCallback)
        repaintCallback();
}

BCCurve::Settings BCCurve::settings() const
{
    // One lock for all the fields, so the copy never mixes values from before and after an edit.
    const juce::ScopedLock sl(criticalSection);
    Settings now;
    now.valuesRange = valuesRange;
    now.linkRangeActive = linkRangeActive;
    now.lockActive = lockActive;
    now.selectedCurve = selectedCurve;
    now.complexity = complexity;
    now.shape = shape;
    now.fixedRangePosition = fixedRangePosition;
    now.tension = tension;
    return now;
}

BCCurve::Snapshot BCCurve::snapshot() const
{
    Snapshot now;
    // Taken before settings() locks again (juce's CriticalSection is reentrant), so the settings
    // and the points come from one moment.
    const juce::ScopedLock sl(criticalSection);
    static_cast<Settings&>(now) = settings();
    copyPoints(now.points);
    return now;
}

void BCCurve::deliver(BCNotifier::Bits bits)
{
    // Listeners hear of settings only: the points are left uncopied.
    const auto now = settings();
    BCNotifier::tell(
        listeners, bits, now,
        {{valuesRangeKind, [](Listener& l, const Settings& s) { l.valuesRangeChanged(s.valuesRange); }},
         {linkRangeKind, [](Listener& l, const Settings& s) { l.linkRangeChanged(s.linkRangeActive); }},
         {lockActiveKind, [](Listener& l, const Settings& s) { l.lockActiveChanged(s.lockActive); }},
         {resetLockKind, [](Listener& l, const Settings&) { l.resetLockChanged(); }},
         {selectedCurveKind, [](Listener& l, const Settings& s) { l.selectedCurveChanged(s.selectedCurve); }},
         {complexityKind, [](Listener& l, const Settings& s) { l.complexityChanged(s.complexity); }},
         {fixedRangeKind,
          [](Listener& l, const Settings& s) { l.fixedRangePositionChanged(s.fixedRangePosition); }}});
    // The repaint runs after the settings listeners and before the shape listeners, outside the
    // curve's lock.
    if (BCNotifier::has(bits, repaintKind))
        callRepaintCallback();
    BCNotifier::tell(listeners, bits, now, {{shapeKind, [](Listener& l, const Settings& s) {
                                                 l.triggerCurveShapeChanged(s.shape);
                                             }}});
}
