/*
 * Checks how BCCurveReading turns a list of points into a value at a loop position, without a
 * processor. Four tables drive the checks. The first covers each segment type, wrapping past the
 * last point, stacked points and bad positions. The second covers how a tension bends an S-curve.
 * The third checks that valuesAt, reading a sorted block in one pass, matches valueAt bit for bit.
 * The last checks that every reading stays finite and inside 0..1 for any type, stacked or
 * out-of-range values and hostile positions.
 */
#include "core/BCCurveReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Reading a curve needs no processor: these tables read plain lists of points, in the order the
// curve keeps them (by position; of points stacked at one position, the one added last first).

namespace
{
using Points = std::vector<BCCurvePoint>;
// Point types are plain numbers here, so the tables can also hand the reader numbers it has no
// type for, such as 5 and 7.
constexpr BCCurvePoint::Type linear = 0, sCurve = 1, step = 2;
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

// Builds a point with the last field false, which none of these readings need to differ.
BCCurvePoint point(float pos, float val, BCCurvePoint::Type type = linear)
{
    return {pos, val, type, false};
}

// A reading is playable only when it is finite and inside 0..1; NaN fails the first test, so it
// never passes.
bool isUnit(float v)
{
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}
} // namespace

TEST(BCCurveReadingTest, ValueAtPositionFollowsEachSegmentTypeAndWrapsRoundTheLoop)
{
    // After the last point the line reaches the first point's value at the loop end, so 0.9 reads
    // 0.6 - 1.6 * 0.15 = 0.36. Before the first point it follows the line from (0.75, 0.6) to the
    // first point a loop later, (1.25, 0.2), so 0.125 reads 0.6 - 0.8 * 0.375 = 0.3.
    const Points line{point(0.25f, 0.2f), point(0.75f, 0.6f)};
    // A line whose end value is 0 is read as ending at 0.001, so its midpoint is 1 + (0.001 - 1) *
    // 0.5 = 0.5005. A line that starts at 0 is not changed, so 0.75 reads 0.5.
    const Points lineToZero{point(0.0f, 1.0f), point(0.5f, 0.0f)};
    // A step holds its own value up to and including the next point's position, so a reading
    // exactly at a point still belongs to the segment arriving there.
    const Points steps{point(0.2f, 0.3f, step), point(0.6f, 0.9f, step)};
    const Points unknownType{point(0.25f, 0.2f, 5), point(0.75f, 0.6f, 5)};
    // With the default tension a quarter of the way reads a tenth of the rise, 0.2 + 0.6 * 0.1 =
    // 0.26. Wrapping runs from (0.6, 0.8) to (1.2, 0.2), so 0.8 reads 0.8 - 0.6 * 0.2 = 0.68 and
    // both 0.0 and 1.0 read 0.32.
    const Points sCurves{point(0.2f, 0.2f, sCurve), point(0.6f, 0.8f, sCurve)};
    const Points stacked{point(0.5f, 0.9f), point(0.5f, 0.2f)};
    const Points stackedS{point(0.5f, 0.9f, sCurve), point(0.5f, 0.2f, sCurve)};
    // Each segment takes the type of the point it starts from. From 0.1 the step holds 0.5, from
    // 0.5 the line falls towards 0.001, and from 0.9 an S-curve wraps to (1.1, 0.5), so 0.95 reads
    // 0.05.
    const Points mixed{point(0.1f, 0.5f, step), point(0.5f, 1.0f, linear), point(0.9f, 0.0f, sCurve)};

    struct Row
    {
        const char* what;
        Points points;
        float x, expected;
    };
    // An empty curve reads 0.5 everywhere. A single point reads its own value at every position,
    // limited to the unit, so 7 reads 1.
    const Row rows[] = {
        {"empty curve", {}, 0.0f, 0.5f},
        {"empty curve", {}, 0.7f, 0.5f},
        {"one point", {point(0.3f, 0.8f)}, 0.0f, 0.8f},
        {"one point", {point(0.3f, 0.8f)}, 1.0f, 0.8f},
        {"one point out of the unit", {point(0.3f, 7.0f)}, 0.5f, 1.0f},
        {"line between points", line, 0.5f, 0.4f},
        {"line at the first point", line, 0.25f, 0.2f},
        {"line at the last point", line, 0.75f, 0.6f},
        {"line wrapping, before the first point", line, 0.0f, 0.4f},
        {"line wrapping, before the first point", line, 0.125f, 0.3f},
        {"line wrapping ends at the loop end", line, 0.9f, 0.36f},
        {"line wrapping ends at the loop end", line, 1.0f, 0.2f},
        {"line ending at 0 ends at 0.001", lineToZero, 0.5f, 0.001f},
        {"line ending at 0", lineToZero, 0.25f, 0.5005f},
        {"line from 0 wrapping", lineToZero, 0.75f, 0.5f},
        {"step holds its value", steps, 0.4f, 0.3f},
        {"step holds up to the next point", steps, 0.6f, 0.3f},
        {"step after the last point", steps, 0.7f, 0.9f},
        {"step wrapping", steps, 0.1f, 0.9f},
        {"step at the first point is still the wrapping step", steps, 0.2f, 0.9f},
        {"unknown type acts as linear", unknownType, 0.5f, 0.4f},
        {"unknown type acts as linear", unknownType, 0.9f, 0.36f},
        {"S-curve midpoint", sCurves, 0.4f, 0.5f},
        {"S-curve quarter", sCurves, 0.3f, 0.26f},
        {"S-curve three quarters", sCurves, 0.5f, 0.74f},
        {"S-curve at its start", sCurves, 0.2f, 0.2f},
        {"S-curve at its end", sCurves, 0.6f, 0.8f},
        {"S-curve wrapping, after the last point", sCurves, 0.8f, 0.68f},
        {"S-curve wrapping, before the first point", sCurves, 0.0f, 0.32f},
        {"S-curve wrapping, loop end meets loop start", sCurves, 1.0f, 0.32f},
        {"stacked points: the line has arrived at the first of them", stacked, 0.5f, 0.9f},
        {"stacked points: the S-curve has arrived at the first of them", stackedS, 0.5f, 0.9f},
        {"mixed: step", mixed, 0.3f, 0.5f},
        {"mixed: line", mixed, 0.7f, 0.5005f},
        {"mixed: wrapping S-curve", mixed, 0.95f, 0.05f},
        {"a NaN position reads the loop start", line, nanValue, 0.4f},
        {"past the loop end reads the loop end", line, 2.0f, 0.2f},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.what << " at " << row.x);
        // A tolerance is used because the expected values are worked by hand in decimal, not in
        // float.
        EXPECT_NEAR(BCCurveReading::valueAt(row.points, row.x), row.expected, 1e-5f);
    }
}

TEST(BCCurveReadingTest, TensionBendsTheSCurveTowardsTheLine)
{
    const Points sCurves{point(0.2f, 0.2f, sCurve), point(0.6f, 0.8f, sCurve)};
    struct Row
    {
        BCCurveReading::Tension tension;
        float x, expected;
    };
    // The S-curve share is r^e / (1 + r^e) of the rise, where r is the ratio in the comment below.
    // With e = 2 that is (1/9) / (10/9) = 1/10, and with e = 3 it is 1/28. Blend 0 gives the
    // straight line (0.35), and blend 0.5 is the mean of the line and the full S-curve.
    const Row rows[] = {
        // At a quarter of the way, (x - x1) / (x2 - x) is 1/3.
        {{1.0f, 2.0f}, 0.3f, 0.2f + 0.6f / 10.0f},
        {{1.0f, 3.0f}, 0.3f, 0.2f + 0.6f / 28.0f},
        {{0.0f, 2.0f}, 0.3f, 0.35f},
        {{0.5f, 2.0f}, 0.3f, (0.26f + 0.35f) / 2.0f},
        // Half way every tension meets the line.
        {{0.3f, 5.0f}, 0.4f, 0.5f},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "blend " << row.tension.blend << ", exponent " << row.tension.exponent);
        EXPECT_NEAR(BCCurveReading::valueAt(sCurves, row.x, row.tension), row.expected, 1e-5f);
    }
}

// The audio callback reads a block's positions in a row, each segment's readings in one loop; every
// reading must be the one a single reading gives, to the bit: at the points themselves, across
// stacked points, round the loop end, and with a tension that the loop leaves to the single reading.
TEST(BCCurveReadingTest, ReadingsInARowAreTheSingleReadings)
{
    // The list mixes every type, a stack at 0.5 and type 7, so the block loop must cross stacked
    // points and fall back to the line for an unknown type.
    const Points points{point(0.1f, 0.2f, linear), point(0.3f, 0.9f, sCurve), point(0.5f, 0.04f, sCurve),
                        point(0.5f, 0.4f, step),   point(0.8f, 0.0f, linear), point(0.9f, 0.95f, 7)};

    std::vector<float> xs;
    for (int i = 0; i <= 1000; ++i)
        xs.push_back((float)i / 1000.0f);
    // lower_bound keeps xs sorted while adding the exact point positions a second time, so the
    // block meets each point twice in a row.
    for (const float x : {0.1f, 0.3f, 0.5f, 0.8f, 0.9f})
        xs.insert(std::lower_bound(xs.begin(), xs.end(), x), x);

    for (const auto tension : {BCCurveReading::Tension{1.0f, 2.0f}, BCCurveReading::Tension{1.0f, 3.5f},
                               BCCurveReading::Tension{0.4f, 2.0f}})
    {
        SCOPED_TRACE(testing::Message() << "exponent " << tension.exponent << ", blend " << tension.blend);
        std::vector<float> values(xs.size());
        // The segment index is handed in as a variable and starts from the first segment.
        size_t segment = 0;
        BCCurveReading::valuesAt(points, xs.data(), values.data(), (int)xs.size(), segment, tension);
        for (size_t i = 0; i < xs.size(); ++i)
            ASSERT_EQ(values[i], BCCurveReading::valueAt(points, xs[i], tension)) << "at " << xs[i];
    }
}

TEST(BCCurveReadingTest, ValueIsPlayableForStackedPointsBadValuesAndAnyPosition)
{
    // The stacks include points at the same position at 0, 0.5 and 1, a near-vertical drop and
    // values written straight into the point, bypassing the curve's limits.
    const std::vector<Points> curves{
        {point(0.5f, 0.9f), point(0.5f, 0.2f)},
        {point(0.5f, 0.4f), point(0.5f, 0.9f), point(0.5f, 0.2f)},
        {point(0.0f, 0.8f), point(0.0f, 0.3f)},
        {point(1.0f, 0.8f), point(1.0f, 0.3f)},
        {point(0.0f, 1.0f), point(1.0f, 0.0f)},
        {point(0.0f, 1.0f), point(0.0005f, 0.0f)},
        {point(0.0f, 1.0f), point(0.0f, 0.0f), point(1.0f, 1.0f), point(1.0f, 0.0f)},
        {point(0.0005f, 1.0f), point(0.3f, 1.0f), point(0.3f, 0.0f), point(0.9999f, 0.0f)},
        // Values written in place outside what the curve accepts.
        {point(0.2f, 7.0f), point(0.6f, nanValue)},
        {point(0.2f, -infValue), point(0.6f, infValue)},
    };
    // The positions add NaN, both infinities, values outside the unit, the smallest denormal and
    // points one step from either end to the regular grid.
    std::vector<float> xs{nanValue, infValue, -infValue,
                          -1.0f,    2.0f,     std::numeric_limits<float>::denorm_min(),
                          0.0005f,  0.9999f};
    for (int i = 0; i <= 1000; ++i)
        xs.push_back((float)i / 1000.0f);

    for (BCCurvePoint::Type type : {linear, sCurve, step, BCCurvePoint::Type(5)})
    {
        for (auto points : curves)
        {
            // points is a copy, so setting every type changes only this pass, not the shared
            // table.
            for (auto& p : points)
                p.type = type;

            std::vector<float> values(xs.size());
            size_t segment = 0;
            // An empty brace gives the default tension, which is what the single valueAt reading
            // uses.
            BCCurveReading::valuesAt(points, xs.data(), values.data(), (int)xs.size(), segment, {});
            for (size_t i = 0; i < xs.size(); ++i)
            {
                const float v = BCCurveReading::valueAt(points, xs[i]);
                ASSERT_TRUE(isUnit(v) && isUnit(values[i]))
                    << "type " << (int)type << ", " << points.size() << " points, x " << xs[i] << ": " << v
                    << " " << values[i];
            }
        }
    }
}
