/*
 * Builds the widgets around the curve editor from one snapshot each of the sequencer, curve,
 * panner and playhead models, then subscribes to those models so that later changes flow back into
 * the widgets. Gestures on the range sliders and fixed-range buttons call the curve and playhead
 * directly, while the threshold slider and reverse button wait for attachParameters to bind them.
 * resized derives nearly every bound from the curve area (pannerView) and the loop slider, so the
 * learn markers, meter and read-out follow them at any size. The model listeners are connected
 * only after every widget exists and are dropped first on destruction.
 */
#include "strips/BCSequencerPanel.h"

#include "core/BCManager.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCLayout.h"
#include "kit/BCLook.h"
#include "widgets/BCLearnTargets.h"

#include <cmath>

using BCLayout::percentOf;

namespace
{
// Upper end of the loop slider; setLoopStep always sets the range to 0..loopTop, so a grid change
// only alters the step.
constexpr double loopTop = 64.0;
} // namespace

BCSequencerPanel::BCSequencerPanel(BCManager& owner, BCLearnTargets& learnTargets) : manager(owner)
{
    setBufferedToImage(true);

    // Read once to seed the widgets; after the connections at the end of the constructor, the
    // listener callbacks keep them current.
    const auto sequencer = manager.sequencer.snapshot();
    const auto curve = manager.curve.snapshot();
    const auto panner = manager.panner.snapshot();

    pannerView = std::make_unique<BCPannerView>(manager);
    // The playhead line over it moves every frame: the curve is then copied, not drawn again.
    pannerView->setBufferedToImage(true);
    addAndMakeVisible(*pannerView);

    // The 33 ms timer interval gives about 30 ticks per second.
    playheadView = std::make_unique<BCPlayheadView>(&manager.playhead);
    playheadView->startTimer(33);
    addAndMakeVisible(*playheadView);

    loopRangeSlider = std::make_unique<BCRangeSlider>();
    loopRangeSlider->setLookAndFeel(&stepRangeSliderLAF);
    // Range and step go in before the loop values, so the values are placed against the grid's
    // range rather than the slider's default one.
    setLoopStep(sequencer.gridQuantization);
    const auto loop = manager.playhead.snapshot().loopRange;
    loopRangeSlider->setMinAndMaxValues(loop.getStart(), loop.getEnd(), juce::dontSendNotification);
    addAndMakeVisible(*loopRangeSlider);
    // Listens only once its initial values are in, and those were set without notification, so
    // nothing is written back to the playhead here.
    loopRangeSlider->listeners.add(this);

    // The markers are plain components on the panel; resized lays them over the left and right
    // ends of the loop slider.
    loopStartTarget = learnTargets.addMarker(*this, BCGlobal::rangeLoopLeftID);
    loopEndTarget = learnTargets.addMarker(*this, BCGlobal::rangeLoopRightID);

    valueRangeSlider = std::make_unique<BCVerticalRangeSlider>();
    valueRangeSlider->setRange(0.0, 1.0, 0.001);
    valueRangeSlider->setMinAndMaxValues(curve.valuesRange.getStart(), curve.valuesRange.getEnd(),
                                         juce::dontSendNotification);
    // Kept in step afterwards by linkRangeChanged.
    valueRangeSlider->linked = curve.linkRangeActive;
    valueRangeSlider->setLookAndFeel(&twoVerticalSliderLAF);
    addAndMakeVisible(*valueRangeSlider);
    valueRangeSlider->listeners.add(this);

    valueMaxTarget = learnTargets.addMarker(*this, BCGlobal::rangeValueMaxID);
    valueMinTarget = learnTargets.addMarker(*this, BCGlobal::rangeValueMinID);

    // Added hidden: mouseEnter shows it only while the pointer is over the threshold slider.
    bubble = std::make_unique<BCBubbleComponent>();
    bubble->setBufferedToImage(true);
    addChildComponent(*bubble);

    meter = std::make_unique<BCMeter>(manager);
    // The meter lies inside the threshold slider's bounds (see resized) and takes no clicks, so it
    // never blocks the slider.
    meter->setInterceptsMouseClicks(false, false);
    meter->setBufferedToImage(true);
    meter->startTimer(33);
    addAndMakeVisible(*meter);

    // Its host parameter moves the model; the click itself applies nothing.
    reverseButton = std::make_unique<juce::TextButton>("Reverse");
    reverseButton->setClickingTogglesState(true);
    reverseButton->setToggleState(panner.reverseThresholdActive, juce::dontSendNotification);
    learnTargets.add(BCGlobal::reverseThresholdID, *reverseButton);
    reverseButton->setLookAndFeel(&reverseButtonLAF);
    addAndMakeVisible(*reverseButton);

    for (size_t i = 0; i < fixedRangeButtons.size(); ++i)
    {
        auto& button = fixedRangeButtons[i];
        // Labels are indexed like fixedRangeValues, so button i stands for fixedRangeValues[i].
        button = std::make_unique<juce::TextButton>(BCLook::fixedRangeStrings[(int)i]);
        button->setClickingTogglesState(true);
        button->setLookAndFeel(&lateralTextButtonLAF);
        // i is captured by value, so each button keeps its own index.
        button->onClick = [this, i] { fixedRangeClicked(i); };
        addAndMakeVisible(*button);
    }
    showFixedRange(curve.fixedRangePosition);

    thresholdSlider = std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    thresholdSlider->setRange(0.0, 1.0, 0.001);
    // Set without notification so the seed value is not treated as a user change.
    thresholdSlider->setValue(panner.threshold, juce::dontSendNotification);
    thresholdSlider->addListener(this);
    thresholdSlider->setLookAndFeel(&thresholdSliderLAF);
    learnTargets.add(BCGlobal::thresholdID, *thresholdSlider);
    // JUCE's dragging hand is an image cursor; the pointing hand is the system's own.
    thresholdSlider->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(*thresholdSlider);
    bubble->value = panner.threshold;

    // The children's enters and exits reach the panel too: they show and hide the read-out.
    addMouseListener(this, true);

    // Connected last because every callback touches widgets created above.
    connections += manager.panner.listeners.connect(this);
    connections += manager.playhead.listeners.connect(this);
    connections += manager.curve.listeners.connect(this);
    connections += manager.sequencer.listeners.connect(this);
}

BCSequencerPanel::~BCSequencerPanel()
{
    // Model callbacks stop first, so none reaches a widget while it is being torn down; the
    // attachments then let go of the slider and button.
    connections.clear();
    reverseAttachment.reset();
    thresholdAttachment.reset();
    removeMouseListener(this);
}

void BCSequencerPanel::attachParameters(juce::AudioProcessorValueTreeState& parameters)
{
    // Needs thresholdSlider and reverseButton, so it can only run after the constructor; a second
    // call replaces both attachments.
    thresholdAttachment = std::make_unique<SliderAttachment>(
        parameters, BCTreeIdentifiers::thresholdSliderAtt, *thresholdSlider);
    reverseAttachment = std::make_unique<ButtonAttachment>(
        parameters, BCTreeIdentifiers::thresholdReverseButtonAtt, *reverseButton);
}

void BCSequencerPanel::setCurveVisible(bool shouldBeVisible)
{
    // Only the curve and the playhead line hide; the range sliders, threshold and meter stay.
    pannerView->setVisible(shouldBeVisible);
    playheadView->setVisible(shouldBeVisible);
}

// ---- layout ----------------------------------------------------------------------------------

void BCSequencerPanel::resized()
{
    // Worked case, w = 1000 and h = 400: side = 56, top = 38 (38.4 truncated), px = 56, py = 38,
    // pw = 1000 − 56 − 56 = 888, ph = 400 − 38 − 10 = 352.
    const int w = getWidth(), h = getHeight();
    // Clamps widths and heights to zero when the panel is too small for the margins.
    const auto nonNegative = [](int v) { return juce::jmax(0, v); };

    const int side = percentOf(w, 5.6f);
    const int top = (int)((double)h * 9.6 * 0.01);
    const int px = juce::jmin(w, side);
    const int py = juce::jmin(h, top);
    const int pw = nonNegative(w - px - side);
    const int ph = nonNegative(h - py - percentOf(h, 2.5f));
    pannerView->setBounds(px, py, pw, ph);

    const int k = percentOf(w, 1.0f);
    const int f = percentOf(h, 2.0f);
    // The playhead line is inset by k = 1% of the width on each side, e.g. x = 66 and width 868 in
    // the case above.
    playheadView->setBounds(px + k, py, nonNegative(pw - 2 * k), ph);

    // Same horizontal inset as the playhead, filling the strip of height top above the curve.
    loopRangeSlider->setBounds(px + k, 0, nonNegative(pw - 2 * k), top);
    const auto loop = loopRangeSlider->getBounds();
    // Each marker covers 35% of the loop slider: the start marker its left end, the end marker
    // from 65% on, and both reach f past it above and below.
    const int endStart = percentOf(loop.getWidth(), 65.0f);
    const int targetWidth = nonNegative(loop.getWidth() - endStart);
    loopStartTarget->setBounds(loop.getX(), loop.getY() - f, targetWidth, loop.getHeight() + 2 * f);
    loopEndTarget->setBounds(loop.getX() + endStart, loop.getY() - f, targetWidth, loop.getHeight() + 2 * f);

    // Reaches a little above and below the curve, in step with it at every size.
    const int g = percentOf(ph, 1.0f);
    // g is 1% of the curve height, about 3.5 px for ph = 352.
    thresholdSlider->setBounds(percentOf(w, 0.6f), py - g, percentOf(w, 3.9f), ph + 2 * g);

    const int bubbleMargin = percentOf(h, 3.0f);
    // Spans from 2.4% to 9.9% of the width, so it overlaps the threshold slider and the curve's
    // left edge at 5.6%.
    bubble->setBounds(percentOf(w, 2.4f), py - bubbleMargin,
                      nonNegative(percentOf(w, 9.9f) - percentOf(w, 2.4f)), ph + 2 * bubbleMargin);

    const auto t = thresholdSlider->getBounds();
    // The meter takes the threshold slider's x, starts 2.4% of the height lower, ends 2.1% higher
    // and is 2.68% of the width narrower.
    meter->setBounds(t.getX(), t.getY() + percentOf(h, 2.4f), nonNegative(t.getWidth() - percentOf(w, 2.68f)),
                     nonNegative(t.getHeight() - percentOf(h, 2.4f) - percentOf(h, 2.1f)));

    const int margin = percentOf(h, 2.5f);
    // Its width borrows the loop slider's height, so both range sliders have the same thickness;
    // the negative percentage lifts it slightly.
    valueRangeSlider->setBounds(percentOf(w, 95.0f), py + margin + percentOf(h, -1.89f), loop.getHeight(),
                                nonNegative(ph - 2 * margin));
    const auto v = valueRangeSlider->getBounds();
    // The same 65/35 split as the loop markers, turned vertical: max marker over the top 35%, min
    // marker over the bottom 35%.
    const int minStart = percentOf(v.getHeight(), 65.0f);
    const int targetHeight = nonNegative(v.getHeight() - minStart);
    valueMaxTarget->setBounds(v.getX() - f, v.getY(), v.getWidth() + 2 * f, targetHeight);
    valueMinTarget->setBounds(v.getX() - f, v.getY() + minStart, v.getWidth() + 2 * f, targetHeight);

    // Four buttons 10% of the height tall at a 10.6% pitch, leaving a 0.6% gap between them.
    for (size_t i = 0; i < fixedRangeButtons.size(); ++i)
        fixedRangeButtons[i]->setBounds(percentOf(w, 98.0f),
                                        percentOf(h, 6.9f) + (int)i * percentOf(h, 10.6f), percentOf(w, 2.0f),
                                        percentOf(h, 10.0f));

    // In the corner above the threshold, left of the loop range.
    reverseButton->setBounds(0, 0, px, top);
}

// ---- the widgets' actions --------------------------------------------------------------------

void BCSequencerPanel::mouseEnter(const juce::MouseEvent& e)
{
    // The panel also hears enters from every child (see the constructor); only the threshold
    // slider shows the read-out.
    if (e.eventComponent != thresholdSlider.get())
        return;

    // Takes the slider's value now, so the read-out is current when it appears.
    bubble->value = (float)thresholdSlider->getValue();
    bubble->repaint();
    bubble->setVisible(true);
}

void BCSequencerPanel::mouseExit(const juce::MouseEvent&)
{
    // Any exit hides it; it can only be showing after an enter on the threshold slider.
    bubble->setVisible(false);
}

void BCSequencerPanel::sliderValueChanged(juce::Slider* slider)
{
    // The value slider reports through the range-slider callbacks, so the threshold slider is the
    // only one expected here.
    if (slider != thresholdSlider.get())
        return;

    // The attachment has passed the value to the model through its parameter already.
    bubble->value = (float)slider->getValue();
    bubble->repaint();
}

juce::Range<double> BCSequencerPanel::loopSliderRange() const
{
    const double start = loopRangeSlider->getMinValue();
    // The end never falls below the start, e.g. min 8 and max 4 give {8, 8}.
    return {start, juce::jmax(start, loopRangeSlider->getMaxValue())};
}

juce::Range<float> BCSequencerPanel::valueSliderRange() const
{
    const auto start = (float)valueRangeSlider->getMinValue();
    return {start, juce::jmax(start, (float)valueRangeSlider->getMaxValue())};
}

void BCSequencerPanel::rangeSliderValueChanged(BCTwoValueSlider* slider)
{
    // Mid-drag moves use the set calls; the edit call at drag end below commits the whole drag
    // once. Any slider other than the loop slider is taken to be the value slider.
    if (slider == loopRangeSlider.get())
        manager.playhead.setLoopRange(loopSliderRange());
    else
        manager.curve.setValuesRange(valueSliderRange());
}

void BCSequencerPanel::rangeSliderDragEnd(BCTwoValueSlider* slider)
{
    if (slider == loopRangeSlider.get())
        manager.playhead.editLoopRange(loopSliderRange());
    else
        manager.curve.editValuesRange(valueSliderRange());
}

void BCSequencerPanel::rangeSliderDoubleClicked(BCTwoValueSlider* slider)
{
    // A double-click resets the loop through the playhead and restores the full value range 0..1
    // as an edit.
    if (slider == loopRangeSlider.get())
        manager.playhead.resetLoopRange();
    else
        manager.curve.editValuesRange({0.0f, 1.0f});
}

void BCSequencerPanel::fixedRangeClicked(size_t i)
{
    // Re-reads the model rather than assuming fixedRangeValues[i] is now active.
    manager.curve.editFixedRangePosition(fixedRangeValues[i]);

    // A click on the lit button toggles it off while its range stays: show what is active.
    showFixedRange(manager.curve.snapshot().fixedRangePosition);
}

void BCSequencerPanel::showFixedRange(float position)
{
    for (size_t i = 0; i < fixedRangeButtons.size(); ++i)
        fixedRangeButtons[i]->setToggleState(position == fixedRangeValues[i], juce::dontSendNotification);
}

// ---- the grid --------------------------------------------------------------------------------

void BCSequencerPanel::setLoopStep(BCGridQuantization grid)
{
    const double step = BCPlayhead::loopStep(grid);
    loopRangeSlider->setRange(0.0, loopTop, step);
    // With a step of 0.25 the loop would move in quarters and never span less than one.
    loopRangeSlider->minimumSpan = step;
    loopRangeSlider->step = step;
}

void BCSequencerPanel::gridQuantizationChanged(BCGridQuantization grid)
{
    // The model moves the range onto a chosen grid; the slider only takes the new step.
    setLoopStep(grid);
    // The range comes back from the model after the step changes, so the values land on the new
    // grid.
    loopRangeChanged(manager.playhead.snapshot().loopRange);
}

// ---- the model's news ------------------------------------------------------------------------

void BCSequencerPanel::thresholdChanged(float threshold)
{
    // Without notification, so sliderValueChanged is not called and nothing goes back to the
    // model; the read-out is updated even while hidden.
    thresholdSlider->setValue(threshold, juce::dontSendNotification);
    bubble->value = threshold;
    bubble->repaint();
}

void BCSequencerPanel::reversethresholdActiveChanged(bool active)
{
    reverseButton->setToggleState(active, juce::dontSendNotification);
}

void BCSequencerPanel::loopRangeChanged(juce::Range<double> const& range)
{
    // Without notification, so rangeSliderValueChanged does not fire and no set call echoes back.
    loopRangeSlider->setMinAndMaxValues(range.getStart(), range.getEnd(), juce::dontSendNotification);
}

void BCSequencerPanel::valuesRangeChanged(juce::Range<float> range)
{
    // Same as for the loop range: no notification, no echo to the curve.
    valueRangeSlider->setMinAndMaxValues(range.getStart(), range.getEnd(), juce::dontSendNotification);
}

void BCSequencerPanel::linkRangeChanged(bool linked)
{
    valueRangeSlider->linked = linked;
}

void BCSequencerPanel::fixedRangePositionChanged(float position)
{
    // Shares the lighting rule with the constructor and fixedRangeClicked.
    showFixedRange(position);
}
