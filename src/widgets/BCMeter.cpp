/*
 * Turns the processor's input peaks into a column of `numDots` dots. On each timer tick while the
 * meter is showing, `followPeaks` moves each channel's level halfway to its latest peak and
 * averages the two into `level`. It then repaints only the band of dots between the old lit count
 * and the new one. `paint` and `followPeaks` both use `litDots` to map a level to a dot count, and
 * `dotBounds` places dot i up from the bottom by percentages of the size.
 */
#include "widgets/BCMeter.h"

#include "core/BCProcessor.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"

#include <cmath>

using BCLayout::percentOf;

BCMeter::BCMeter(BCManager& owner) : manager(owner)
{
}

int BCMeter::litDots(float l)
{
    // Written so that NaN lights nothing.
    if (!(l > 0.0f))
        return 0;
    // For example, a level of 0.5 lights `roundToInt(30)`, which is 30 dots, while 0.004 rounds
    // 0.24 down to 0 dots.
    return l >= 1.0f ? numDots : juce::roundToInt(l * (float)numDots);
}

juce::Rectangle<float> BCMeter::dotBounds(int i) const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float d = juce::jmax(0.0f, percentOf(h, 0.5f));
    return {percentOf(w, 44.0f), percentOf(h, 99.5f) - (float)i * percentOf(h, 1.7f), d, d};
}

void BCMeter::timerCallback()
{
    if (isShowing())
        followPeaks();
}

void BCMeter::followPeaks()
{
    auto& processor = manager.processor;
    const float peakL = processor.inputPeaks[0].load();
    // With one input channel the left peak serves for both sides, so a mono signal is not halved
    // by the average.
    const float peakR = processor.getTotalNumInputChannels() < 2 ? peakL : processor.inputPeaks[1].load();

    const int litBefore = litDots(level);
    // Each tick covers half the remaining distance. For example, a level of 0.2 with a peak of 0.6
    // becomes 0.4.
    leftLevel -= (leftLevel - peakL) * 0.5f;
    rightLevel -= (rightLevel - peakR) * 0.5f;
    // A NaN peak would stay in the levels for good.
    if (!std::isfinite(leftLevel))
        leftLevel = 0.0f;
    if (!std::isfinite(rightLevel))
        rightLevel = 0.0f;
    level = (leftLevel + rightLevel) * 0.5f;

    // Only the dots between the old and the new top change their light.
    const int litNow = litDots(level);
    if (litNow == litBefore)
        return;

    // For example, going from 10 lit dots to 14 repaints the span from `dotBounds(13)` down to
    // `dotBounds(10)`, which covers dots 10 to 13.
    const auto top = dotBounds(juce::jmax(litBefore, litNow) - 1);
    const auto bottom = dotBounds(juce::jmin(litBefore, litNow));
    repaint(top.getUnion(bottom).getSmallestIntegerContainer());
}

void BCMeter::paint(juce::Graphics& g)
{
    const int lit = litDots(level);
    for (int i = 0; i < numDots; ++i)
    {
        g.setColour(i < lit ? BCColours::whiteText : BCColours::diceRingSoftLines);
        g.fillEllipse(dotBounds(i));
    }
}
