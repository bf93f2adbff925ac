#include "BCCurve.h"

#include "BCManager.h"
#include "BCSampleLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace
{
// Limits to 0..1; a NaN becomes 0, so nothing unplayable reaches the panner.
float limitUnit(float v)
{
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
}

// limitUnit as two selects, which a vectorised loop can make.
float limitUnitSelecting(float v)
{
    v = v >= 0.0f ? v : 0.0f;
    return v <= 1.0f ? v : 1.0f;
}

// End value and end position of a straight segment never go below 0.001 nor past the loop end.
float limitLineEnd(float v)
{
    return juce::jlimit(0.001f, 1.0f, v);
}

// u to the power -e. For the usual exponent 2 without std::pow: the square and its reciprocal in
// double, rounded once to float, land within a rounding of pow's result at a fraction of its cost.
float inversePower(float u, float e)
{
    if (e == 2.0f)
    {
        const double d = u;
        return (float)(1.0 / (d * d));
    }
    return std::pow(u, -e);
}

// Snaps a range from outside (files, MIDI, other threads) into 0..1 and at least the minimum span
// wide. Returns false when an end is NaN.
bool limitRange(juce::Range<float>& range)
{
    float start = range.getStart();
    float end = range.getEnd();
    if (std::isnan(start) || std::isnan(end))
        return false;

    start = juce::jlimit(0.0f, 1.0f, start);
    end = juce::jlimit(start, 1.0f, end);

    // Compared as sums, so a range this produced passes unchanged the next time.
    if (start + BCCurve::minimumRangeSpan > end)
    {
        end = juce::jmin(1.0f, start + BCCurve::minimumRangeSpan);
        if (start + BCCurve::minimumRangeSpan > end)
            start = end - BCCurve::minimumRangeSpan;
    }

    range = {start, end};
    return true;
}

float roundToHundredths(float v)
{
    return std::round(v * 100.0f) / 100.0f;
}

// Marks a grid cell that a locked point already holds.
constexpr float occupiedCell = 255.0f;
constexpr int maxGridCells = 64;
} // namespace

BCCurve::BCCurve(BCManager& owner)
    : manager(owner)
    , listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
}

std::shared_ptr<BCCurve::Point> BCCurve::addPoint(float pos, float val, Point::Type type, bool lock,
                                                  bool update)
{
    const auto changing = change();

    auto point = std::make_shared<Point>();
    point->pos = limitUnit(pos);
    point->val = limitUnit(val);
    point->type = type;
    point->lock = lock;

    points.insert(std::lower_bound(points.begin(), points.end(), point, _CompareByPosition()), point);

    if (update)
    {
        shape = BCShape::none;
        updateUI();
    }
    return point;
}

void BCCurve::removePoint(std::shared_ptr<Point> const& point)
{
    const auto changing = change();

    auto it = std::find(points.begin(), points.end(), point);
    if (it != points.end())
        points.erase(it);

    shape = BCShape::none;
    manager.state.saveState();
    updateUI();
}

void BCCurve::removeUnlockedPoints(bool update)
{
    const auto changing = change();

    if (points.empty())
        return;

    manager.state.beginNewTransaction();
    points.erase(std::remove_if(points.begin(), points.end(), [](const auto& p) { return !p->lock; }),
                 points.end());

    if (update)
    {
        shape = BCShape::none;
        manager.state.saveState();
        updateUI();
    }
}

void BCCurve::setCurveShape(BCShapes newShape)
{
    struct StockPoint
    {
        float pos, val;
    };
    static constexpr StockPoint sine[] = {
        {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}};
    static constexpr StockPoint rectangle[] = {
        {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {0.999f, 0.0f}};
    static constexpr StockPoint sawtooth[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {0.501f, 0.0f}, {1.0f, 1.0f}};

    const auto changing = change();

    shape = newShape;
    manager.state.beginNewTransaction();
    removeUnlockedPoints(false);

    auto addStock = [this](const auto& stock, Point::Type type)
    {
        for (const auto& p : stock)
            addPoint(p.pos, p.val, type, false, false);
    };

    if (newShape == BCShape::sine)
        addStock(sine, 1);
    else if (newShape == BCShape::rectangle)
        addStock(rectangle, 2);
    else if (newShape == BCShape::sawtooth)
        addStock(sawtooth, 0);

    manager.state.saveState();
    updateUI();
}

BCCurve::PointEdit BCCurve::movePoint(const std::shared_ptr<Point>& point, float pos, float val)
{
    const auto changing = change();

    const auto it = std::find(points.begin(), points.end(), point);
    if (it == points.end())
        return PointEdit::gone;
    if (point->lock)
        return PointEdit::locked;

    point->pos = limitUnit(pos);
    point->val = limitUnit(val);

    // Only the moved point is out of place: it alone goes to where it now belongs, so that points
    // stacked at one position elsewhere keep the order they were loaded in.
    if (it != points.begin() && (*std::prev(it))->pos > point->pos)
    {
        const auto place = std::lower_bound(points.begin(), it, point, _CompareByPosition());
        std::rotate(place, it, std::next(it));
    }
    else if (std::next(it) != points.end() && point->pos > (*std::next(it))->pos)
    {
        const auto place = std::lower_bound(std::next(it), points.end(), point, _CompareByPosition());
        std::rotate(it, std::next(it), place);
    }

    updateUI();
    return PointEdit::done;
}

bool BCCurve::togglePointLock(const std::shared_ptr<Point>& point)
{
    const auto changing = change();
    if (!contains(point))
        return false;

    point->lock = !point->lock;
    return true;
}

void BCCurve::removeDuplicatesOf(const std::shared_ptr<Point>& point)
{
    const auto changing = change();
    if (!contains(point))
        return;

    const float pos = roundToHundredths(point->pos);
    const auto kept = std::remove_if(points.begin(), points.end(),
                                     [&point, pos](const auto& p)
                                     { return p != point && roundToHundredths(p->pos) == pos; });
    if (kept == points.end())
        return;

    points.erase(kept, points.end());
    shape = BCShape::none;
    manager.state.saveState();
    updateUI();
}

bool BCCurve::isEmpty() const
{
    const juce::ScopedLock sl(criticalSection);
    return points.empty();
}

bool BCCurve::contains(const std::shared_ptr<Point>& point) const
{
    const juce::ScopedLock sl(criticalSection);
    return point != nullptr && std::find(points.begin(), points.end(), point) != points.end();
}

std::shared_ptr<BCCurve::Point> BCCurve::pointNear(float pos, float val, float radius) const
{
    const juce::ScopedLock sl(criticalSection);
    std::shared_ptr<Point> hit;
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

int BCCurve::copyPoints(std::vector<Point>& into, const std::shared_ptr<Point>& marked) const
{
    into.clear();
    int index = -1;
    const juce::ScopedLock sl(criticalSection);
    for (const auto& p : points)
    {
        if (p == marked)
            index = (int)into.size();
        into.push_back(*p);
    }
    return index;
}

bool BCCurve::isLockActive() const
{
    return readLocked(criticalSection, lockActive);
}

BCCurve::Point::Type BCCurve::getSelectedCurve() const
{
    return readLocked(criticalSection, selectedCurve);
}

juce::Range<float> BCCurve::getValuesRange() const
{
    return readLocked(criticalSection, valuesRange);
}

float BCCurve::getValueAtPosition(float x) const
{
    const juce::ScopedLock sl(criticalSection);
    size_t segment = 0;
    return valueAt(x, segment);
}

float BCCurve::valueAt(float x, size_t& segment) const
{
    if (points.empty())
        return limitUnit(defaultValue);
    if (points.size() == 1)
        return limitUnit(points.front()->val);

    // The loop only spans 0..1; anything else (including NaN and infinities) reads the nearest end.
    x = limitUnit(x);

    segment = segmentAt(x, segment);

    auto it = points.begin() + (std::ptrdiff_t)segment;
    if (it == points.end())
        it = points.begin();

    const Point& next = **it;
    const Point& prev = it == points.begin() ? *points.back() : **(it - 1);
    const Point& first = *points.front();
    const Point& last = *points.back();

    // Before the first or after the last point the curve lies on the segment that wraps round the
    // loop end.
    const float x1 = x < first.pos ? prev.pos - 1.0f : prev.pos;
    const float x2 = last.pos < x ? next.pos + 1.0f : next.pos;
    return segmentValue({x1, x2, prev.val, next.val, prev.type}, x);
}

float BCCurve::segmentValue(const Segment& segment, float x) const
{
    const auto [x1, x2, y1, y2, type] = segment;

    // At the first point the width is negative and the line arrives at its end; points stacked at
    // one position leave no width at all, and the line has arrived there too.
    const auto line = [&, x1 = x1, x2 = x2, y1 = y1, y2 = y2]
    {
        const float width = limitLineEnd(x2) - x1;
        return width != 0.0f ? limitUnit(y1 + (limitLineEnd(y2) - y1) * (x - x1) / width) : limitLineEnd(y2);
    };

    switch (type)
    {
        case 2:
            return limitUnit(y1);

        case 1:
        {
            float s;
            if (x >= x2)
                s = y2;
            else if (x <= x1)
                s = y1;
            else
                s = y1 + (y2 - y1) / (1.0f + inversePower((x - x1) / (x2 - x), curveExponent));

            // The whole blend adds nothing of the line: s * 1 + line * 0 is s.
            return limitUnit(curveBlend == 1.0f ? s : s * curveBlend + line() * (1.0f - curveBlend));
        }

        default:
            return line();
    }
}

size_t BCCurve::segmentAt(float x, size_t segment) const
{
    // The first point at or after x: the last reading's when x still lies in its segment, as the
    // readings of a block mostly do.
    const auto size = points.size();
    const bool sameSegment = segment <= size && (segment == 0 || points[segment - 1]->pos < x) &&
                             (segment == size || !(points[segment]->pos < x));
    if (sameSegment)
        return segment;

    return (size_t)(std::lower_bound(points.begin(), points.end(), x,
                                     [](const auto& p, float v) { return p->pos < v; }) -
                    points.begin());
}

void BCCurve::valuesAt(const float* positions, float* values, int count, size_t& segment) const
{
    const auto size = points.size();
    for (int i = 0; i < count;)
    {
        // A segment between two points (not the one round the loop end) is the same whatever
        // reads it: the readings in it, as most of a block's are, are worked out together.
        if (size >= 2)
        {
            segment = segmentAt(limitUnit(positions[i]), segment);
            if (segment > 0 && segment < size)
            {
                const Point& prev = *points[segment - 1];
                const Point& next = *points[segment];
                const Segment inner{prev.pos, next.pos, prev.val, next.val, prev.type};
                int end = i;
                while (end < count && positions[end] > inner.x1 && positions[end] <= inner.x2)
                    ++end;
                if (end > i)
                {
                    segmentValues(inner, positions + i, values + i, end - i);
                    i = end;
                    continue;
                }
            }
        }

        values[i] = valueAt(positions[i], segment);
        ++i;
    }
}

BC_WIDE_VECTORS void BCCurve::segmentValues(const Segment& segment, const float* xs, float* values, int count) const
{
    const auto [x1, x2, y1, y2, type] = segment;

    // The usual S-curve and the line in loops without branches, which vectorise; each value is
    // segmentValue's to the bit (x1 < x <= x2 here, so only the end of the S-curve needs a choice).
    if (type == 1 && curveExponent == 2.0f && curveBlend == 1.0f)
    {
        // At the segment's end the curve has arrived: a reading there is set apart afterwards.
        const float rise = y2 - y1;
        for (int i = 0; i < count; ++i)
        {
            const float x = xs[i];
            const double d = (x - x1) / (x2 - x);
            values[i] = limitUnitSelecting(y1 + rise / (1.0f + (float)(1.0 / (d * d))));
        }
        for (int i = 0; i < count; ++i)
            if (xs[i] >= x2)
                values[i] = limitUnit(y2);
        return;
    }

    const float width = limitLineEnd(x2) - x1;
    if (type != 1 && type != 2 && width != 0.0f)
    {
        const float rise = limitLineEnd(y2) - y1;
        for (int i = 0; i < count; ++i)
            values[i] = limitUnitSelecting(y1 + rise * (xs[i] - x1) / width);
        return;
    }

    for (int i = 0; i < count; ++i)
        values[i] = segmentValue(segment, xs[i]);
}

void BCCurve::setComplexity(BCComplexity c)
{
    const auto changing = change();
    if (c == complexity)
        return;

    complexity = c;
    notifier.raise(complexityKind);
}

void BCCurve::generateRandomCurve()
{
    const auto changing = change();

    manager.state.beginNewTransaction();
    removeUnlockedPoints(false);

    // Another thread may change the grid or the snap switch meanwhile: one reading serves the whole
    // curve, and a stored grid index out of the table falls back to its nearest entry.
    const auto grid =
        juce::jlimit(0, BCGridQuantizations::count - 1, (int)manager.sequencer.gridQuantization);
    const bool snap = manager.sequencer.gridQuantizationActive;
    const int cellCount = BCGlobal::BCGridQuantizationValues[grid];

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

    std::minstd_rand engine((unsigned int)random.nextInt());
    std::shuffle(cells.begin(), cells.begin() + cellCount, engine);

    int count = complexity == 2 ? 30 : complexity == 1 ? 10 : 5;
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

        const float lo = valuesRange.getStart() + minimumRangeSpan;
        const float hi = valuesRange.getEnd();
        const float value = lo + (hi - lo) * random.nextFloat();

        // Rounding at the narrowest range could step just outside it.
        addPoint(position, valuesRange.clipValue(value), selectedCurve, false, false);
    }

    shape = BCShape::none;
    manager.state.saveState();
    updateUI();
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

    fixedRangePosition = -1.0f;
    notifier.raise(fixedRangeKind);

    shape = BCShape::none;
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

    setValuesRange({(1.0f - width) / 2.0f, juce::jmax((1.0f + width) / 2.0f, (1.0f - width) / 2.0f)});

    fixedRangePosition = width;
    notifier.raise(fixedRangeKind);
}

void BCCurve::setLinkRangeValuesActive(bool active)
{
    const auto changing = change();
    if (active == linkRangeActive)
        return;

    linkRangeActive = active;
    notifier.raise(linkRangeKind);
}

void BCCurve::setLockActive(bool active)
{
    const auto changing = change();
    if (active == lockActive)
        return;

    lockActive = active;
    notifier.raise(lockActiveKind);
}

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

void BCCurve::setSelectedCurve(Point::Type type)
{
    const auto changing = change();
    if (type == selectedCurve)
        return;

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

BCCurve::Snapshot BCCurve::snapshot() const
{
    Snapshot now;
    const juce::ScopedLock sl(criticalSection);
    now.points.reserve(points.size());
    for (const auto& p : points)
        now.points.push_back(*p);
    now.valuesRange = valuesRange;
    now.linkRangeActive = linkRangeActive;
    now.lockActive = lockActive;
    now.selectedCurve = selectedCurve;
    now.complexity = complexity;
    now.shape = shape;
    now.fixedRangePosition = fixedRangePosition;
    return now;
}

void BCCurve::deliver(BCNotifier::Bits bits)
{
    const auto now = snapshot();
    BCNotifier::tell(
        listeners, bits, now,
        {{valuesRangeKind, [](Listener& l, const Snapshot& s) { l.valuesRangeChanged(s.valuesRange); }},
         {linkRangeKind, [](Listener& l, const Snapshot& s) { l.linkRangeChanged(s.linkRangeActive); }},
         {lockActiveKind, [](Listener& l, const Snapshot& s) { l.lockActiveChanged(s.lockActive); }},
         {resetLockKind, [](Listener& l, const Snapshot&) { l.resetLockChanged(); }},
         {selectedCurveKind, [](Listener& l, const Snapshot& s) { l.selectedCurveChanged(s.selectedCurve); }},
         {complexityKind, [](Listener& l, const Snapshot& s) { l.complexityChanged(s.complexity); }},
         {fixedRangeKind,
          [](Listener& l, const Snapshot& s) { l.fixedRangePositionChanged(s.fixedRangePosition); }}});
    if (BCNotifier::has(bits, repaintKind))
        callRepaintCallback();
    BCNotifier::tell(listeners, bits, now,
                     {{shapeKind, [](Listener& l, const Snapshot& s) { l.triggerCurveShapeChanged(s.shape); }}});
}
