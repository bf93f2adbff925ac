/*
 * Draws the dice button in layers: back image, a drop shadow, and the centre image, slightly faded
 * while pressed, with a ring of ticks whose bright bars grow outward with the output level. A 33
 * ms timer reads the processor's output peaks, smooths them into leftLevel and rightLevel and
 * repaints; paintButton only reads those two values.
 */
#include "widgets/BCDiceButton.h"

#include "core/BCManager.h"
#include "core/BCProcessor.h"
#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"

BCDiceButton::BCDiceButton(BCManager& owner) : juce::Button({}), manager(owner)
{
    setBufferedToImage(true);
    setRepaintsOnMouseActivity(false);
    // About 30 updates a second.
    startTimer(33);
}

BCDiceButton::~BCDiceButton()
{
    stopTimer();
}

void BCDiceButton::timerCallback()
{
    // Hidden, the ring costs nothing.
    if (!isShowing())
        return;

    auto& processor = manager.processor;
    const float left = processor.outputPeaks[0].load();
    // A mono output shows its one channel on both halves of the ring.
    const float right = processor.getTotalNumOutputChannels() < 2 ? left : processor.outputPeaks[1].load();
    // Each tick moves a level 60% of the way to the new peak: from 0 toward a steady peak of 1 it
    // reads 0.6, 0.84, 0.936.
    leftLevel -= (leftLevel - left) * 0.6f;
    rightLevel -= (rightLevel - right) * 0.6f;
    repaint();
}

void BCDiceButton::paintButton(juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float cx = w / 2.0f, cy = h / 2.0f;

    const auto centredSquare = [cx, cy](float side)
    { return juce::Rectangle<float>(cx - side / 2.0f, cy - side / 2.0f, side, side); };

    BCImages::get("diceBack")
        ->drawWithin(g, centredSquare(0.88f * h), juce::RectanglePlacement::fillDestination, 1.0f);

    juce::Path shadowShape;
    shadowShape.addRoundedRectangle(centredSquare(0.5f * h), 0.5f * h);
    juce::DropShadow(juce::Colours::black.withAlpha((juce::uint8)0x4c), 20,
                     {0, (int)BCLayout::percentOf(h, 7.0f)})
        .drawForPath(g, shadowShape);

    BCImages::get("diceCenter")
        ->drawWithin(g, centredSquare(0.9f * h), juce::RectanglePlacement::fillDestination,
                     shouldDrawButtonAsDown ? 0.95f : 1.0f);

    // Zero or fewer ticks draws only the dice and avoids dividing by tickCount below.
    if (tickCount < 1)
        return;

    const float tickWidth = 0.008f * w;
    for (int i = 0; i < tickCount; ++i)
    {
        juce::Graphics::ScopedSaveState saved(g);
        // 120 ticks are 3 degrees apart; each is drawn pointing straight up and rotated about the
        // centre, and the saved state undoes the rotation for the next.
        const float degrees = (float)i * 360.0f / (float)tickCount;
        g.addTransform(
            juce::AffineTransform::rotation(degrees * juce::MathConstants<float>::pi / 180.0f, cx, cy));

        const float softTop = cy - 0.46f * h;
        g.setColour(BCColours::diceRingSoftLines);
        // A soft line from 0.04h to 0.17h, i.e. from 0.46h to 0.33h away from the centre.
        g.fillRect(cx - tickWidth / 2.0f, softTop, tickWidth, juce::jmax(0.0f, 0.17f * h - softTop));

        // The right channel runs down the right side from the top, the left one back up.
        const float level = i <= tickCount / 2 ? rightLevel : leftLevel;
        // Level 0 gives p=70, where the bright bar from brightTop to 0.15h has no length; level
        // 0.25 gives p=80 and a bar 0.05h long; from 0.55 up, p stays at 92. With 120 ticks, ticks
        // 0 to 60 show the right channel and 61 to 119 the left.
        const float p = juce::jlimit(70.0f, 92.0f, 70.0f + 40.0f * level);
        const float brightTop = cy - p * h / 200.0f;
        g.setColour(BCColours::whiteText);
        g.fillRect(cx - tickWidth / 2.0f, brightTop, tickWidth, juce::jmax(0.0f, 0.15f * h - brightTop));
    }
}
