#pragma once

// Shared by the editor, view and panel tests: an editor open on a processor, real mouse input
// through the window's peer, and PNG snapshots into the build folder.

#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "editor/BCEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace testhelpers
{
// A processor with its editor open, as a host opens it. The editor can be closed and opened
// again on the same processor; the processor outlives every editor.
class EditorFixture
{
public:
    EditorFixture() : processor(std::make_unique<BCProcessor>()) { open(); }
    ~EditorFixture() { close(); }

    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    BCEditor& open()
    {
        close();
        editorHolder.reset(dynamic_cast<BCEditor*>(processor->createEditorIfNeeded()));
        return *editorHolder;
    }

    // As a host closes it: the processor is told before the editor goes.
    void close()
    {
        if (editorHolder != nullptr)
            processor->editorBeingDeleted(editorHolder.get());
        editorHolder.reset();
    }

    BCEditor& editor() const { return *editorHolder; }
    bool isOpen() const { return editorHolder != nullptr; }
    BCManager& manager() const { return processor->manager; }

    // Gives the editor a real window under the virtual display, so that mouse events reach it
    // through its peer.
    juce::ComponentPeer& putOnDesktop()
    {
        auto& e = editor();
        e.setTopLeftPosition(20, 20);
        e.setVisible(true);
        e.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        pumpMessages(20);
        return *e.getPeer();
    }

    std::unique_ptr<BCProcessor> processor;

private:
    std::unique_ptr<BCEditor> editorHolder;
};

// Real mouse input: events go through the window's peer and JUCE's mouse source, so the
// component under the mouse, enter/exit, hover states and clicks are worked out as for a user.
class Mouse
{
public:
    static void moveTo(juce::Component& c, juce::Point<int> local) { send(c, local, {}); }

    static void click(juce::Component& c, juce::Point<int> local,
                      juce::ModifierKeys button = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
    {
        moveTo(c, local);
        send(c, local, button);
        // Released soon after, as a click; a longer press counts as a drag for JUCE.
        send(c, local, {}, 50);
    }

    static void rightClick(juce::Component& c, juce::Point<int> local)
    {
        click(c, local, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    }

    // A press that stays down, moves while held and is released later: a drag in separate steps.
    static void press(juce::Component& c, juce::Point<int> local)
    {
        moveTo(c, local);
        send(c, local, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }

    static void moveHeld(juce::Component& c, juce::Point<int> local)
    {
        send(c, local, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 50);
    }

    static void release(juce::Component& c, juce::Point<int> local) { send(c, local, {}, 50); }

    // Two clicks close enough in time for JUCE to report a double click after the second.
    static void doubleClick(juce::Component& c, juce::Point<int> local)
    {
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
        moveTo(c, local);
        send(c, local, left);
        send(c, local, {}, 50);
        send(c, local, left, 50);
        send(c, local, {}, 50);
    }

    static void clickCentre(juce::Component& c) { click(c, c.getLocalBounds().getCentre()); }

    // Presses at `from`, moves in steps to `to` and releases there (both in c's coordinates as
    // they were when the drag started).
    static void drag(juce::Component& c, juce::Point<int> from, juce::Point<int> to, int steps = 8)
    {
        auto* peer = peerOf(c);
        const auto start = peer->globalToLocal(c.localPointToGlobal(from.toFloat()));
        const auto end = start + (to - from).toFloat();
        const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);

        sendToPeer(*peer, start, {});
        sendToPeer(*peer, start, down);
        for (int i = 1; i <= steps; ++i)
            sendToPeer(*peer, start + (end - start) * ((float)i / (float)steps), down);
        sendToPeer(*peer, end, {});
    }

    // One notch of the wheel (positive deltaY scrolls up) with the mouse at `local`.
    static void wheel(juce::Component& c, juce::Point<int> local, float deltaY)
    {
        moveTo(c, local);
        auto* peer = peerOf(c);
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse,
                               peer->globalToLocal(c.localPointToGlobal(local.toFloat())), nextTime(),
                               details);
    }

private:
    // Far apart in time by default, so that two clicks never count as a double click.
    static juce::int64 nextTime(int millisecondsLater = 1000)
    {
        static juce::int64 time = juce::Time::currentTimeMillis();
        return time += millisecondsLater;
    }

    static juce::ComponentPeer* peerOf(juce::Component& c)
    {
        auto* peer = c.getPeer();
        jassert(peer != nullptr); // put the window on the desktop first
        return peer;
    }

    static void send(juce::Component& c, juce::Point<int> local, juce::ModifierKeys mods,
                     int millisecondsLater = 1000)
    {
        auto* peer = peerOf(c);
        sendToPeer(*peer, peer->globalToLocal(c.localPointToGlobal(local.toFloat())), mods,
                   millisecondsLater);
    }

    static void sendToPeer(juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys mods,
                           int millisecondsLater = 1000)
    {
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                              juce::MouseInputSource::defaultPressure,
                              juce::MouseInputSource::defaultOrientation, nextTime(millisecondsLater));
    }
};

// Real key strokes: X key events sent to the component's window, so that JUCE's key state,
// focus routing and button shortcuts work as they do for a user. Keys are X key symbols; a
// printable ASCII character is its own symbol.
class Keyboard
{
public:
    static constexpr int space = 0x20;
    static constexpr int returnKey = 0xff0d;
    static constexpr int backspace = 0xff08;

    // Presses and releases one key, delivering each event before it returns.
    static void tap(juce::Component& c, int keySymbol);

    // Taps the key while the Control key is held down: Control+Z, say.
    static void tapWithControl(juce::Component& c, int keySymbol);

    // Gives the component's window the keyboard, as a window manager does for the window the user
    // clicks into, and waits until JUCE has heard of it.
    static void focusWindow(juce::Component& c);

    // Taps each character of printable ASCII text in turn.
    static void type(juce::Component& c, const juce::String& text)
    {
        for (auto p = text.getCharPointer(); !p.isEmpty();)
            tap(c, (int)p.getAndAdvance());
    }

    // Taps each character of text in any script in turn. A character the keyboard has no key for
    // gets a spare key for the while, mapped to it as a keyboard layout of its script maps a key.
    static void typeText(juce::Component& c, const juce::String& text);

private:
    // Taps the key with the code, or the symbol's own key when the code is 0.
    static void tapKeycode(juce::Component& c, int keySymbol, int keycode);
};

// The popup menu a click on a combo box opened: a window of its own on the desktop.
class PopupMenus
{
public:
    static juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent(i); c != nullptr && c->getName() == "menu" && c->isShowing())
                return c;
        return nullptr;
    }

    // The item of the open menu that reads `text`, found by the name it gives assistive
    // technology; null when there is none.
    static juce::Component* findItem(const juce::String& text)
    {
        if (auto* menu = openMenu())
            for (auto* child : menu->getChildren())
                if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return child;
        return nullptr;
    }

    // Clicks the combo box, then the item that reads `text`, scrolling the menu with the wheel until
    // the item is in view. Returns whether the item was clicked.
    static bool choose(juce::ComboBox& box, const juce::String& text)
    {
        Mouse::clickCentre(box);
        if (!pumpUntil([] { return openMenu() != nullptr; }))
            return false;
        // A menu takes no release as a choice in its first quarter second.
        pumpMessages(300);

        auto* item = findItem(text);
        if (item == nullptr)
            return false;

        for (int i = 0; i < 200 && !isInView(*item); ++i)
        {
            auto* menu = openMenu();
            const bool below = item->getY() > menu->getHeight() / 2;
            if (menu == nullptr)
                return false;
            Mouse::wheel(*menu, menu->getLocalBounds().getCentre(), below ? -1.0f : 1.0f);
            pumpMessages(5);
        }
        if (!isInView(*item))
            return false;

        // Checked again before every step: a menu that lost the focus has closed itself.
        juce::Component::SafePointer<juce::Component> target(item);
        auto gone = [&target] { return target == nullptr || target->getPeer() == nullptr; };

        // The menu follows the mouse on a timer: each step is held long enough for it to see.
        const auto centre = item->getLocalBounds().getCentre();
        // It reads the button from where the X event layer leaves it, which synthetic events skip.
        auto& buttons = juce::ModifierKeys::currentModifiers;
        if (gone())
            return false;
        Mouse::moveTo(*target, centre);
        pumpMessages(120);
        if (gone())
            return false;
        buttons = buttons.withFlags(juce::ModifierKeys::leftButtonModifier);
        Mouse::press(*target, centre);
        pumpMessages(120);
        buttons = buttons.withoutMouseButtons();
        if (gone())
            return false;
        Mouse::release(*target, centre);
        const bool closed = pumpUntil([] { return openMenu() == nullptr; });
        pumpMessages(20);
        return closed;
    }

private:
    static bool isInView(juce::Component& item)
    {
        auto* menu = item.getParentComponent();
        return menu != nullptr && menu->getLocalBounds().contains(item.getBounds());
    }
};

// Whether red, green and blue (and alpha, where asked) each differ by at most the tolerance.
inline bool near(juce::Colour a, juce::Colour b, int tolerance, bool withAlpha = false)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance &&
           (!withAlpha || std::abs(a.getAlpha() - b.getAlpha()) <= tolerance);
}

// How many pixels of the area (clipped to the image) pass the test.
template <typename Test>
int countPixels(const juce::Image& image, juce::Rectangle<int> area, Test test)
{
    area = area.getIntersection(image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test(image.getPixelAt(x, y)))
                ++count;
    return count;
}

// Text in the interface's white on its purple panels: what has more green than any of the purples.
inline bool isTextInk(juce::Colour c)
{
    return c.getGreen() > 0xb0;
}

inline int countInk(const juce::Image& image, juce::Rectangle<int> area)
{
    return countPixels(image, area, isTextInk);
}

// Whether two areas of the size of the first hold text ink on the same pixels.
inline bool sameInk(const juce::Image& a, juce::Rectangle<int> areaA, const juce::Image& b,
                    juce::Point<int> originB)
{
    for (int y = 0; y < areaA.getHeight(); ++y)
        for (int x = 0; x < areaA.getWidth(); ++x)
            if (isTextInk(a.getPixelAt(areaA.getX() + x, areaA.getY() + y)) !=
                isTextInk(b.getPixelAt(originB.x + x, originB.y + y)))
                return false;
    return true;
}

// Renders the component with its children and writes it to <build>/tests/snapshots/<name>.png.
inline juce::Image saveSnapshot(juce::Component& c, const juce::String& name)
{
    const auto image = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    const auto folder = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile("snapshots");
    folder.createDirectory();

    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);
    return image;
}
// A name in each script: the interface font has letters for the Latin one only. The Korean and the
// simplified Chinese ones have letters no font of the fallback's list has.
struct ScriptName
{
    const char* script;
    const char* name;
};
inline const ScriptName scriptNames[] = {
    {"Latin", "Caf\xc3\xa9_Cr\xc3\xa8me"},
    {"Cyrillic", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
    {"Greek", "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1"},
    {"Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe9\x9f\xb3"},
    {"Korean", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
    {"Chinese", "\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\xad\xe6\x96\x87"},
};

} // namespace testhelpers
