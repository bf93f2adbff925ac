/*
 * Builds the MIDI-learn overlay: one translucent box per learnable command, each kept exactly over
 * the control that BCLearnTargets returns for it, plus an info line and a button that clears every
 * mapping. Clicking a box arms learning for its command through BCMidiLearn, and the model's
 * listener callbacks then update that box's controller number and the info text. All boxes share
 * one radio group, so refresh() can mark the command under learn just by turning its box on. The
 * panel reads the model through snapshot() when built and again in prepareToShow(), and it
 * subscribes to the listener list only after every box exists.
 */
#include "overlays/BCMidiMappingPanel.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"
#include "widgets/BCLearnTargets.h"

using BCLayout::percentOf;

// ---- box ----------------------------------------------------------------------------------------

BCMidiMappingBox::BCMidiMappingBox(juce::Component* targetToCover)
    : juce::Button({})
    , removeButton(
          std::make_unique<juce::DrawableButton>("midiBoxRemoveButton", juce::DrawableButton::ImageFitted))
    , ccLabel(std::make_unique<juce::Label>())
    , target(targetToCover)
{
    // Mouse-transparent, so a click on the number still reaches the box, which is the toggle that
    // picks the command.
    ccLabel->setInterceptsMouseClicks(false, false);
    ccLabel->setJustificationType(juce::Justification::centredBottom);
    ccLabel->setColour(juce::Label::textColourId, BCColours::whiteText);
    addAndMakeVisible(*ccLabel);

    // There is no hover image, and the button is added hidden: showMapping alone decides whether
    // it is visible.
    removeButton->setImages(BCImages::get("close"), nullptr, BCImages::get("closeDown"));
    addChildComponent(*removeButton);

    // A box without a target also gets no tooltip, and the panel's resized() gives it empty
    // bounds.
    if (target != nullptr)
        setTooltip(target->getComponentID());

    // A click turns this box on and the panel's other boxes off, and learnCommand then reads the
    // new toggle state.
    setClickingTogglesState(true);
    setRadioGroupId(radioGroup);
    // Starts empty; the panel sets the stored controller right after constructing the box.
    showMapping(BCGlobal::noMapping);
}

void BCMidiMappingBox::showMapping(int controller)
{
    // Only 255 means none: controller 0 is a controller like any other.
    mapped = controller >= 0 && controller <= BCMidiLearn::maxController;
    // Any value outside 0..maxController, negatives included, is stored as noMapping, so cc never
    // holds an out-of-range controller.
    cc = mapped ? (juce::uint8)controller : BCGlobal::noMapping;

    // The label text changes only for a real mapping; when unmapped, the old text stays but is
    // hidden.
    if (mapped)
        ccLabel->setText(juce::String(controller), juce::dontSendNotification);
    ccLabel->setVisible(mapped);
    removeButton->setVisible(mapped);
    repaint();
}

void BCMidiMappingBox::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The label covers the whole box, and its font follows the box height.
    ccLabel->setBounds(getLocalBounds());
    ccLabel->setFont(BCLayout::interfaceFont(percentOf((float)h, 35.0f)));

    // A small square in the top right corner, inside boxes too small for it.
    const int s = (int)removeButtonSize;
    const int sw = juce::jmin(w, s);
    const int sh = juce::jmin(h, s);
    const int m = (int)((float)s * 0.1f);
    // Worked example: a 40 by 30 box with the default size 15 gives sw 15, sh 15 and m 1, so the
    // button sits at (26, 1) and is 13 by 13, one pixel in from the top and right edges. In a 10
    // pixel wide box, sw drops to 10 and the button is 8 wide at x 1. jmax keeps the sizes from
    // going negative.
    removeButton->setBounds(w + m - sw, m, juce::jmax(0, sw - 2 * m), juce::jmax(0, sh - 2 * m));
}

void BCMidiMappingBox::paintButton(juce::Graphics& g, bool, bool)
{
    const auto* overlay = getParentComponent();
    // The corner follows the overlay's height rather than the box's, so boxes of every size get
    // the same rounding; with no parent yet, it is computed from 0.
    const float corner = percentOf(overlay != nullptr ? (float)overlay->getHeight() : 0.0f, 0.34f);
    const auto area = getLocalBounds().toFloat();

    // A learned command's box is drawn twice as dense.
    g.setColour(BCColours::whiteText.withAlpha((juce::uint8)0x33));
    g.fillRoundedRectangle(area, corner);
    if (mapped)
        g.fillRoundedRectangle(area, corner);
}

// ---- overlay ------------------------------------------------------------------------------------

BCMidiMappingPanel::BCMidiMappingPanel(BCManager& owner, const BCLearnTargets& learnTargets)
    : manager(owner)
    , learn(owner.midiLearn)
    , infoLabel(std::make_unique<juce::Label>())
    , clearButton(std::make_unique<juce::TextButton>("CLEAR MAPPINGS"))
{
    infoLabel->setInterceptsMouseClicks(false, false);
    infoLabel->setColour(juce::Label::textColourId, BCColours::whiteText);
    infoLabel->setJustificationType(juce::Justification::centredBottom);
    addAndMakeVisible(*infoLabel);

    clearButton->setLookAndFeel(&look);
    clearButton->onClick = [this] { learn.removeAllMappings(); };
    addAndMakeVisible(*clearButton);

    // One snapshot serves all boxes, so they start from a single consistent view of the model.
    const auto now = learn.snapshot();
    for (int command = 0; command < BCGlobal::numMidiCommands; ++command)
    {
        auto& box = boxes[(size_t)command];
        // find() may return null for a command that has no control; the box then has no tooltip
        // and gets empty bounds.
        box = std::make_unique<BCMidiMappingBox>(learnTargets.find(command));
        // The command index is captured by value, so each lambda keeps its own command.
        box->onClick = [this, command] { learnCommand(command); };
        box->removeButton->onClick = [this, command] { learn.removeMapping((unsigned char)command); };
        box->showMapping(now.mappings[(size_t)command]);
        addAndMakeVisible(*box);
    }

    showInfo(pickAControl);
    // The font set by showInfo above comes from a height of 0 at this point; refresh() and
    // resized() set it again once the panel has a size.
    learnConnection = learn.listeners.connect(this);
}

BCMidiMappingPanel::~BCMidiMappingPanel()
{
    // Clears the button's pointer to the panel-owned look before the members are torn down.
    clearButton->setLookAndFeel(nullptr);
}

void BCMidiMappingPanel::prepareToShow()
{
    refresh();
}

void BCMidiMappingPanel::refresh()
{
    const auto now = learn.snapshot();
    for (int command = 0; command < BCGlobal::numMidiCommands; ++command)
    {
        auto& box = *boxes[(size_t)command];
        box.showMapping(now.mappings[(size_t)command]);
        // setToggleState does not call onClick, so this cannot re-arm learning; turning one box on
        // also turns the rest of its radio group off.
        box.setToggleState(command == now.mappingComponent, juce::dontSendNotification);
    }

    // A mappingComponent at or above numMidiCommands means that no command is armed.
    showInfo(now.mappingComponent < BCGlobal::numMidiCommands ? moveAController : pickAControl);
    // Re-places the boxes, since their targets may have moved or been resized while the overlay
    // was hidden.
    resized();
}

void BCMidiMappingPanel::learnCommand(int command)
{
    // Also told when another box's click turns this one off.
    if (!boxes[(size_t)command]->getToggleState())
        return;

    learn.armLearning((unsigned char)command);
    showInfo(moveAController);
}

void BCMidiMappingPanel::showInfo(MidiLearnAssignedState state)
{
    // The font follows the panel's current height, which is 0 before the panel is sized; resized()
    // sets it again.
    infoLabel->setFont(BCLayout::interfaceFont(percentOf((float)getHeight(), 3.0f)));
    infoLabel->setText(state == moveAController ? moveAControllerText : pickAControlText,
                       juce::dontSendNotification);
    repaint();
}

void BCMidiMappingPanel::midiLearnActiveChanged(bool)
{
    // Learning switching on or off can change which command is armed, so every box and the info
    // line are re-read.
    refresh();
}

void BCMidiMappingPanel::mappedComponentChanged(unsigned char cc, unsigned char command)
{
    // Command numbers outside the box array are ignored rather than used as an index.
    if (command >= BCGlobal::numMidiCommands)
        return;

    // Only this box changes, and the info line goes back to asking for a controller move.
    boxes[command]->showMapping(cc);
    showInfo(moveAController);
}

void BCMidiMappingPanel::removeMappingChanged(unsigned char command)
{
    if (command >= BCGlobal::numMidiCommands)
        return;

    // The forgotten command's box goes empty, and the user is asked to pick a control again.
    boxes[command]->showMapping(BCGlobal::noMapping);
    showInfo(pickAControl);
}

void BCMidiMappingPanel::paint(juce::Graphics& g)
{
    // Half-transparent black dims the window while the boxes mark the learnable controls.
    g.fillAll(juce::Colours::black.withAlpha((juce::uint8)0x80));
}

void BCMidiMappingPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const int infoHeight = percentOf(h, 10.0f);
    // The info line is centred vertically, and the clear button sits lower down at a fixed share
    // of the height.
    infoLabel->setBounds(0, (h - infoHeight) / 2, w, infoHeight);
    infoLabel->setFont(BCLayout::interfaceFont(percentOf((float)h, 3.0f)));

    const int buttonWidth = percentOf(w, 15.0f);
    clearButton->setBounds((w - buttonWidth) / 2, percentOf(h, 65.0f), buttonWidth, percentOf(h, 5.0f));

    // Each box exactly over its control, wherever that lies in the window.
    for (auto& box : boxes)
        box->setBounds(box->target != nullptr
                           ? getLocalArea(box->target.getComponent(), box->target->getLocalBounds())
                           : juce::Rectangle<int>());
}
