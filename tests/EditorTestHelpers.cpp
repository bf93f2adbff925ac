#include "EditorTestHelpers.h"

#include <X11/Xlib.h>

// Xlib's names of the key events clash with JUCE's KeyPress class.
constexpr int xKeyPressEvent = KeyPress;
constexpr int xKeyReleaseEvent = KeyRelease;
#undef KeyPress
#undef KeyRelease

#include <dlfcn.h>

namespace testhelpers
{
namespace
{
// Xlib through JUCE's own way of loading it, so the test program needs no link to it.
struct Xlib
{
    Xlib()
    {
        prepareVirtualDisplay();
        if (auto* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
        {
            openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(lib, "XOpenDisplay"));
            keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(dlsym(lib, "XKeysymToKeycode"));
            sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(lib, "XSendEvent"));
            flush = reinterpret_cast<decltype(flush)>(dlsym(lib, "XFlush"));
        }
        if (openDisplay != nullptr && keysymToKeycode != nullptr && sendEvent != nullptr && flush != nullptr)
            display = openDisplay(nullptr);
    }

    Display* (*openDisplay)(const char*) = nullptr;
    KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    Display* display = nullptr;
};

Xlib& xlib()
{
    static Xlib instance;
    return instance;
}

void sendKey(Window window, int keySymbol, bool down)
{
    auto& x = xlib();
    if (x.display == nullptr)
        return;

    // Each event its own time, so that JUCE never takes a release for key repeat.
    static Time time = 1000;
    time += 10;

    XEvent event = {};
    auto& key = event.xkey;
    key.type = down ? xKeyPressEvent : xKeyReleaseEvent;
    key.display = x.display;
    key.window = window;
    key.root = DefaultRootWindow(x.display);
    key.time = time;
    key.same_screen = True;
    key.keycode = x.keysymToKeycode(x.display, (KeySym)keySymbol);

    // Without an event mask the event goes to the client that made the window: JUCE.
    x.sendEvent(x.display, window, False, NoEventMask, &event);
    x.flush(x.display);
}

constexpr int shift = 0xffe1;

bool isShift(int keySymbol)
{
    return keySymbol == shift;
}

// Whether JUCE has taken in the last press or release of the key.
bool isDownForJuce(int keySymbol)
{
    if (isShift(keySymbol))
        return juce::ModifierKeys::currentModifiers.isShiftDown();
    if (keySymbol == Keyboard::returnKey)
        return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey);
    return juce::KeyPress::isKeyCurrentlyDown(keySymbol);
}

} // namespace

void Keyboard::tap(juce::Component& c, int keySymbol)
{
    auto* peer = c.getPeer();
    jassert(peer != nullptr); // put the window on the desktop first
    if (peer == nullptr)
        return;

    // Each event is waited for, however busy the machine, so that the next one finds it handled.
    // A key may close its window (Return in a popup menu): its events then go nowhere.
    const auto window = (Window)(juce::pointer_sized_uint)peer->getNativeHandle();
    const auto windowGone = [window]
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if ((Window)(juce::pointer_sized_uint)juce::ComponentPeer::getPeer(i)->getNativeHandle() == window)
                return false;
        return true;
    };

    // JUCE copies the real keyboard's state over its own after every crossing or focus event, which
    // would wipe out a press it had just taken in. A round trip on JUCE's own connection (asking for
    // the focus) first has the server carry out what JUCE asked of it before (a window shown, the
    // focus taken), so that the events which follow from that come ahead of this key's.
    peer->isFocused();
    sendKey(window, keySymbol, true);
    // Shift shows only until JUCE next asks the server for the modifiers, so its press can pass
    // unseen; a missed press of any other key is a fault.
    if (!pumpUntil([&] { return isDownForJuce(keySymbol) || windowGone(); }, isShift(keySymbol) ? 2000 : 15000)
        && !isShift(keySymbol))
        ADD_FAILURE() << "key " << keySymbol << " never reached JUCE";

    sendKey(window, keySymbol, false);
    if (!pumpUntil([&] { return !isDownForJuce(keySymbol) || windowGone(); }, isShift(keySymbol) ? 2000 : 15000))
    {
        // Shift is only ever tapped to wake JUCE's event queue; a release lost to another test's
        // window must not leave it down for the clicks that follow.
        if (isShift(keySymbol))
            juce::ModifierKeys::currentModifiers =
                juce::ModifierKeys::currentModifiers.withoutFlags(juce::ModifierKeys::shiftModifier);
        else
            ADD_FAILURE() << "release of key " << keySymbol << " never reached JUCE";
    }
    pumpMessages(5);
}

void Keyboard::focusWindow(juce::Component& c)
{
    auto* peer = c.getPeer();
    jassert(peer != nullptr);
    if (peer == nullptr)
        return;

    peer->grabFocus();
    pumpUntil([peer] { return peer->isFocused(); });

    // JUCE may find the news of the focus only in a queue that it reads when the next event
    // comes in; a tap of Shift is such an event and does nothing else.
    tap(c, shift);
}

} // namespace testhelpers
