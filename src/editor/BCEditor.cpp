#include "editor/BCEditor.h"

#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCLayout.h"
#include "overlays/BCMidiMappingPanel.h"
#include "overlays/BCMidiOutPanel.h"
#include "overlays/BCPresetsPanel.h"
#include "overlays/BCSettingsPanel.h"
#include "strips/BCControlPanel.h"
#include "strips/BCQuickPresetsPanel.h"
#include "strips/BCSequencerPanel.h"

#include <cmath>

using BCLayout::percentOf;

namespace
{
std::unique_ptr<juce::Label> makeCaption(const juce::String& text)
{
    auto caption = std::make_unique<juce::Label>();
    caption->setText(text, juce::dontSendNotification);
    caption->setJustificationType(juce::Justification::centred);
    caption->setInterceptsMouseClicks(false, false);
    return caption;
}

// Turns a caption by the angle about its centre (integer halves, like its layout).
void rotateAboutCentre(juce::Component& c, float angle)
{
    const auto b = c.getBounds();
    c.setTransform(juce::AffineTransform::rotation(angle, (float)(b.getX() + b.getWidth() / 2),
                                                   (float)(b.getY() + b.getHeight() / 2)));
}
} // namespace

BCEditor::BCEditor(BCProcessor& p)
    : juce::AudioProcessorEditor(p)
    , processor(p)
    , manager(p.manager)
    , learnTargets(p.manager.midiLearn)
    , defaultLookAndFeel(BCDefaultLAF::getShared())
{
    juce::LookAndFeel::setDefaultLookAndFeel(defaultLookAndFeel.get());

    // A session that the host restored on a thread of its own goes into the tree before the panels
    // read it, or the old tree would be shown and saved over it.
    manager.state.takeInHostState();

    background = std::make_unique<BCBackground>();
    header = std::make_unique<BCHeaderPanel>(manager);
    controlPanel = std::make_unique<BCControlPanel>(manager, learnTargets);
    sequencerPanel = std::make_unique<BCSequencerPanel>(manager, learnTargets);
    quickPresetsPanel = std::make_unique<BCQuickPresetsPanel>(manager, learnTargets);
    // Reads the learn targets that the panels above registered, so it comes after them.
    midiMappingPanel = std::make_unique<BCMidiMappingPanel>(manager, learnTargets);
    presetsPanel = std::make_unique<BCPresetsPanel>(manager);
    settingsPanel = std::make_unique<BCSettingsPanel>(manager, processor.getStandaloneDevices());
    midiOutPanel = std::make_unique<BCMidiOutPanel>(manager);
    infoPanel = std::make_unique<BCInfoPanel>();
    mask = std::make_unique<BCMaskButton>();

    addAndMakeVisible(*background);

    rangeCaption = makeCaption("RANGE");
    addAndMakeVisible(*rangeCaption);
    thresholdCaption = makeCaption("THRESHOLD");
    addAndMakeVisible(*thresholdCaption);

    using Children = std::initializer_list<juce::Component*>;
    for (auto* child : Children{header.get(), controlPanel.get(), sequencerPanel.get(),
                                quickPresetsPanel.get(), mask.get(), presetsPanel.get(), settingsPanel.get(),
                                midiOutPanel.get(), midiMappingPanel.get(), infoPanel.get()})
        addAndMakeVisible(child);

    using Layer = BCOverlay::Layer;
    overlays = {
        {BCExtraPanel::information, *infoPanel, Layer::overHeader},
        {BCExtraPanel::presets, *presetsPanel, Layer::belowHeader},
        {BCExtraPanel::settings, *settingsPanel, Layer::belowHeader},
        {BCExtraPanel::midiOut, *midiOutPanel, Layer::inPlace,
         [this](bool open) { sequencerPanel->setCurveVisible(!open); }},
        {BCExtraPanel::midiLearn, *midiMappingPanel, Layer::belowHeader},
    };

    // The information panel lies over everything, the header too.
    infoPanel->toFront(true);
    for (const auto& o : overlays)
        o.component->setVisible(false);

    mask->setVisible(false);
    mask->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::none); };
    infoPanel->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::none); };

    // A click anywhere in the window takes the keys from a text field, so that the space bar
    // reaches the transport again.
    setWantsKeyboardFocus(true);

    setResizable(false, true);
    setResizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    getConstrainer()->setFixedAspectRatio(aspectRatio);

    const auto size = sizeToRestore(manager.state.storedWindowSize());
    setSize(size.getWidth(), size.getHeight());

    // Listening starts only now, so opening the window never writes its size back.
    managerConnection = manager.listeners.connect(this);
    addComponentListener(this);

    manager.setCurrenExtraPanel(BCExtraPanel::none);
    manager.state.loadState();

    controlPanel->attachParameters(processor.parameters);
    sequencerPanel->attachParameters(processor.parameters);

    // The model follows these parameters through the processor's one sync path, so the widgets
    // carry no handler that would apply a value a second time.
    auto& parameters = processor.parameters;
    linkRangeButtonAtt = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
        parameters, BCTreeIdentifiers::linkRangeButtonAtt, *quickPresetsPanel->linkRangeButton);
}

BCEditor::~BCEditor()
{
    removeComponentListener(this);
}

BCEditor::LearnEndsWithWindow::~LearnEndsWithWindow()
{
    // MIDI learn is on exactly while its overlay is open; left on without a window, learned
    // commands would stay dead with nothing on screen to say why.
    if (manager.snapshot().currentExtraPanel == BCExtraPanel::midiLearn)
        manager.setCurrenExtraPanel(BCExtraPanel::none);
}

juce::Rectangle<int> BCEditor::sizeToRestore(const juce::ValueTree& windowsSize)
{
    const juce::Rectangle<int> fallback(defaultWidth, defaultHeight);

    if (!windowsSize.hasProperty(BCTreeIdentifiers::windowsWidth))
        return fallback;

    // Read as doubles, so that a huge or garbled value is caught before it becomes an int.
    const double storedWidth = windowsSize[BCTreeIdentifiers::windowsWidth];
    const double storedHeight = windowsSize[BCTreeIdentifiers::windowsHeight];

    if (!std::isfinite(storedWidth) || !std::isfinite(storedHeight) || storedWidth < 1.0 ||
        storedHeight < 1.0)
        return fallback;

    // Keep the width and derive the height the way the resizer's constrainer does, so a size the
    // window had comes back unchanged.
    int width = (int)juce::jlimit((double)minimumWidth, (double)maximumWidth, storedWidth);
    int height = juce::roundToInt(width / aspectRatio);

    if (height < minimumHeight || height > maximumHeight)
    {
        height = juce::jlimit(minimumHeight, maximumHeight, height);
        width = juce::roundToInt(height * aspectRatio);
    }

    return {width, height};
}

void BCEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const int y8 = percentOf(h, 8.0f);
    mask->setBounds(0, y8, w, juce::jmax(0, h - y8));
    background->setBounds(0, 0, w, h);

    const int e = percentOf(w, BCLayout::windowMarginPercent);
    const int contentWidth = juce::jmax(0, w - 2 * e);
    int rest = juce::jmax(0, h - 2 * e);

    const int headerHeight = juce::jmin(rest, percentOf(h, 8.0f));
    header->setBounds(e, e, contentWidth, headerHeight);
    rest -= headerHeight;

    const int controlHeight = juce::jmin(rest, percentOf(h, 28.0f));
    controlPanel->setBounds(e, e + headerHeight, contentWidth, controlHeight);
    const int controlBottom = e + headerHeight + controlHeight;
    rest -= controlHeight;

    // Starts a little above the control panel's bottom: the two overlap on purpose.
    const int sequencerHeight = juce::jmin(rest, percentOf(h, 52.5f));
    sequencerPanel->setBounds(e, percentOf(h, 36.2f), contentWidth, sequencerHeight);

    const int stripTop = controlBottom + sequencerHeight + percentOf(h, -1.4f);
    const int stripBottom = percentOf(h, 98.3f);
    quickPresetsPanel->setBounds(e, juce::jmin(stripTop, stripBottom), contentWidth,
                                 juce::jmax(0, stripBottom - stripTop));

    infoPanel->setBounds(0, 0, w, h);
    presetsPanel->setBounds(0, 0, w, h);
    settingsPanel->setBounds(0, 0, w, h);

    const auto sequencer = sequencerPanel->getBounds();
    const int m = percentOf(w, 4.7f);
    midiOutPanel->setBounds(sequencer.getX() + m, sequencer.getY() + percentOf(h, 3.5f),
                            juce::jmax(0, sequencer.getWidth() - 2 * m), sequencer.getHeight());

    midiMappingPanel->setBounds(0, 0, w, h);

    const auto captionFont = BCLayout::interfaceFont(percentOf((float)h, 1.2f));

    // As tall as the link toggle beside it, at every size.
    const auto& link = *quickPresetsPanel->linkRangeButton;
    const int linkHeight = getLocalArea(&link, link.getLocalBounds()).getHeight();

    rangeCaption->setFont(captionFont);
    rangeCaption->setTransform({});
    rangeCaption->setBounds(percentOf(w, 94.18f), percentOf(h, 86.5f), juce::jmax(0, percentOf(h, 5.1f)),
                            linkHeight);
    rotateAboutCentre(*rangeCaption, juce::MathConstants<float>::halfPi);

    thresholdCaption->setFont(captionFont);
    thresholdCaption->setTransform({});
    thresholdCaption->setBoundsRelative(0.007f, 0.891f, 0.062f, 0.06f);
    rotateAboutCentre(*thresholdCaption, -juce::MathConstants<float>::halfPi);
}

void BCEditor::currentExtraPanelChanged(BCExtraPanel panel)
{
    const Overlay* open = nullptr;

    for (const auto& o : overlays)
    {
        if (o.panel == panel)
        {
            open = &o;
            continue;
        }

        if (auto* button = header->overlayButton(o.panel))
            button->setToggleState(false, juce::dontSendNotification);
        if (o.whileOpen)
            o.whileOpen(false);
        o.component->setVisible(false);
    }

    // A panel number without a panel of its own (4) still gets the mask, so a click closes it.
    mask->setVisible(panel != BCExtraPanel::none &&
                     (open == nullptr || open->layer != BCOverlay::Layer::inPlace));

    if (open == nullptr)
        return;

    open->overlay->prepareToShow();
    if (open->whileOpen)
        open->whileOpen(true);

    switch (open->layer)
    {
        case BCOverlay::Layer::belowHeader:
            header->toFront(true);
            break;

        case BCOverlay::Layer::overHeader:
            header->toFront(false);
            open->component->toFront(true);
            break;

        case BCOverlay::Layer::inPlace:
            break;
    }

    open->component->setVisible(true);
}

void BCEditor::collapsedChanged()
{
    setSize(defaultWidth, defaultHeight);
}

void BCEditor::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (&component != this || !wasResized)
        return;

    manager.state.storeWindowSize(getWidth(), getHeight());

    // Every resize, by the user, the host or the collapse button, closes the open overlay.
    manager.setCurrenExtraPanel(BCExtraPanel::none);
}

juce::AudioProcessorEditor* BCProcessor::createEditor()
{
    return new BCEditor(*this);
}
