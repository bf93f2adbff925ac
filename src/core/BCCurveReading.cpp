#include "core/BCCurveReading.h"

#include "core/BCSampleLoops.h"

namespace
{
// limitUnit as two selects, which a vectorised loop can make.
float limitUnitSelecting(float v)
{
    v = v >= 0.0f ? v : 0.0f;
    return v <= 1.0f ? v : 1.0f;
}
} // namespace

BC_WIDE_VECTORS void BCCurveReading::segmentValues(const Segment& segment, const float* xs, float* values,
                                                   int count, Tension tension)
{
    const auto [x1, x2, y1, y2, type] = segment;

    // The usual S-curve and the line in loops without branches, which vectorise; each value is
    // segmentValue's to the bit (x1 < x <= x2 here, so only the end of the S-curve needs a choice).
    if (type == 1 && tension.exponent == 2.0f && tension.blend == 1.0f)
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
        values[i] = segmentValue(segment, xs[i], tension);
}
