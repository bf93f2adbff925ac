/*
 * Gives the program's look to components that have none of their own: pill buttons, a pill
 * progress bar, rounded text editors, the corner resizer, the window title bar and tabs. Most
 * sizes are percentages of the component's own size, so they scale with the window. getShared
 * keeps one instance behind a weak pointer. Its deleter puts JUCE's default back before the
 * instance is deleted.
 */
#include "kit/BCDefaultLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

#include <cmath>

using BCLayout::interfaceFont;
using BCLayout::percentOf;

std::shared_ptr<BCDefaultLAF> BCDefaultLAF::getShared()
{
    // A weak pointer owns nothing, so the instance dies with the last shared_ptr, and the next
    // call builds a new one.
    static std::weak_ptr<BCDefaultLAF> current;

    if (auto existing = current.lock())
        return existing;

    // A custom deleter is used instead of plain delete so the default look can be reset first.
    std::shared_ptr<BCDefaultLAF> created(new BCDefaultLAF(),
                                          [](BCDefaultLAF* laf)
                                          {
                                              // The desktop only holds a weak reference; hand the default
                                              // back to JUCE so that nothing draws with a look that is
                                              // about to go.
                                              if (&juce::LookAndFeel::getDefaultLookAndFeel() == laf)
                                                  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

                                              delete laf;
                                          });

    current = created;
    return created;
}

void BCDefaultLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                        bool shouldDrawButtonAsDown)
{
    const auto h = (float)button.getHeight();
    // Lit covers both a press and the on state. drawButtonText swaps the same two colours, so lit
    // text takes the unlit fill colour.
    const bool lit = shouldDrawButtonAsDown || button.getToggleState();

    g.setColour(lit ? BCColours::activeButton : BCColours::normalButton);
    BCPaint::fillPill(g, {(float)button.getWidth(), h});
}

juce::Font BCDefaultLAF::getTextButtonFont(juce::TextButton& button, int)
{
    return interfaceFont(percentOf((float)button.getHeight(), 30.0f));
}

void BCDefaultLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool,
                                  bool shouldDrawButtonAsDown)
{
    g.setFont(getTextButtonFont(button, button.getHeight()));

    const bool lit = shouldDrawButtonAsDown || button.getToggleState();
    g.setColour(lit ? BCColours::normalButton : BCColours::whiteText);
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void BCDefaultLAF::drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int, int, double progress,
                                   const juce::String&)
{
    const auto w = (float)bar.getWidth();
    const auto h = (float)bar.getHeight();

    // Clipping to the pill first gives both the gray track and the gradient fill the pill's shape.
    // Progress above 1 is cut off by this clip.
    g.reduceClipRegion(BCPaint::pill({w, h}));

    g.setColour(BCColours::grayText);
    g.fillAll();

    // A negative progress means "busy, amount unknown": only the empty pill shows.
    const auto filled = juce::jmax(0.0f, (float)progress * w);
    // The gradient spans the full width, not just the filled part, so a point's colour stays the
    // same as the bar grows. At progress 0.5 and w = 200, only the first 100 px show.
    g.setGradientFill(
        juce::ColourGradient(BCColours::activeButton, 0.0f, 0.0f, BCColours::normalButton, w, 0.0f, false));
    g.fillRect(0.0f, 0.0f, filled, h);
}

void BCDefaultLAF::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                            juce::TextEditor& editor)
{
    g.setColour(editor.findColour(juce::TextEditor::backgroundColourId));
    // The corner radius is 1 percent of the width.
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, percentOf((float)width, 1.0f));
}

void BCDefaultLAF::drawCornerResizer(juce::Graphics& g, int w, int h, bool, bool)
{
    const auto clip = g.getClipBounds();
    const auto c = (float)clip.getHeight();
    const auto thickness = percentOf(c, 7.0f);

    g.reduceClipRegion(clip.reduced((int)percentOf(c, 18.0f)));
    g.setColour(BCColours::whiteText);

    // Four diagonals run from the bottom edge to the right edge. The 0.1 overshoot carries each
    // line past the corner.
    for (const float k : {0.0f, 0.3f, 0.6f, 0.9f})
        g.drawLine((float)w * k, (float)h + 0.1f, (float)w + 0.1f, (float)h * k, thickness);
}

void BCDefaultLAF::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                              int titleSpaceX, int titleSpaceW, const juce::Image*,
                                              bool drawTitleTextOnLeft)
{
    // A zero-area bar draws nothing and never makes a font of height zero.
    if (w * h == 0)
        return;

    g.setColour(BCColours::normalButton);
    g.fillRect(0, 0, w, h);

    const auto font = interfaceFont(0.7f * (float)h);
    g.setFont(font);

    const auto& name = window.getName();
    const int textW = juce::jmin((int)std::ceil(font.getStringWidthFloat(name)), titleSpaceW);

    // Text that is not left-aligned is centred on the whole bar, but never starts left of the
    // title space. Example: w = 400, textW = 100, titleSpaceX = 30 gives x = 150. If titleSpaceW
    // is 200, then 250 > 230, so x is pulled back to 130.
    int x = drawTitleTextOnLeft ? titleSpaceX : juce::jmax((w - textW) / 2, titleSpaceX);

    if (x + textW > titleSpaceX + titleSpaceW)
        x = titleSpaceX + titleSpaceW - textW;

    g.setColour(window.isActiveWindow() ? BCColours::whiteText : BCColours::grayText);
    g.drawText(name, x, 0, textW, h, juce::Justification::centredLeft, true);
}

int BCDefaultLAF::getTabButtonOverlap(int tabDepth)
{
    // The result is negative, so tabs are set apart rather than overlapped. A depth of 30 gives
    // -6, since the cast truncates toward zero.
    return (int)((float)tabDepth * -0.2f);
}

int BCDefaultLAF::getTabButtonBestWidth(juce::TabBarButton&, int tabDepth)
{
    return 3 * tabDepth;
}

void BCDefaultLAF::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto w = (float)button.getWidth();
    const auto h = (float)button.getHeight();
    const auto corner = percentOf(h, 20.0f);

    juce::Path tab;
    // Only the two top corners are rounded, with a radius of 20 percent of the height; the bottom
    // edge stays square.
    tab.addRoundedRectangle(0.0f, 0.0f, w, h, corner, corner, true, true, false, false);
    g.setColour(button.isFrontTab() ? BCColours::activeButton : BCColours::normalButton);
    g.fillPath(tab);

    g.setColour(BCColours::whiteText);
    g.setFont(interfaceFont(percentOf(h, 50.0f)));
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}
