/*
 * Holds the quick-preset row: BCBottomPresetSelector, a row of numbered slot buttons that is also
 * their look-and-feel, and BCQuickPresetsPanel, which places that row beside a link-range toggle.
 * Each slot forwards its click to the state's clickQuickSlot. The buttons' text and lit state
 * change only when quickPresetChanged reports back. The panel registers learn targets for the
 * toggle and for every slot. It connects to the manager, the curve and the state before calling
 * the state's button update, so whatever that update announces reaches the panel.
 */
#include "strips/BCQuickPresetsPanel.h"

#include "kit/BCColours.h"
#include "kit/BCImages.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"
#include "widgets/BCLearnTargets.h"

using BCLayout::percentOf;

BCBottomPresetSelector::BCBottomPresetSelector()
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        // Slots are numbered from 1; the panel replaces these labels with emptyText until a slot
        // is assigned.
        button.setButtonText(juce::String((int)i + 1));
        // The selector draws its own buttons; the destructor detaches this look-and-feel before
        // the selector is destroyed.
        button.setLookAndFeel(this);
        addAndMakeVisible(button);
    }
}

BCBottomPresetSelector::~BCBottomPresetSelector()
{
    for (auto& button : buttons)
        button.setLookAndFeel(nullptr);
}

void BCBottomPresetSelector::resized()
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;
    // Fixed-size items (flex 0) spread from edge to edge with equal gaps, each 5.45% of the width
    // wide and 85.2% of the height tall.
    for (auto& button : buttons)
        box.items.add(juce::FlexItem(button)
                          .withWidth(percentOf(w, 5.45f))
                          .withHeight(percentOf(h, 85.2f))
                          .withFlex(0.0f));
    // The row starts 15.2% of the height down.
    box.performLayout(juce::Rectangle<float>(0.0f, percentOf(h, 15.2f), w, h));
}

void BCBottomPresetSelector::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool, bool)
{
    const auto w = (float)button.getWidth();
    const auto h = (float)button.getHeight();
    const bool on = button.getToggleState();

    // A faint vertical gradient from transparent at the top to a dim inactive tint at the bottom,
    // with corners 24.7% of the height.
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, 0.0f,
                                           BCColours::sliderInactive.withAlpha((juce::uint8)0x29), 0.0f, h,
                                           false));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, percentOf(h, 24.7f));

    // Raised while it is the loaded slot.
    BCPaint::bevel(g,
                   juce::Rectangle<float>(1.0f, 0.5f, juce::jmax(0.0f, w - 2.0f), juce::jmax(0.0f, h - 2.0f)),
                   on && button.getButtonText() != emptyText, 24.7f);

    // Slot text drawn here rather than in drawButtonText, over the bevel.
    g.setColour(on ? BCColours::whiteText : BCColours::activeButton);
    g.setFont(BCLayout::interfaceFont(percentOf(h, 40.0f)));
    // The text is shifted right by 0.158% of the selector's width and kept to one line.
    g.drawFittedText(
        button.getButtonText(),
        {juce::roundToInt(percentOf((float)getWidth(), 0.158f)), 0, juce::roundToInt(w), juce::roundToInt(h)},
        juce::Justification::centred, 1);
}

// Left empty so TextButton draws no second copy of the text.
void BCBottomPresetSelector::drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool)
{
}

BCQuickPresetsPanel::BCQuickPresetsPanel(BCManager& owner, BCLearnTargets& learnTargets)
    : linkRangeButton(std::make_unique<BCDrawableButton>(juce::String(), juce::DrawableButton::ImageFitted))
    , selector(std::make_unique<BCBottomPresetSelector>())
    , manager(owner)
{
    setBufferedToImage(true);

    linkRangeButton->imageMargin = 17;
    linkRangeButton->setImages(BCImages::get("LinkRangeOff"), nullptr, nullptr, nullptr,
                               BCImages::get("LinkRangeOn"));
    linkRangeButton->setClickingTogglesState(true);
    learnTargets.add(BCGlobal::rangeValuesLinkID, *linkRangeButton);
    // Starts from the curve's setting; linkRangeChanged keeps it in step without sending a click.
    linkRangeButton->setToggleState(manager.curve.settings().linkRangeActive, juce::dontSendNotification);
    addAndMakeVisible(*linkRangeButton);

    auto& state = manager.state;
    const int current = state.snapshot().currentQuickPreset;
    for (int i = 0; i < BCGlobal::numQuickPresets; ++i)
    {
        auto& button = selector->buttons[(size_t)i];
        // Only the state's current slot starts lit, and every slot starts with empty text.
        setLit(button, i == current);
        button.setButtonText(BCBottomPresetSelector::emptyText);
        button.onClick = [this, i] { slotClicked(i); };
        // Each slot's learn id comes from the MIDI command list, offset from the first
        // quick-preset command by the slot index.
        learnTargets.add(BCGlobal::midiCommands[BCGlobal::firstQuickPresetCommand + i].id, button);
    }
    addAndMakeVisible(*selector);

    connections += manager.listeners.connect(this);
    connections += manager.curve.listeners.connect(this);
    connections += state.listeners.connect(this);
    // Called after the connections, so the buttons receive what the state sends back.
    state.updateQuickPresetsButtonsSates();
}

void BCQuickPresetsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A square toggle whose side is 47% of the height, near the right edge, with the selector
    // taking 74.3% × 67% and centred.
    const int side = juce::jmax(0, percentOf(h, 47.0f));

    // The editor sizes its "RANGE" caption after this toggle.
    linkRangeButton->setBounds(percentOf(w, 95.7f), percentOf(h, 32.1f), side, side);

    const int sw = percentOf(w, 74.3f);
    const int sh = percentOf(h, 67.0f);
    selector->setBounds((w - sw) / 2, (h - sh) / 2, sw, sh);
}

void BCQuickPresetsPanel::linkRangeChanged(bool active)
{
    linkRangeButton->setToggleState(active, juce::dontSendNotification);
}

void BCQuickPresetsPanel::slotClicked(int slot)
{
    manager.state.clickQuickSlot(slot);
}

void BCQuickPresetsPanel::setLit(juce::TextButton& button, bool lit)
{
    button.setToggleState(lit, juce::dontSendNotification);
}

// Out-of-range slots are ignored. An assigned slot gets its number and becomes the only lit one; a
// loaded slot is lit alone with its text unchanged. A removed slot goes dark and empty, and
// allReset does that to every slot.
void BCQuickPresetsPanel::quickPresetChanged(int slot, BCQuickPresetAction action)
{
    if (slot < 0 || slot >= BCGlobal::numQuickPresets)
        return;

    auto& buttons = selector->buttons;
    auto& button = buttons[(size_t)slot];

    switch (action)
    {
        case BCQuickPresetAction::assigned:
        case BCQuickPresetAction::loaded:
            if (action == BCQuickPresetAction::assigned)
                button.setButtonText(juce::String(slot + 1));
            for (auto& b : buttons)
                setLit(b, &b == &button);
            break;

        case BCQuickPresetAction::removed:
            setLit(button, false);
            button.setButtonText(BCBottomPresetSelector::emptyText);
            break;

        case BCQuickPresetAction::allReset:
            for (auto& b : buttons)
            {
                setLit(b, false);
                b.setButtonText(BCBottomPresetSelector::emptyText);
            }
            break;

        default:
            break;
    }

    // Whatever the action, all slots go dark when the state has no current quick preset.
    if (manager.state.snapshot().currentQuickPreset == BCState::noQuickPreset)
        for (auto& b : buttons)
            setLit(b, false);
}
