/*
 * Builds the header strip and turns its button clicks into manager calls. The four overlay buttons
 * toggle on click; buttonClicked reads the new toggle state and opens that overlay or sets none.
 * Collapse asks the manager to collapse the window, and undo and redo go to the state. resized
 * puts the logo at the left and places the right-hand group right to left from what width remains.
 * overlayButton maps an overlay to the button that shows it as open.
 */
#include "strips/BCHeaderPanel.h"

#include "core/BCManager.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCHeaderPanel::BCHeaderPanel(BCManager& owner) : manager(owner)
{
    // Kept as an image, so the header is not redrawn with the rest of the editor.
    setBufferedToImage(true);

    logoButton = BCDrawableButton::withImages({}, "SorvaniLogo", "SorvaniLogo");
    logoButton->setClickingTogglesState(true);
    // The wide logo fits a square about twice the header's height, centred on its button.
    logoButton->imageMargin = -56;
    logoButton->addListener(this);
    addAndMakeVisible(*logoButton);

    transport = std::make_unique<BCTransportComponent>(manager);
    addAndMakeVisible(*transport);

    presetController = std::make_unique<BCPresetController>(manager);
    addAndMakeVisible(*presetController);

    settingsButton = BCDrawableButton::withImages({}, "settings", nullptr, "settingsdown");
    settingsButton->setClickingTogglesState(true);
    settingsButton->addListener(this);
    addAndMakeVisible(*settingsButton);

    infoButton = BCDrawableButton::withImages({}, "info", "infoActive");
    // Opens and closes the information overlay exactly as the logo does.
    infoButton->onClick = [this] { logoButton->triggerClick(); };
    // buttonClicked has no branch for this button; its click acts only through onClick.
    infoButton->addListener(this);
    addAndMakeVisible(*infoButton);

    collapseButton = BCDrawableButton::withImages({}, "collapseinactive", "collapseactive");
    collapseButton->addListener(this);
    addAndMakeVisible(*collapseButton);

    undoButton = BCDrawableButton::withImages("undoButton", "undoOff", "undoOn");
    undoButton->addListener(this);
    addAndMakeVisible(*undoButton);

    redoButton = BCDrawableButton::withImages("redoButton", "redoOff", "redoOn");
    redoButton->addListener(this);
    addAndMakeVisible(*redoButton);

    midiLearnButton = BCDrawableButton::withImages({}, "midiLearn", nullptr, "midiLearnClicked");
    midiLearnButton->setClickingTogglesState(true);
    addAndMakeVisible(*midiLearnButton);
    midiLearnButton->addListener(this);

    midiOutButton = std::make_unique<juce::TextButton>("MIDI OUT");
    midiOutButton->setClickingTogglesState(true);
    midiOutButton->setLookAndFeel(&headerButtonLAF);
    midiOutButton->addListener(this);
    addAndMakeVisible(*midiOutButton);
    midiOutButton->setComponentID(BCGlobal::midiPanelActiveID);
}

void BCHeaderPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // 15% of the width, never more than the whole width.
    const int lw = juce::jmin(w, percentOf(w, 15.0f));
    logoButton->setBounds(percentOf(w, 1.0f), 0, lw, h);

    transport->setBoundsRelative(0.203f, 0.094f, 0.138f, 0.81f);
    presetController->setBoundsRelative(0.377f, 0.278f, 0.242f, 0.42f);

    // Right-aligned, right to left; on a narrow header the group gives way from the left.
    int rest = w - lw;
    int right = w;
    // Each button takes its percent of the full width, capped by what is left after the logo and
    // the buttons already placed, and never below 0.
    const auto placeLeftward = [&](juce::Component& c, float percent)
    {
        const int b = juce::jmax(0, juce::jmin(rest, percentOf(w, percent)));
        right -= b;
        c.setBounds(right, 0, b, h);
        rest -= b;
    };
    placeLeftward(*collapseButton, 6.2f);
    placeLeftward(*infoButton, 1.16f);
    placeLeftward(*settingsButton, 6.67f);
    placeLeftward(*midiLearnButton, 1.62f);

    // MIDI OUT takes 6% of the width, capped by what is left. Its right edge sits 2.5% of the
    // width left of MIDI learn. At w 1000 its right edge is about 818, 25 left of MIDI learn at
    // about 843, and it spans about 758 to 818.
    const int b = juce::jmax(0, juce::jmin(rest, percentOf(w, 6.0f)));
    const int outRight = midiLearnButton->getX() + percentOf(w, -2.5f);
    midiOutButton->setBounds(outRight - b, 0, b, h);

    // Undo and redo are squares as tall as the header, at fixed fractions of the width; they do
    // not give way on a narrow header.
    const int s = percentOf(h, 100.0f);
    undoButton->setBounds(percentOf(w, 65.5f), 0, s, s);
    redoButton->setBounds(percentOf(w, 69.2f), 0, s, s);
}

void BCHeaderPanel::buttonClicked(juce::Button* button)
{
    // Clicking has toggled the overlay buttons already: their state is the one just chosen.
    const auto toggle = [button](BCExtraPanel panel)
    { return button->getToggleState() ? panel : BCExtraPanel::none; };

    if (button == logoButton.get())
        manager.setCurrenExtraPanel(toggle(BCExtraPanel::information));
    else if (button == settingsButton.get())
        manager.setCurrenExtraPanel(toggle(BCExtraPanel::settings));
    else if (button == midiLearnButton.get())
        manager.setCurrenExtraPanel(toggle(BCExtraPanel::midiLearn));
    else if (button == midiOutButton.get())
        manager.setCurrenExtraPanel(toggle(BCExtraPanel::midiOut));
    else if (button == collapseButton.get())
        manager.setCollapseWindow();
    else if (button == undoButton.get())
        undo();
    else if (button == redoButton.get())
        redo();
}

juce::Button* BCHeaderPanel::overlayButton(BCExtraPanel panel) const
{
    switch (panel)
    {
        case BCExtraPanel::information:
            return logoButton.get();
        case BCExtraPanel::presets:
            // The preset button belongs to the preset controller, and buttonClicked here does not
            // handle it.
            return presetController->presetButton.get();
        case BCExtraPanel::settings:
            return settingsButton.get();
        case BCExtraPanel::midiOut:
            return midiOutButton.get();
        case BCExtraPanel::midiLearn:
            return midiLearnButton.get();
        default:
            return nullptr;
    }
}

void BCHeaderPanel::undo()
{
    // The manager's state does the undo.
    manager.state.undo();
}

void BCHeaderPanel::redo()
{
    manager.state.redo();
}
