#include "widgets/BCPlayheadView.h"

#include "core/BCPlayhead.h"
#include "kit/BCColours.h"

#include <cmath>

BCPlayheadView::BCPlayheadView(BCPlayhead* source) : playhead(source)
{
    setInterceptsMouseClicks(false, false);
}

std::optional<int> BCPlayheadView::readX() const
{
    // A frame that finds the audio block holding the playhead is skipped rather than making the
    // interface wait for the block.
    const auto p = playhead->tryReadCurvePosition();
    if (!p.has_value())
        return std::nullopt;

    if (!std::isfinite(*p))
        return -1;

    const float w = (float)getWidth();
    return (int)juce::jlimit(0.0f, juce::jmax(0.0f, w - 1.0f), std::trunc(w * *p));
}

void BCPlayheadView::timerCallback()
{
    const auto x = readX();
    if (!x.has_value())
        return;

    currentX = *x;
    if (currentX == drawnX)
        return;

    // Only the column left and the column entered; a stopped transport takes the line away.
    repaintColumn(drawnX);
    drawnX = currentX;
    repaintColumn(drawnX);
}

void BCPlayheadView::repaintColumn(int x)
{
    if (x >= 0)
        repaint(x, 0, 1, getHeight());
}

void BCPlayheadView::paint(juce::Graphics& g)
{
    if (drawnX < 0)
        return;

    g.setColour(BCColours::whiteText.withAlpha((juce::uint8)0x80));
    g.fillRect(drawnX, 0, 1, getHeight());
}
