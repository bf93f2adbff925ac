/*
 * Builds the engine control strip and registers each control with the MIDI-learn targets. A
 * control that sits inside a composite widget gets a marker component instead, which resized lays
 * over it. The constructor seeds the controls from model snapshots, then listens to five model
 * parts and mirrors each change quietly. attachParameters binds the host parameters afterwards.
 * Dice and RESET are not bound and act on the curve in buttonClicked. resized places every child
 * by fractions of the panel's size. paint draws three icons that are not components.
 */
#include "strips/BCControlPanel.h"

#include "core/BCManager.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"
#include "kit/BCLook.h"
#include "widgets/BCLearnTargets.h"

using BCLayout::percentOf;

namespace
{
// A learn target lies exactly over the control it stands for, in the panel's coordinates.
void cover(juce::Component& target, juce::Component& control, juce::Component& panel)
{
    // getLocalArea converts from the control's own space. It also works for a control nested
    // inside a child widget, as long as that widget has its bounds already.
    target.setBounds(panel.getLocalArea(&control, control.getLocalBounds()));
}

void drawIcon(juce::Graphics& g, const char* name, juce::Rectangle<float> box)
{
    // Scaled to fit the box, centred, fully opaque.
    BCImages::get(name)->drawWithin(g, box, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace

BCControlPanel::BCControlPanel(BCManager& owner, BCLearnTargets& learnTargets) : manager(owner)
{
    // Kept as an image, so the many children are not all redrawn on every repaint of the editor.
    setBufferedToImage(true);

    diceButton = std::make_unique<BCDiceButton>(manager);
    diceButton->addListener(this);
    addAndMakeVisible(*diceButton);
    learnTargets.add(BCGlobal::globalDiceID, *diceButton);

    resetButton = std::make_unique<juce::TextButton>("RESET");
    resetButton->setLookAndFeel(&buttonLAF);
    resetButton->addListener(this);
    addAndMakeVisible(*resetButton);
    learnTargets.add(BCGlobal::resetSequenceID, *resetButton);

    addSlider(tensionSlider, 1.0f, BCGlobal::tensionDefault);
    addLabel(tensionCaption, "Tension Curve");
    learnTargets.add(BCGlobal::tensionID, *tensionSlider);

    addSlider(dryWetSlider, 1.0f, BCGlobal::dryWetDefault);
    learnTargets.add(BCGlobal::drywetID, *dryWetSlider);

    addSlider(smoothSlider, 1.0f, BCGlobal::smoothDefault);
    learnTargets.add(BCGlobal::smootherID, *smoothSlider);

    lockAndResetButtons = std::make_unique<BCLockAndResetStepsButtons>(manager);
    addAndMakeVisible(*lockAndResetButtons);
    // The lock and lock-reset buttons live inside one widget, so markers owned here stand for
    // them; resized lays each marker over its button.
    lockTarget = learnTargets.addMarker(*this, BCGlobal::keyLockID);
    lockResetTarget = learnTargets.addMarker(*this, BCGlobal::keyLockResetID);

    loopLengthCombo = std::make_unique<juce::ComboBox>();
    loopLengthCombo->addItemList(BCLook::loopLengthStrings, 1);
    loopLengthCombo->setLookAndFeel(&comboBoxLAF);
    // Item ids start at 1 (see addItemList). This default is replaced below from the model.
    loopLengthCombo->setSelectedId(5, juce::dontSendNotification);
    addAndMakeVisible(*loopLengthCombo);
    addLabel(speedCaption, "SPEED");
    learnTargets.add(BCGlobal::sequencerLenghtID, *loopLengthCombo);

    gridCombo = std::make_unique<juce::ComboBox>();
    gridCombo->addItemList(BCLook::gridQuantizationStrings, 1);
    gridCombo->setLookAndFeel(&comboBoxLAF);
    gridCombo->setSelectedId(8, juce::dontSendNotification);
    addAndMakeVisible(*gridCombo);
    learnTargets.add(BCGlobal::quantizationID, *gridCombo);

    editorToolsButtons = std::make_unique<BCEditorToolsButtons>(manager);
    addAndMakeVisible(*editorToolsButtons);
    learnTargets.add(BCGlobal::curveSelectorID, *editorToolsButtons);

    byPassCaption = std::make_unique<juce::Label>();
    byPassCaption->setInterceptsMouseClicks(false, false);
    byPassCaption->setText("BYPASS", juce::dontSendNotification);
    addAndMakeVisible(*byPassCaption);

    byPassComponent = std::make_unique<BCByPassComponent>(manager);
    addAndMakeVisible(*byPassComponent);
    byPassTarget = learnTargets.addMarker(*this, BCGlobal::byPassToggleID);
    acrossTarget = learnTargets.addMarker(*this, BCGlobal::byPassAcrossID);

    infinityComponent = std::make_unique<BCInfinityComponent>(manager);
    addAndMakeVisible(*infinityComponent);
    infinityCounterTarget = learnTargets.addMarker(*this, BCGlobal::infinityCounterID);
    infinityToggleTarget = learnTargets.addMarker(*this, BCGlobal::infinityToggleID);

    snapToGridButton = std::make_unique<juce::TextButton>("SNAP TO GRID");
    snapToGridButton->setLookAndFeel(&buttonLAF);
    snapToGridButton->setClickingTogglesState(true);
    snapToGridButton->setToggleState(true, juce::dontSendNotification);
    learnTargets.add(BCGlobal::snapToGridID, *snapToGridButton);
    addAndMakeVisible(*snapToGridButton);

    complexityComponent = std::make_unique<BCComplexityComponent>(manager);
    addAndMakeVisible(*complexityComponent);
    learnTargets.add(BCGlobal::complexityID, *complexityComponent);

    shapeButtons = std::make_unique<BCShapeButtons>(manager);
    addAndMakeVisible(*shapeButtons);
    sineTarget = learnTargets.addMarker(*this, BCGlobal::drawSineID);
    rectangleTarget = learnTargets.addMarker(*this, BCGlobal::drawRectID);
    sawtoothTarget = learnTargets.addMarker(*this, BCGlobal::drawTriID);

    // The controls start from the model; the host parameters bound later agree with it, as the
    // processor keeps them in step.
    const auto dryWet = manager.dryWet.snapshot();
    const auto panner = manager.panner.snapshot();
    const auto sequencer = manager.sequencer.snapshot();
    dryWetSlider->setValue(dryWet.dryWetAmount, juce::dontSendNotification);
    smoothSlider->setValue(panner.smooth, juce::dontSendNotification);
    byPassComponent->switchButton->setToggleState(dryWet.byPassActive, juce::dontSendNotification);
    // The model's values count from 0 and the ids from 1. A loopLength of 0 selects id 1, the
    // first string.
    loopLengthCombo->setSelectedId(manager.playhead.snapshot().loopLength + 1, juce::dontSendNotification);
    gridCombo->setSelectedId(sequencer.gridQuantization + 1, juce::dontSendNotification);
    snapToGridButton->setToggleState(sequencer.gridQuantizationActive, juce::dontSendNotification);
    // The caption colour comes from the seeded bypass state, not from a change event.
    updateByPassCaption();

    // The listeners stay connected until connections is destroyed.
    connections += manager.dryWet.listeners.connect(this);
    connections += manager.panner.listeners.connect(this);
    connections += manager.playhead.listeners.connect(this);
    connections += manager.sequencer.listeners.connect(this);
    connections += manager.curve.listeners.connect(this);
}

BCControlPanel::~BCControlPanel()
{
    // Every control given one of this panel's looks has it removed here, before any member is
    // destroyed.
    for (auto* c : std::initializer_list<juce::Component*>{
             tensionSlider.get(), smoothSlider.get(), dryWetSlider.get(), resetButton.get(),
             snapToGridButton.get(), loopLengthCombo.get(), gridCombo.get()})
        c->setLookAndFeel(nullptr);
}

void BCControlPanel::addSlider(std::unique_ptr<juce::Slider>& slot, float maximum, float defaultValue)
{
    slot = std::make_unique<juce::Slider>(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    // Steps of 0.001 from 0 to the maximum.
    slot->setRange(0.0, maximum, 0.001);
    slot->setLookAndFeel(&sliderLAF);
    // Without a text box JUCE frames a bar slider; the look draws all there is to see.
    slot->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // Quietly: the model's own value follows, and only the host parameter moves the model.
    slot->setValue(defaultValue, juce::dontSendNotification);
    addAndMakeVisible(*slot);
}

void BCControlPanel::addLabel(std::unique_ptr<juce::Label>& slot, const juce::String& text)
{
    slot = std::make_unique<juce::Label>();
    slot->setText(text, juce::dontSendNotification);
    slot->setInterceptsMouseClicks(false, false);
    slot->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(*slot);
}

void BCControlPanel::attachParameters(juce::AudioProcessorValueTreeState& parameters)
{
    namespace ids = BCTreeIdentifiers;
    // Each attachment is kept in a vector owned by the panel, so the binding lasts as long as the
    // panel.
    const auto slider = [&](const juce::String& id, juce::Slider& s)
    { sliderAttachments.push_back(std::make_unique<SliderAttachment>(parameters, id, s)); };
    const auto button = [&](const juce::String& id, juce::Button& b)
    { buttonAttachments.push_back(std::make_unique<ButtonAttachment>(parameters, id, b)); };
    const auto comboBox = [&](const juce::String& id, juce::ComboBox& c)
    { comboBoxAttachments.push_back(std::make_unique<ComboBoxAttachment>(parameters, id, c)); };

    slider(ids::dryWetAtt, *dryWetSlider);
    slider(ids::smoothAtt, *smoothSlider);
    slider(ids::tensionAtt, *tensionSlider);
    button(ids::byPassAtt, *byPassComponent->switchButton);
    // Complexity and the editor tools are bound through sliders hidden inside their widgets, not
    // through their visible buttons.
    slider(ids::complexModeAtt, complexityComponent->hiddenSlider);
    button(ids::keyLockAtt, *lockAndResetButtons->lockButton);
    button(ids::InfinityButtonAtt, *infinityComponent->infinityButton);
    slider(ids::InfinityCounterAtt, *infinityComponent->stepsSlider);
    slider(ids::editorToolsAtt, editorToolsButtons->hiddenSlider);
    comboBox(ids::gridQuantizationAtt, *gridCombo);
    comboBox(ids::loopLengthAtt, *loopLengthCombo);
    button(ids::snapToGridButtonAtt, *snapToGridButton);
}

void BCControlPanel::buttonClicked(juce::Button* button)
{
    // These two buttons are not bound to host parameters, so they act on the curve directly.
    if (button == diceButton.get())
        manager.curve.generateRandomCurve();
    else if (button == resetButton.get())
        manager.curve.removeUnlockedPoints(true);
}

void BCControlPanel::updateByPassCaption()
{
    const bool effectOn = manager.dryWet.snapshot().byPassActive;
    // Grey while byPassActive is true, white while it is false.
    byPassCaption->setColour(juce::Label::textColourId,
                             effectOn ? BCColours::grayText : BCColours::whiteText);
}

void BCControlPanel::dryWetChanged(float v)
{
    // Without notification, so the slider does not push the value back to its parameter.
    dryWetSlider->setValue(v, juce::dontSendNotification);
}

void BCControlPanel::byPassActiveChanged(bool on)
{
    byPassComponent->switchButton->setToggleState(on, juce::dontSendNotification);
    updateByPassCaption();
}

void BCControlPanel::acrossStateChanged(bool held)
{
    // Lit while held; once released the caption shows the switch again.
    if (held)
        byPassCaption->setColour(juce::Label::textColourId, BCColours::whiteText);
    else
        updateByPassCaption();
}

void BCControlPanel::smoothChanged(float v)
{
    smoothSlider->setValue(v, juce::dontSendNotification);
}

void BCControlPanel::loopLengthChanged(BCLoopLength l)
{
    // Same offset as in the constructor: an enum value of 3 selects id 4.
    loopLengthCombo->setSelectedId((int)l + 1, juce::dontSendNotification);
}

void BCControlPanel::gridQuantizationChanged(BCGridQuantization q)
{
    gridCombo->setSelectedId((int)q + 1, juce::dontSendNotification);
}

void BCControlPanel::gridQuantizationActiveChanged(bool on)
{
    snapToGridButton->setToggleState(on, juce::dontSendNotification);
}

void BCControlPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The dice is a square 55% of the height, centred across the panel. At a height of 200 it is
    // 110 wide, about 14 from the top.
    const int s = percentOf(h, 55.0f);
    diceButton->setBounds((w - s) / 2, percentOf(h, 7.1f), s, s);

    complexityComponent->setBoundsRelative(0.298f, 0.255f, 0.127f, 0.181f);
    editorToolsButtons->setBoundsRelative(0.575f, 0.255f, 0.127f, 0.181f);

    infinityComponent->setBoundsRelative(0.822f, 0.152f, 0.156f, 0.155f);
    // setBoundsRelative has just laid out the widget's own children, so these markers read its
    // buttons' current bounds. Placing a marker before its widget would copy stale bounds.
    cover(*infinityToggleTarget, *infinityComponent->infinityButton, *this);
    cover(*infinityCounterTarget, *infinityComponent->stepsSlider, *this);

    // Caption fonts scale with the panel's height.
    byPassCaption->setFont(BCLayout::interfaceFont(percentOf((float)h, 3.8f)));
    byPassCaption->setBoundsRelative(0.803f, 0.367f, 0.171f, 0.185f);
    byPassComponent->setBoundsRelative(0.849f, 0.386f, 0.102f, 0.155f);
    cover(*byPassTarget, *byPassComponent->switchButton, *this);
    cover(*acrossTarget, *byPassComponent->acrossButton, *this);

    speedCaption->setFont(BCLayout::interfaceFont(percentOf((float)h, 4.2f)));
    speedCaption->setBoundsRelative(0.085f, 0.151f, 0.185f, 0.155f);
    loopLengthCombo->setBoundsRelative(0.049f, 0.152f, 0.102f, 0.155f);
    gridCombo->setBoundsRelative(0.049f, 0.386f, 0.102f, 0.155f);

    dryWetSlider->setBoundsRelative(0.756f, 0.718f, 0.197f, 0.186f);
    smoothSlider->setBoundsRelative(0.05f, 0.718f, 0.197f, 0.186f);

    snapToGridButton->setBoundsRelative(0.267f, 0.761f, 0.1f, 0.144f);
    shapeButtons->setBoundsRelative(0.498f, 0.761f, 0.121f, 0.144f);
    // Markers for the first, second and third shape buttons, in that order.
    cover(*sineTarget, *shapeButtons->buttons[0], *this);
    cover(*rectangleTarget, *shapeButtons->buttons[1], *this);
    cover(*sawtoothTarget, *shapeButtons->buttons[2], *this);

    resetButton->setBoundsRelative(0.63f, 0.761f, 0.103f, 0.144f);
    lockAndResetButtons->setBoundsRelative(0.383f, 0.761f, 0.1f, 0.144f);
    cover(*lockTarget, *lockAndResetButtons->lockButton, *this);
    cover(*lockResetTarget, *lockAndResetButtons->resetButton, *this);
}

void BCControlPanel::paint(juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    // Icons are 6.8% of the height square. At a height of 200 that is 13.6, with t at 2.4. The
    // smoothing icon grows by t on every side to 18.4 and moves up by t.
    const float s = BCLayout::percentOf(h, 6.8f);
    const float t = BCLayout::percentOf(h, 1.2f);

    drawIcon(g, "Wet", {0.968f * w, 0.80f * h, s, s});
    drawIcon(g, "smoothIcon", {0.019f * w, 0.80f * h - t, s + 2.0f * t, s + 2.0f * t});
    drawIcon(g, "scissorOn", {0.162f * w, 0.424f * h, s, s});
}
