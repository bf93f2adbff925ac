#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

// One breakpoint of the pan curve: position 0 at the loop's start and 1 at its end, value 0 (full
// right) to 1 (full left).
struct BCCurvePoint
{
    using Type = juce::uint8; // 0 linear, 1 S-curve, 2 step; anything else acts as linear

    float pos = 0.0f;
    float val = 0.0f;
    Type type = 0;
    bool lock = false;
};

// Reading a curve: pure value lookups over a list of points in position order, which the audio
// thread runs under the curve's lock. Between two points the curve follows the left point's segment
// type and wraps from the last point back to the first. The list is a plain vector of points or the
// curve's own list of shared points; nothing here allocates or waits.
class BCCurveReading
{
public:
    // What a curve without points reads: the centre.
    static constexpr float defaultValue = 0.5f;

    // How the S-curve bends: its exponent, and how much of it (against the straight line) shows.
    struct Tension
    {
        float blend = 1.0f;
        float exponent = 2.0f;
    };

    // Always finite and within 0..1.
    template <typename Points>
    static float valueAt(const Points& points, float x, Tension tension = {})
    {
        size_t segment = 0;
        return valueAt(points, x, segment, tension);
    }

    // `segment`, the index of the point that ends x's segment, is tried first and updated: readings
    // in a row mostly fall into the segment of the last.
    template <typename Points>
    static float valueAt(const Points& points, float x, size_t& segment, Tension tension);

    // The values at `count` positions in a row: one tight loop, whose divisions overlap.
    template <typename Points>
    static void valuesAt(const Points& points, const float* positions, float* values, int count,
                         size_t& segment, Tension tension);

    // Limits to 0..1; a NaN becomes 0, so nothing unplayable reaches the panner.
    static float limitUnit(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

private:
    // End value and end position of a straight segment never go below 0.001 nor past the loop end.
    static float limitLineEnd(float v) { return juce::jlimit(0.001f, 1.0f, v); }

    static const BCCurvePoint& at(const BCCurvePoint& p) { return p; }
    static const BCCurvePoint& at(const std::shared_ptr<BCCurvePoint>& p) { return *p; }

    // The stretch of curve from (x1, y1) to (x2, y2), shaped by the type of the point it starts at.
    struct Segment
    {
        float x1, x2, y1, y2;
        BCCurvePoint::Type type;
    };

    // The index of the first point at or after x (0..1), `segment` tried first; two points or more.
    template <typename Points>
    static size_t segmentAt(const Points& points, float x, size_t segment);

    static float segmentValue(const Segment& segment, float x, Tension tension);
    // segmentValue at `count` readings that all lie inside the segment, past its start.
    static void segmentValues(const Segment& segment, const float* xs, float* values, int count,
                              Tension tension);
};

template <typename Points>
float BCCurveReading::valueAt(const Points& points, float x, size_t& segment, Tension tension)
{
    if (points.empty())
        return limitUnit(defaultValue);
    if (points.size() == 1)
        return limitUnit(at(points.front()).val);

    // The loop only spans 0..1; anything else (including NaN and infinities) reads the nearest end.
    x = limitUnit(x);

    segment = segmentAt(points, x, segment);

    size_t index = segment == points.size() ? 0 : segment;
    const BCCurvePoint& next = at(points[index]);
    const BCCurvePoint& prev = at(index == 0 ? points.back() : points[index - 1]);
    const BCCurvePoint& first = at(points.front());
    const BCCurvePoint& last = at(points.back());

    // Before the first or after the last point the curve lies on the segment that wraps round the
    // loop end.
    const float x1 = x < first.pos ? prev.pos - 1.0f : prev.pos;
    const float x2 = last.pos < x ? next.pos + 1.0f : next.pos;
    return segmentValue({x1, x2, prev.val, next.val, prev.type}, x, tension);
}

template <typename Points>
size_t BCCurveReading::segmentAt(const Points& points, float x, size_t segment)
{
    // The first point at or after x: the last reading's when x still lies in its segment, as the
    // readings of a block mostly do.
    const auto size = points.size();
    const bool sameSegment = segment <= size && (segment == 0 || at(points[segment - 1]).pos < x) &&
                             (segment == size || !(at(points[segment]).pos < x));
    if (sameSegment)
        return segment;

    return (size_t)(std::lower_bound(points.begin(), points.end(), x,
                                     [](const auto& p, float v) { return at(p).pos < v; }) -
                    points.begin());
}

template <typename Points>
void BCCurveReading::valuesAt(const Points& points, const float* positions, float* values, int count,
                              size_t& segment, Tension tension)
{
    const auto size = points.size();
    for (int i = 0; i < count;)
    {
        // A segment between two points (not the one round the loop end) is the same whatever
        // reads it: the readings in it, as most of a block's are, are worked out together.
        if (size >= 2)
        {
            segment = segmentAt(points, limitUnit(positions[i]), segment);
            if (segment > 0 && segment < size)
            {
                const BCCurvePoint& prev = at(points[segment - 1]);
                const BCCurvePoint& next = at(points[segment]);
                const Segment inner{prev.pos, next.pos, prev.val, next.val, prev.type};
                int end = i;
                while (end < count && positions[end] > inner.x1 && positions[end] <= inner.x2)
                    ++end;
                if (end > i)
                {
                    segmentValues(inner, positions + i, values + i, end - i, tension);
                    i = end;
                    continue;
                }
            }
        }

        values[i] = valueAt(points, positions[i], segment, tension);
        ++i;
    }
}

inline float BCCurveReading::segmentValue(const Segment& segment, float x, Tension tension)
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
            {
                // u to the power -e. For the usual exponent 2 without std::pow: the square and its
                // reciprocal in double, rounded once to float, land within a rounding of pow's
                // result at a fraction of its cost.
                const float u = (x - x1) / (x2 - x);
                float inverse;
                if (tension.exponent == 2.0f)
                {
                    const double d = u;
                    inverse = (float)(1.0 / (d * d));
                }
                else
                {
                    inverse = std::pow(u, -tension.exponent);
                }
                s = y1 + (y2 - y1) / (1.0f + inverse);
            }

            // The whole blend adds nothing of the line: s * 1 + line * 0 is s.
            return limitUnit(tension.blend == 1.0f ? s : s * tension.blend + line() * (1.0f - tension.blend));
        }

        default:
            return line();
    }
}
