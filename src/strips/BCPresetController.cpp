/*
 * Builds the header's preset bar: a pill-shaped name button holding two arrow buttons as children,
 * then Load and Save text buttons. Clicking the name toggles the preset browser through the
 * manager, while Load and Save only open it. The arrows ask the state to step to another preset.
 * The state's presetLoaded notification writes the new name into the button, and the connection is
 * made last in the constructor, once every widget it touches exists.
 */
#include "strips/BCPresetController.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

using BCLayout::interfaceFont;
using BCLayout::percentOf;

namespace
{
std::unique_ptr<BCDrawableButton> makeArrow(const char* normal, const char* down)
{
    auto arrow = BCDrawableButton::withImages({}, normal, down);
    // The image margin makes the arrow image smaller inside its button.
    arrow->imageMargin = 35;
    return arrow;
}
} // namespace

// ---- name button --------------------------------------------------------------------------------

BCPresetController::PresetButton::PresetButton()
    : juce::Button({})
    , previousButton(makeArrow("LeftArrow_OFF", "LeftArrow_ON"))
    , nextButton(makeArrow("RightArrow_OFF", "RightArrow_ON"))
{
}

void BCPresetController::PresetButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The previous arrow takes 17.4% of the width on the left and the next one 15.16% on the
    // right, each limited to the width still free; at width 1000 that is about 174 and 151 pixels.
    const int pw = juce::jmin(w, percentOf(w, 17.4f));
    previousButton->setBounds(0, 0, pw, h);

    const int nw = juce::jmin(w - pw, percentOf(w, 15.16f));
    nextButton->setBounds(w - nw, 0, nw, h);
}

void BCPresetController::PresetButton::paintButton(juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // The pill is inset 4% of the height on every side and darkens slightly while pressed.
    const float m = percentOf(h, 4.0f);
    const juce::Rectangle<float> pill(m, m, juce::jmax(0.0f, w - 2.0f * m), juce::jmax(0.0f, h - 2.0f * m));
    g.setColour(shouldDrawButtonAsDown ? BCColours::normalButton.withAlpha((juce::uint8)0xe6)
                                       : BCColours::normalButton);
    BCPaint::fillPill(g, pill);

    // Centred on the button; a name too long to pass between the arrows is cut after the last
    // character that fits there, so that it never runs under them. Letters the interface font lacks
    // come from its fallback.
    const int arrow = juce::jmax(previousButton->getWidth(), nextButton->getWidth());
    g.setColour(shouldDrawButtonAsDown ? BCColours::whiteText.withAlpha((juce::uint8)0x80)
                                       : BCColours::whiteText);
    BCFonts::fonts().fallback.drawText(g, getButtonText(), interfaceFont(percentOf(h, 33.0f)),
                                       getLocalBounds().reduced(arrow, 0).toFloat(),
                                       juce::Justification::centred, false);
}

// ---- bar ----------------------------------------------------------------------------------------

BCPresetController::BCPresetController(BCManager& owner) : manager(owner)
{
    // The bar is cached as an image and repainted only when its content changes.
    setBufferedToImage(true);

    presetButton = std::make_unique<PresetButton>();
    // The toggle state stands for the browser being open, so a second click closes it.
    presetButton->setClickingTogglesState(true);
    presetButton->addAndMakeVisible(*presetButton->previousButton);
    presetButton->addAndMakeVisible(*presetButton->nextButton);
    presetButton->onClick = [this] {
        // onClick runs after the click has flipped the toggle, so the new state picks the panel.
        manager.setCurrenExtraPanel(presetButton->getToggleState() ? BCExtraPanel::presets
                                                                   : BCExtraPanel::none);
    };
    // The arrows take clicks over the ends of the name button, so these handlers run instead of
    // the browser toggle.
    presetButton->nextButton->onClick = [this] { loadNextPreset(); };
    presetButton->previousButton->onClick = [this] { loadPreviousPreset(); };
    presetButton->setButtonText(manager.state.snapshot().currentPresetName);
    addAndMakeVisible(*presetButton);

    saveButton = std::make_unique<juce::TextButton>("Save");
    saveButton->setLookAndFeel(&textButtonLAF);
    addAndMakeVisible(*saveButton);
    // Load and Save both only open the browser; neither closes it.
    saveButton->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::presets); };

    loadButton = std::make_unique<juce::TextButton>("Load");
    loadButton->setLookAndFeel(&textButtonLAF);
    addAndMakeVisible(*loadButton);
    loadButton->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::presets); };

    // Connected after every widget exists, so presetLoaded never reaches a missing button.
    stateConnection = manager.state.listeners.connect(this);
}

void BCPresetController::paint(juce::Graphics& g)
{
    g.setColour(BCColours::activeButton);
    BCPaint::fillPill(g, getLocalBounds().toFloat());
}

void BCPresetController::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The name takes 69.1%, Load 16% and Save 14%, each capped by what is left. At width 1000 that
    // is 691, 160 and 140, leaving 9 pixels unused on the right.
    const int nw = juce::jmin(w, percentOf(w, 69.1f));
    presetButton->setBounds(0, 0, nw, h);

    const int lw = juce::jmin(w - nw, percentOf(w, 16.0f));
    loadButton->setBounds(nw, 0, lw, h);

    saveButton->setBounds(nw + lw, 0, juce::jmin(w - nw - lw, percentOf(w, 14.0f)), h);
}

void BCPresetController::presetLoaded(juce::String name, int)
{
    // Repaints only when the text changes.
    presetButton->setButtonText(name);
}

void BCPresetController::loadPreviousPreset()
{
    // The state does the stepping and loading and then announces the result through presetLoaded.
    manager.state.loadPreviousPreset();
}

void BCPresetController::loadNextPreset()
{
    manager.state.loadNextPreset();
}
