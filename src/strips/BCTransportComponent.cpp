/*
 * Builds the header's transport controls, a SYNC toggle, a tempo box and a play/stop button, and
 * ties them to the playhead model. Clicks and tempo changes call playhead setters; the playhead's
 * listener callbacks mirror state back into the widgets without notification, so no change bounces
 * back. The sync state decides whether Space is a shortcut and whether the tempo box takes input,
 * and both are set from the snapshot at construction and again on every sync change. The nested
 * look-and-feel classes reduce the tempo box to a bare number with a transparent editor and paint
 * SYNC as a pill.
 */
#include "strips/BCTransportComponent.h"

#include "core/BCManager.h"
#include "core/BCProcessor.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

using BCLayout::interfaceFont;
using BCLayout::percentOf;

// ---- tempo box ----------------------------------------------------------------------------------

double BCTransportComponent::BCTransportSlider::snapValue(double attemptedValue, DragMode dragMode)
{
    // While dragging the value rounds to whole BPM, e.g. 120.6 becomes 121; typed or set values
    // pass through, so 120.63 stays.
    return dragMode == notDragging ? attemptedValue : (double)juce::roundToInt(attemptedValue);
}

void BCTransportComponent::BCTransporSlider::DiceSliderTextBox::resized()
{
    // The editor exists only while typing; otherwise there is nothing to lay out.
    if (auto* textEditor = getCurrentTextEditor())
    {
        const int w = getWidth();
        const int h = getHeight();
        const int d = percentOf(h, 3.0f);
        // The editor reaches 3% of the height beyond the box above and below.
        textEditor->setBounds(0, -d, juce::jmax(0, w), juce::jmax(0, h + 2 * d));
    }
}

juce::TextEditor* BCTransportComponent::BCTransporSlider::DiceSliderTextBox::createEditorComponent()
{
    // Starts from the label's own editor, keeps its left indent and drops the top indent to zero.
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setJustification(juce::Justification::centred);
    textEditor->setIndents(textEditor->getLeftIndent(), 0);
    textEditor->setColour(juce::CaretComponent::caretColourId, BCColours::whiteText);
    return textEditor;
}

juce::Font BCTransportComponent::BCTransporSlider::getLabelFont(juce::Label& label)
{
    // The font follows the label height: 23% of a 40 px box is 9.2 px.
    return interfaceFont(percentOf((float)label.getHeight(), labelFontPercent));
}

juce::Label* BCTransportComponent::BCTransporSlider::createSliderTextBox(juce::Slider& slider)
{
    // The slider owns the label returned here.
    auto* box = new DiceSliderTextBox();
    box->setJustificationType(juce::Justification::centred);
    box->setKeyboardType(juce::TextInputTarget::decimalKeyboard);

    const auto none = juce::Colours::transparentBlack;
    // Idle text takes the slider's text-box colour; every background, outline and shadow is
    // transparent so only the number shows over the transport's painted pill.
    box->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    box->setColour(juce::Label::backgroundColourId, none);
    box->setColour(juce::Label::outlineColourId, none);
    box->setColour(juce::Label::outlineWhenEditingColourId, none);
    box->setColour(juce::TextEditor::backgroundColourId, none);
    box->setColour(juce::TextEditor::shadowColourId, none);
    box->setColour(juce::TextEditor::textColourId, BCColours::whiteText);
    box->setColour(juce::TextEditor::highlightedTextColourId, BCColours::whiteText);
    return box;
}

// ---- "SYNC" -------------------------------------------------------------------------------------

void BCTransportComponent::BCSequencerModeLAF::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                                    const juce::Colour&, bool, bool)
{
    const auto w = (float)button.getWidth();
    const auto h = (float)button.getHeight();

    const float mx = percentOf(w, 5.67f);
    const float my = percentOf(h, 24.11f);
    const float bh = juce::jmax(0.0f, percentOf(h, 44.6f));

    // Only the toggle state picks the colour; the passed colour and the highlight and down flags
    // are ignored.
    g.setColour(button.getToggleState() ? BCColours::backgroundTop : BCColours::activeButton);
    BCPaint::fillPill(
        g, {mx - percentOf(w, 1.61f), my + percentOf(h, 3.7f), juce::jmax(0.0f, w - 2.0f * mx), bh});
}

void BCTransportComponent::BCSequencerModeLAF::drawButtonText(juce::Graphics& g, juce::TextButton& button,
                                                              bool, bool)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    g.setFont(interfaceFont(percentOf((float)h, 16.3f)));
    g.setColour(BCColours::whiteText);
    // Offset by 2% of the width and 1.6% of the height, on one line, squeezed to at most 80% width
    // before truncating.
    g.drawFittedText(button.getButtonText(), percentOf(w, 2.0f), percentOf(h, 1.6f), w, h,
                     juce::Justification::centred, 1, 0.8f);
}

// ---- transport ----------------------------------------------------------------------------------

BCTransportComponent::BCTransportComponent(BCManager& owner) : manager(owner)
{
    auto& playhead = manager.playhead;
    const auto now = playhead.snapshot();
    const bool standalone = BCProcessor::isStandalone();

    syncButton = std::make_unique<juce::TextButton>("SYNC");
    syncButton->setClickingTogglesState(true);
    syncButton->setLookAndFeel(&sequencerModeLAF);
    // There is no host to follow in the standalone program.
    syncButton->setInterceptsMouseClicks(!standalone, true);
    syncButton->setToggleState(now.syncToHost, juce::dontSendNotification);
    addAndMakeVisible(*syncButton);
    // With clicking toggling the state, the toggle has already flipped when onClick runs, so it
    // carries the new choice.
    syncButton->onClick = [this] { manager.playhead.setSyncToHost(syncButton->getToggleState(), true); };
    // Also hidden, on top of ignoring clicks.
    if (standalone)
        syncButton->setVisible(false);

    bpmSlider = std::make_unique<BCTransportSlider>();
    bpmSlider->setSliderStyle(juce::Slider::LinearBarVertical);
    bpmSlider->setSliderSnapsToMousePosition(false);
    // Over the 10..999 range, 3000 px of drag gives about 0.33 BPM per pixel.
    bpmSlider->setMouseDragSensitivity(bpmDragPixels);
    bpmSlider->setRange(minimumBpm, maximumBpm, bpmInterval);
    // The value box passes the wheel on to the slider; the tempo must never move under a stray
    // scroll.
    bpmSlider->setScrollWheelEnabled(false);
    bpmSlider->setValue(now.bpm, juce::dontSendNotification);
    bpmSlider->setLookAndFeel(&transporSliderLAF);
    // In the standalone program the tempo is always live, even if the snapshot says synced.
    setTempoLive(!now.syncToHost || standalone);
    addAndMakeVisible(*bpmSlider);
    // Listens only after the seed value is in.
    bpmSlider->addListener(this);

    playButton = BCDrawableButton::withImages({}, "transport_play", nullptr, "transport_stop");
    // Space is bound only while the own clock drives the transport.
    updateShortcut(now.syncToHost);
    playButton->setToggleState(now.playing, juce::dontSendNotification);
    addAndMakeVisible(*playButton);
    playButton->imageMargin = 27;
    // Asks for the opposite of what the button shows; the button's state itself is set by
    // transportChanged when the playhead reports back.
    playButton->onClick = [this]
    {
        // While the host drives the transport the button only shows its state.
        if (!manager.playhead.snapshot().syncToHost)
            manager.playhead.setPlaying(!playButton->getToggleState());
    };

    // Connected last because the callbacks use all three widgets.
    playheadConnection = playhead.listeners.connect(this);
}

void BCTransportComponent::updateShortcut(bool synced)
{
    // Clearing first keeps repeated calls from stacking duplicate Space shortcuts.
    playButton->clearShortcuts();
    if (!synced)
        playButton->addShortcut(juce::KeyPress(juce::KeyPress::spaceKey));
}

void BCTransportComponent::setTempoLive(bool live)
{
    // The value box covers the whole slider and hands drags on to it; a click on it without a drag
    // opens it for typing, so it takes clicks whenever the slider does.
    bpmSlider->setInterceptsMouseClicks(live, live);

    // A tempo half typed when the host takes over is dropped.
    if (!live)
        bpmSlider->hideTextBox(true);
}

void BCTransportComponent::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // Shorter in the standalone program, where no "SYNC" sits at its right end.
    const float right = percentOf(w, BCProcessor::isStandalone() ? 71.0f : 98.6f);
    // The pill starts at 24.4% of the play button's width and ends at 71% or 98.6% of the strip,
    // e.g. about 296 px of a 300 px strip with SYNC shown.
    const float inset = percentOf((float)playButton->getWidth(), 24.4f);
    const float top = percentOf(h, 24.7f);
    const float bh = juce::jmax(0.0f, percentOf(h, 51.3f));

    g.setColour(BCColours::activeButton);
    // jmin and jmax keep the left edge at or before the right and the width non-negative when the
    // strip is narrow.
    BCPaint::fillPill(g, {juce::jmin(right, inset), top, juce::jmax(0.0f, right - inset), bh});
}

void BCTransportComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Laid out also where it is hidden.
    const int sw = juce::jmin(w, percentOf(w, 31.5f));
    // SYNC takes the right 31.5%, about 94 px of 300.
    syncButton->setBounds(w - sw, 0, sw, h);

    // The play button is square (height by height) but never reaches into the SYNC area.
    playButton->setBounds(0, 0, juce::jmin(w - sw, percentOf(h, 100.0f)), h);
    // The tempo box spans 27% to 73% of the width.
    bpmSlider->setBounds(percentOf(w, 27.0f), 0, percentOf(w, 46.0f), h);
}

void BCTransportComponent::syncToHostChanged(bool synced)
{
    // Updates the shortcut, the tempo lock and the toggle together so all three agree with the new
    // sync state.
    updateShortcut(synced);
    setTempoLive(!synced);
    syncButton->setToggleState(synced, juce::dontSendNotification);
}

void BCTransportComponent::transportChanged(bool playing)
{
    // No notification, so setting the state triggers no click handler.
    playButton->setToggleState(playing, juce::dontSendNotification);
}

void BCTransportComponent::tempoChanged(double bpm)
{
    // No notification, so sliderValueChanged does not call setBpm again.
    bpmSlider->setValue(bpm, juce::dontSendNotification);
}

void BCTransportComponent::sliderValueChanged(juce::Slider* slider)
{
    // Every value change, each drag step included, goes straight to the playhead.
    if (slider == bpmSlider.get())
        manager.playhead.setBpm(slider->getValue());
}
