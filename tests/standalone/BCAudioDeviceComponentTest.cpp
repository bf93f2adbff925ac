#include "standalone/BCAudioDeviceComponent.h"
#include "EditorTestHelpers.h"
#include "JackTestServer.h"
#include "StandaloneTestHelpers.h"
#include "kit/BCColours.h"
#include "kit/BCSettingsPanelLAF.h"
#include "standalone/BCChannelList.h"
#include "standalone/BCMidiOutputBox.h"

#include <gtest/gtest.h>

#include <optional>

using testhelpers::Mouse;
using testhelpers::pumpMessages;
using testhelpers::pumpUntil;

namespace
{
// A device type of our own beside ALSA and JACK: "Good" opens at any of its rates and sizes,
// "Broken" never opens. No audio thread runs; the manager only sees what it asks.
class TestDevice : public juce::AudioIODevice
{
public:
    explicit TestDevice(const juce::String& deviceName) : AudioIODevice(deviceName, "Test devices") {}
    ~TestDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return {"Out 1", "Out 2"}; }
    juce::StringArray getInputChannelNames() override { return {"In 1", "In 2"}; }
    juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0, 96000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {128, 256, 512}; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open(const juce::BigInteger& ins, const juce::BigInteger& outs, double sampleRate,
                      int bufferSize) override
    {
        if (getName() == "Broken")
            return "The device is held by another program";
        inputs = ins;
        outputs = outs;
        rate = sampleRate;
        size = bufferSize;
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start(juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart(this);
        callback = newCallback;
    }

    void stop() override
    {
        if (auto* old = std::exchange(callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return size; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger inputs, outputs;
    double rate = 0.0;
    int size = 0;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class TestDeviceType : public juce::AudioIODeviceType
{
public:
    TestDeviceType() : AudioIODeviceType("Test devices") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool) const override { return {"Good", "Broken"}; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        return device != nullptr ? getDeviceNames(false).indexOf(device->getName()) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice(const juce::String& outputName, const juce::String&) override
    {
        return getDeviceNames(false).contains(outputName) ? new TestDevice(outputName) : nullptr;
    }
};

juce::Component* findLabelled(juce::Component& root, const juce::String& caption)
{
    for (auto* child : root.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*>(child))
            if (label->getText() == caption && label->getAttachedComponent() != nullptr)
                return label->getAttachedComponent();

        if (auto* found = findLabelled(*child, caption))
            return found;
    }
    return nullptr;
}

juce::ComboBox& boxLabelled(juce::Component& root, const juce::String& caption)
{
    auto* box = dynamic_cast<juce::ComboBox*>(findLabelled(root, caption));
    if (box == nullptr)
        throw std::runtime_error("no box labelled " + caption.toStdString());
    return *box;
}

// The item of the open popup menu that shows this text.
juce::Component* menuItem(const juce::String& text)
{
    auto* menu = juce::Component::getCurrentlyModalComponent();
    if (menu == nullptr)
        return nullptr;

    for (auto* item : menu->getChildren())
        if (auto* handler = item->getAccessibilityHandler())
            if (handler->getTitle() == text)
                return item;
    return nullptr;
}

// An open popup menu also polls where the pointer of the display is, so the pointer is put where
// the events say the mouse is.
void moveTo(juce::Component& c, juce::Point<int> local)
{
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(
        c.localPointToGlobal(local).toFloat());
    Mouse::moveTo(c, local);
}

// A press and a release of the left button over the centre of c. The modifier state is kept as
// the X11 layer keeps it for a real press: an open popup menu reads it to tell a release.
// The press may close the window it went to; the release then finds no window and goes nowhere.
void pressAndRelease(juce::Component& c)
{
    const juce::Component::SafePointer<juce::Component> target(&c);
    const auto send = [&](juce::ModifierKeys mods)
    {
        static juce::int64 time = juce::Time::currentTimeMillis();
        juce::ModifierKeys::currentModifiers = mods;
        auto* peer = target != nullptr ? target->getPeer() : nullptr;
        if (peer == nullptr)
            return;
        const auto centre = target->localPointToGlobal(target->getLocalBounds().getCentre().toFloat());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal(centre), mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time += 1000);
    };
    send(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    pumpMessages(60);

    send({});
}

// As a user picks: a click opens the box's menu, a click on the item chooses it.
bool pickOnce(juce::ComboBox& box, const juce::String& text)
{
    moveTo(box, box.getLocalBounds().getCentre());
    pressAndRelease(box);
    if (!pumpUntil([&] { return menuItem(text) != nullptr; }))
        return false;

    // The menu takes no release in its first quarter second, as after a user's quick click.
    pumpMessages(300);
    // The menu follows the mouse only once it has moved over it, as a hand does.
    juce::Component::SafePointer<juce::Component> item = menuItem(text);
    if (item == nullptr)
        return false;
    moveTo(*item, {4, 2});
    pumpMessages(60);
    if (item == nullptr)
        return false;
    moveTo(*item, item->getLocalBounds().getCentre());
    pumpMessages(100);
    if (item == nullptr)
        return false;
    pressAndRelease(*item);
    const bool closed = pumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    // The box tells of its new choice asynchronously.
    pumpMessages(100);
    return closed;
}

// On a display shared with a full parallel test run, a menu now and then closes before its item
// is clicked (about one run in two at eight jobs); a user would open it again, and so does this.
bool pick(juce::ComboBox& box, const juce::String& text)
{
    const juce::Component::SafePointer<juce::ComboBox> target(&box);
    for (int attempt = 0; attempt < 3 && target != nullptr; ++attempt)
    {
        if (pickOnce(*target, text))
            return true;
        // An alert that the choice brought up is the answer, not a menu to close.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (dynamic_cast<juce::AlertWindow*>(modal) != nullptr)
            return false;
        if (modal != nullptr)
            modal->exitModalState(0);
        pumpMessages(200);
    }
    return false;
}

// The first child of root, at any depth, of type T for which `matches` holds.
template <typename T, typename Predicate>
T* findChild(juce::Component& root, Predicate matches)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<T*>(child); found != nullptr && matches(*found))
            return found;
        if (auto* found = findChild<T>(*child, matches))
            return found;
    }
    return nullptr;
}

BCChannelList* channelListStartingWith(juce::Component& root, const juce::String& firstRow)
{
    return findChild<BCChannelList>(root,
                                    [&](BCChannelList& list) { return list.getNames()[0] == firstRow; });
}

// The middle of a row's tick box, and a point on its name.
juce::Point<int> tickOf(juce::ListBox& list, int row)
{
    const auto bounds = list.getRowPosition(row, true);
    return {bounds.getX() + list.getRowHeight() / 2, bounds.getCentreY()};
}

juce::Point<int> nameOf(juce::ListBox& list, int row)
{
    const auto bounds = list.getRowPosition(row, true);
    return {bounds.getX() + list.getRowHeight() * 3, bounds.getCentreY()};
}

juce::AlertWindow* shownAlert()
{
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
}

struct BCAudioDeviceComponentTest : testing::Test
{
    BCAudioDeviceComponentTest()
    {
        standalonetest::isolateFromAudioDevices();
        juce::OwnedArray<juce::AudioIODeviceType> types;
        manager.createAudioDeviceTypes(types);
        types.add(new TestDeviceType());
        for (auto* type : types)
        {
            type->scanForDevices();
            manager.addAudioDeviceType(std::unique_ptr<juce::AudioIODeviceType>(type));
        }
        types.clear(false);
    }

    ~BCAudioDeviceComponentTest() override
    {
        // Menus and alerts are deleted asynchronously once dismissed; none may be left for
        // JUCE's shutdown.
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
            juce::Component::getCurrentlyModalComponent()->exitModalState(0);
        pumpMessages(200);

        if (component != nullptr)
            component->setLookAndFeel(nullptr);
        component.reset();
        manager.closeAudioDevice();
    }

    // A server started by the test is found only by a new scan, as at the program's start.
    void scanForDevices()
    {
        for (auto* type : manager.getAvailableDeviceTypes())
            type->scanForDevices();
    }

    // As the settings panel shows it: its inputs 1 to 2, outputs 1 to 2, MIDI both ways.
    void show(int width = 700)
    {
        component = std::make_unique<BCAudioDeviceComponent>(manager, 1, 2, 1, 2, true, true, false, false);
        component->setLookAndFeel(&look);
        component->setBounds(20, 20, width, 600);
        component->setVisible(true);
        component->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        // A popup menu closes at once while none of the program's windows has the keyboard; a
        // user's window gets it from the window manager.
        testhelpers::Keyboard::focusWindow(*component);
        pumpMessages(100);
    }

    juce::AudioDeviceManager manager;
    BCSettingsPanelLAF look;
    std::unique_ptr<BCAudioDeviceComponent> component;
};

// The component as the settings panel shows it, over the panel's colour.
void saveOnPanelBackground(juce::Component& c, const juce::String& name)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(BCColours::backgroundBottom);
        c.paintEntireComponent(g, true);
    }
    const auto file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                          .getSiblingFile("snapshots")
                          .getChildFile(name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

juce::File logFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// The captions that show under root, at any depth: every label but the text of a combo box.
void collectCaptions(juce::Component& root, std::vector<juce::Label*>& captions)
{
    for (auto* child : root.getChildren())
    {
        if (!child->isVisible() || dynamic_cast<juce::ComboBox*>(child) != nullptr)
            continue;
        if (auto* label = dynamic_cast<juce::Label*>(child);
            label != nullptr && label->getText().isNotEmpty())
            captions.push_back(label);
        collectCaptions(*child, captions);
    }
}

// Their texts, sorted.
juce::StringArray captionTexts(juce::Component& root)
{
    std::vector<juce::Label*> captions;
    collectCaptions(root, captions);
    juce::StringArray texts;
    for (auto* label : captions)
        texts.add(label->getText());
    texts.sort(false);
    return texts;
}

// What a user reads beside the controls: every caption's whole text in the font it is drawn with,
// inside its own bounds and the component's, clear of the controls beside it, and every caption
// at one size and in one colour, that of the first caption this test measured.
struct CaptionCheck
{
    std::optional<float> commonHeight;
    std::optional<juce::Colour> commonColour;

    void expectReadable(juce::Component& root)
    {
        std::vector<juce::Label*> captions;
        collectCaptions(root, captions);

        for (auto* label : captions)
        {
            const auto text = label->getText();
            SCOPED_TRACE(text);

            auto& laf = label->getLookAndFeel();
            const auto font = laf.getLabelFont(*label);
            const auto area = laf.getLabelBorderSize(*label).subtractedFrom(label->getLocalBounds());
            EXPECT_LE(font.getStringWidthFloat(text), (float)area.getWidth()) << "whole text in its width";
            EXPECT_LE(font.getHeight(), (float)area.getHeight());

            if (!commonHeight)
                commonHeight = font.getHeight();
            EXPECT_FLOAT_EQ(font.getHeight(), *commonHeight) << "the size of the other captions";
            const auto colour = label->findColour(juce::Label::textColourId);
            if (!commonColour)
                commonColour = colour;
            EXPECT_EQ(colour.toString(), commonColour->toString()) << "the colour of the other captions";

            auto* parent = label->getParentComponent();
            EXPECT_TRUE(parent->getLocalBounds().contains(label->getBounds()));
            EXPECT_TRUE(root.getLocalBounds().contains(root.getLocalArea(parent, label->getBounds())));
            for (auto* sibling : parent->getChildren())
            {
                const bool control = dynamic_cast<juce::ComboBox*>(sibling) != nullptr ||
                                     dynamic_cast<juce::ListBox*>(sibling) != nullptr ||
                                     dynamic_cast<juce::Button*>(sibling) != nullptr;
                if (control && sibling->isVisible())
                {
                    EXPECT_FALSE(label->getBounds().intersects(sibling->getBounds()))
                        << "overlaps a control at " << sibling->getBounds().toString();
                }
            }
        }
    }
};
} // namespace

TEST_F(BCAudioDeviceComponentTest, PicksTypeDeviceRateAndSizeWithTheMouse)
{
    JackTestServer jack(logFolder().getChildFile("jackd.log"));
    ASSERT_TRUE(jack.waitUntilReady(10000));
    scanForDevices();
    manager.setCurrentAudioDeviceType("ALSA", true);
    show();

    auto& types = boxLabelled(*component, "Audio device type:");
    EXPECT_EQ(types.getText(), "ALSA");

    ASSERT_TRUE(pick(types, "JACK"));
    EXPECT_EQ(manager.getCurrentAudioDeviceType(), "JACK");
    ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(boxLabelled(*component, "Output:").getText(), "system");

    ASSERT_TRUE(pick(boxLabelled(*component, "Output:"), "<< none >>"));
    EXPECT_TRUE(manager.getAudioDeviceSetup().outputDeviceName.isEmpty());
    ASSERT_TRUE(pick(boxLabelled(*component, "Output:"), "system"));
    EXPECT_EQ(manager.getAudioDeviceSetup().outputDeviceName, "system");
    EXPECT_EQ(boxLabelled(*component, "Sample rate:").getText(), "48000 Hz");

    ASSERT_TRUE(pick(boxLabelled(*component, "Audio device type:"), "Test devices"));
    ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(manager.getCurrentAudioDevice()->getName(), "Good");

    ASSERT_TRUE(pick(boxLabelled(*component, "Sample rate:"), "96000 Hz"));
    EXPECT_EQ(manager.getCurrentAudioDevice()->getCurrentSampleRate(), 96000.0);
    EXPECT_EQ(boxLabelled(*component, "Sample rate:").getText(), "96000 Hz");

    ASSERT_TRUE(pick(boxLabelled(*component, "Audio buffer size:"), "128 samples (1.3 ms)"));
    EXPECT_EQ(manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 128);

    saveOnPanelBackground(*component, "BCAudioDeviceComponent");
}

TEST_F(BCAudioDeviceComponentTest, ADeviceThatFailsToOpenIsReportedAndTheLastGoodSetupStays)
{
    manager.setCurrentAudioDeviceType("Test devices", true);
    auto setup = manager.getAudioDeviceSetup();
    setup.sampleRate = 96000.0;
    setup.bufferSize = 128;
    ASSERT_TRUE(manager.setAudioDeviceSetup(setup, true).isEmpty());
    show();

    ASSERT_TRUE(pick(boxLabelled(*component, "Device:"), "Broken") || shownAlert() != nullptr);
    ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));

    auto* alert = shownAlert();
    EXPECT_EQ(alert->getName(), "Error when trying to open audio device!");
    EXPECT_TRUE(alert->getDescription().contains("The device is held by another program"));
    testhelpers::saveSnapshot(*alert, "BCAudioDeviceComponentError");

    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE(device, nullptr) << "back on the device that worked";
    EXPECT_EQ(device->getName(), "Good");
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(device->getCurrentSampleRate(), 96000.0);
    EXPECT_EQ(device->getCurrentBufferSizeSamples(), 128);
    pumpUntil([&] { return boxLabelled(*component, "Device:").getText() == "Good"; });
    EXPECT_EQ(boxLabelled(*component, "Device:").getText(), "Good");

    alert->exitModalState(0);
    pumpUntil([] { return shownAlert() == nullptr; });
}

TEST_F(BCAudioDeviceComponentTest, AJackServerThatStopsLeavesNoStaleDeviceAndOneThatStartsCanBePicked)
{
    auto jack = std::make_unique<JackTestServer>(logFolder().getChildFile("jackd.log"));
    ASSERT_TRUE(jack->waitUntilReady(10000));
    scanForDevices();
    manager.setCurrentAudioDeviceType("JACK", true);
    ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
    show();
    ASSERT_EQ(boxLabelled(*component, "Output:").getText(), "system");

    jack.reset();
    ASSERT_TRUE(pumpUntil([&] { return manager.getCurrentAudioDevice() == nullptr; }));
    // The boxes follow at the component's next look at the devices, a tick of its timer.
    pumpUntil(
        [&]
        {
            auto* box = dynamic_cast<juce::ComboBox*>(findLabelled(*component, "Output:"));
            return box != nullptr && box->getNumItems() == 1 && findLabelled(*component, "Sample rate:") == nullptr;
        });
    auto& output = boxLabelled(*component, "Output:");
    EXPECT_EQ(output.getSelectedId(), -1) << "shows no device";
    EXPECT_EQ(output.getNumItems(), 1) << "only the choice of none is left";
    EXPECT_EQ(findLabelled(*component, "Sample rate:"), nullptr);

    JackTestServer again(logFolder().getChildFile("jackd-again.log"));
    ASSERT_TRUE(again.waitUntilReady(10000));
    ASSERT_TRUE(pumpUntil([&] { return boxLabelled(*component, "Output:").getNumItems() > 1; }));

    ASSERT_TRUE(pick(boxLabelled(*component, "Output:"), "system"));
    ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE(manager.getCurrentAudioDevice()->isOpen());
    EXPECT_EQ(boxLabelled(*component, "Sample rate:").getText(), "48000 Hz");
}

TEST_F(BCAudioDeviceComponentTest, EveryCaptionShowsItsWholeTextAtOneSizeInEveryState)
{
    auto jack = std::make_unique<JackTestServer>(logFolder().getChildFile("jackd.log"));
    ASSERT_TRUE(jack->waitUntilReady(10000));
    scanForDevices();
    manager.setCurrentAudioDeviceType("JACK", true);
    // As wide as the settings panel shows it at the editor's default size (see its test).
    constexpr int panelWidth = 419;
    show(panelWidth);

    const auto choose = [&](const juce::String& output, const juce::String& input)
    {
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = output;
        setup.inputDeviceName = input;
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        EXPECT_TRUE(manager.setAudioDeviceSetup(setup, true).isEmpty());
    };
    const auto stopJack = [&]
    {
        jack.reset();
        ASSERT_TRUE(pumpUntil([&] { return manager.getCurrentAudioDevice() == nullptr; }));
    };

    // The captions of a state, sorted as they are compared.
    const auto captions = [](std::initializer_list<const char*> texts)
    {
        juce::StringArray all{"Audio device type:",         "Output:",     "Input:", "MIDI inputs:",
                              "(No MIDI inputs available)", "MIDI Output:"};
        for (auto* text : texts)
            all.add(text);
        all.sort(false);
        return all;
    };
    const auto outs = "Active output channels:", ins = "Active input channels:", rate = "Sample rate:",
               size = "Audio buffer size:";
    struct State
    {
        const char* name;
        std::function<void()> reach;
        juce::StringArray captions;
    };
    // Each state is reached from the one before while the component shows, as a user's choices
    // reach it, and is then shown anew, as when the settings are opened in it.
    const State states[] = {
        {"both", [&] { choose("system", "system"); }, captions({outs, ins, rate, size})},
        {"no device", [&] { choose({}, {}); }, captions({})},
        {"no input", [&] { choose("system", {}); }, captions({outs, rate, size})},
        {"no output", [&] { choose({}, "system"); }, captions({ins, rate, size})},
        {"both again", [&] { choose("system", "system"); }, captions({outs, ins, rate, size})},
        {"JACK stopped", stopJack, captions({})},
    };

    CaptionCheck check;
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.name);
        state.reach();
        const auto& expected = state.captions;
        // The rows follow at the next change message, or the next look at the devices.
        pumpUntil([&] { return captionTexts(*component) == expected; });

        for (const char* when : {"reached", "shown anew"})
        {
            SCOPED_TRACE(when);
            if (juce::String(when) == "shown anew")
            {
                component->setLookAndFeel(nullptr);
                show(panelWidth);
            }
            check.expectReadable(*component);
            EXPECT_EQ(captionTexts(*component).joinIntoString(", "), expected.joinIntoString(", "));
            saveOnPanelBackground(*component,
                                  ("BCAudioDeviceComponent " + juce::String(state.name) + " " + when)
                                      .replaceCharacter(' ', '-'));
        }
    }
}

TEST_F(BCAudioDeviceComponentTest, ChannelTicksSwitchChannelsWithinTheLeastAndTheMostAskedFor)
{
    manager.setCurrentAudioDeviceType("Test devices", true);
    // The device's inputs open, none of them on yet.
    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = setup.outputDeviceName;
    setup.useDefaultInputChannels = false;
    ASSERT_TRUE(manager.setAudioDeviceSetup(setup, true).isEmpty());
    show();

    auto* outputs = channelListStartingWith(*component, "Out 1");
    auto* inputs = channelListStartingWith(*component, "In 1");
    ASSERT_NE(outputs, nullptr);
    ASSERT_NE(inputs, nullptr);
    const auto outputChannels = [&] { return manager.getAudioDeviceSetup().outputChannels.toInteger(); };
    const auto inputChannels = [&] { return manager.getAudioDeviceSetup().inputChannels.toInteger(); };
    ASSERT_EQ(outputChannels(), 0b11);
    ASSERT_EQ(inputChannels(), 0);

    Mouse::click(*outputs, tickOf(*outputs, 0));
    EXPECT_EQ(outputChannels(), 0b10);
    Mouse::click(*outputs, tickOf(*outputs, 1));
    EXPECT_EQ(outputChannels(), 0b10) << "one output stays on";

    // A click on the name only selects; a double click switches.
    Mouse::click(*outputs, nameOf(*outputs, 0));
    EXPECT_EQ(outputChannels(), 0b10);
    Mouse::doubleClick(*outputs, nameOf(*outputs, 0));
    EXPECT_EQ(outputChannels(), 0b11);

    Mouse::click(*inputs, tickOf(*inputs, 1));
    EXPECT_EQ(inputChannels(), 0b10);
    Mouse::click(*inputs, tickOf(*inputs, 0));
    EXPECT_EQ(inputChannels(), 0b11);
    ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(manager.getCurrentAudioDevice()->getActiveInputChannels().toInteger(), 0b11)
        << "the device was opened again with them";
}

TEST_F(BCAudioDeviceComponentTest, TheMidiOutputMenuStaysOpenWhileTheComponentRefreshes)
{
    manager.setCurrentAudioDeviceType("Test devices", true);
    show();
    auto* box = findChild<BCMidiOutputBox>(*component, [](auto&) { return true; });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "<< none >>");

    moveTo(*box, box->getLocalBounds().getCentre());
    pressAndRelease(*box);
    ASSERT_TRUE(pumpUntil([] { return menuItem("<< none >>") != nullptr; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();

    // Past two of the component's refreshes.
    pumpMessages(2500);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), menu);
    EXPECT_NE(menuItem("<< none >>"), nullptr);
}
