#include "EditorTestHelpers.h"

#include <X11/Xlib.h>

// Xlib's names of the key events clash with JUCE's KeyPress class.
constexpr int xKeyPressEvent = KeyPress;
constexpr int xKeyReleaseEvent = KeyRelease;
#undef KeyPress
#undef KeyRelease

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>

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
            sync = reinterpret_cast<decltype(sync)>(dlsym(lib, "XSync"));
            displayKeycodes = reinterpret_cast<decltype(displayKeycodes)>(dlsym(lib, "XDisplayKeycodes"));
            getKeyboardMapping =
                reinterpret_cast<decltype(getKeyboardMapping)>(dlsym(lib, "XGetKeyboardMapping"));
            changeKeyboardMapping =
                reinterpret_cast<decltype(changeKeyboardMapping)>(dlsym(lib, "XChangeKeyboardMapping"));
            free = reinterpret_cast<decltype(free)>(dlsym(lib, "XFree"));
        }
        if (openDisplay != nullptr && keysymToKeycode != nullptr && sendEvent != nullptr && flush != nullptr)
            display = openDisplay(nullptr);
    }

    bool canMapKeys() const
    {
        return display != nullptr && sync != nullptr && displayKeycodes != nullptr &&
               getKeyboardMapping != nullptr && changeKeyboardMapping != nullptr && free != nullptr;
    }

    Display* (*openDisplay)(const char*) = nullptr;
    KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*displayKeycodes)(Display*, int*, int*) = nullptr;
    KeySym* (*getKeyboardMapping)(Display*, KeyCode, int, int*) = nullptr;
    int (*changeKeyboardMapping)(Display*, int, int, KeySym*, int) = nullptr;
    int (*free)(void*) = nullptr;
    Display* display = nullptr;
};

Xlib& xlib()
{
    static Xlib instance;
    return instance;
}

// The highest key code the keyboard maps to nothing; 0 when there is none.
KeyCode spareKeycode()
{
    auto& x = xlib();
    if (!x.canMapKeys())
        return 0;
    int first = 0, last = 0;
    x.displayKeycodes(x.display, &first, &last);
    int perCode = 0;
    auto* symbols = x.getKeyboardMapping(x.display, (KeyCode)first, last - first + 1, &perCode);
    if (symbols == nullptr)
        return 0;
    KeyCode spare = 0;
    for (int code = last; code >= first && spare == 0; --code)
    {
        const auto* row = symbols + (code - first) * perCode;
        if (std::all_of(row, row + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = (KeyCode)code;
    }
    x.free(symbols);
    return spare;
}

// Maps the spare key to the symbol, or back to nothing, and waits until the server has done it. The
// server tells every client of the change before any key event that follows.
void mapSpareKey(KeyCode spare, KeySym symbol)
{
    auto& x = xlib();
    x.changeKeyboardMapping(x.display, spare, 1, &symbol, 1);
    x.sync(x.display, False);
}

void sendKey(Window window, int keySymbol, bool down, KeyCode keycode = 0)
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
    key.keycode = keycode != 0 ? keycode : x.keysymToKeycode(x.display, (KeySym)keySymbol);

    // Without an event mask the event goes to the client that made the window: JUCE.
    x.sendEvent(x.display, window, False, NoEventMask, &event);
    x.flush(x.display);
}

// Whether the descriptor is a connection to the X server's socket.
bool isXServerConnection(int fd)
{
    sockaddr_un address = {};
    socklen_t length = sizeof(address);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sun_family != AF_UNIX)
        return false;
    // An abstract socket's name starts with a zero byte, so the name is searched as bytes.
    const char name[] = "X11-unix";
    const auto* path = address.sun_path;
    const auto* end = reinterpret_cast<const char*>(&address) + length;
    return std::search(path, end, name, name + sizeof(name) - 1) != end;
}

// JUCE reads its X connection only when poll() finds the socket readable. Any reply that JUCE
// waits for on the message thread (a pointer query, a paint's completion check) also reads the
// events that came before it into Xlib's own queue, where poll() no longer sees them: an event
// sent at that moment waits there for the next one to arrive, which on an idle window is never.
// Under the sanitizers the message thread is busy most of the time, so it happens often. Giving
// the connection's callback a turn hands JUCE what is queued, as the next event would.
void deliverQueuedXEvents()
{
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (isXServerConnection(fd))
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
}

// Whether JUCE has taken in the last press or release of the key.
bool isDownForJuce(int keySymbol)
{
    if (keySymbol == Keyboard::returnKey)
        return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey);
    return juce::KeyPress::isKeyCurrentlyDown(keySymbol);
}

} // namespace

void Keyboard::tap(juce::Component& c, int keySymbol)
{
    tapKeycode(c, keySymbol, 0);
}

void Keyboard::tapWithControl(juce::Component& c, int keySymbol)
{
    auto* peer = c.getPeer();
    jassert(peer != nullptr); // put the window on the desktop first
    if (peer == nullptr)
        return;

    // JUCE takes its modifiers from the modifier keys it sees pressed and released.
    constexpr int controlKey = 0xffe3; // Control_L
    const auto window = (Window)(juce::pointer_sized_uint)peer->getNativeHandle();
    const auto untilControlIs = [](bool down)
    {
        return pumpUntil(
            [down]
            {
                deliverQueuedXEvents();
                return juce::ModifierKeys::currentModifiers.isCtrlDown() == down;
            },
            15000);
    };
    peer->isFocused();
    sendKey(window, controlKey, true);
    if (!untilControlIs(true))
        ADD_FAILURE() << "Control never reached JUCE";
    tap(c, keySymbol);
    sendKey(window, controlKey, false);
    if (!untilControlIs(false))
        ADD_FAILURE() << "release of Control never reached JUCE";
    pumpMessages(5);
}

void Keyboard::typeText(juce::Component& c, const juce::String& text)
{
    // X turns a key into text in the character set of the locale JUCE reads from the environment
    // at each key, as a desktop session's UTF-8 locale has it.
    const juce::String locale(getenv("LC_ALL"));
    setenv("LC_ALL", "C.UTF-8", 1);

    KeyCode spare = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto character = p.getAndAdvance();
        // The keys that type their own symbol without a shift.
        if ((character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
            character == ' ')
        {
            tap(c, (int)character);
            continue;
        }

        if (spare == 0 && (spare = spareKeycode()) == 0)
        {
            ADD_FAILURE() << "no spare key on the keyboard to type " << text;
            break;
        }
        // X's symbol for a Unicode character.
        const int keySymbol = 0x01000000 | (int)character;
        mapSpareKey(spare, (KeySym)keySymbol);
        tapKeycode(c, keySymbol, spare);
    }
    if (spare != 0)
        mapSpareKey(spare, NoSymbol);

    if (locale.isEmpty())
        unsetenv("LC_ALL");
    else
        setenv("LC_ALL", locale.toRawUTF8(), 1);
}

void Keyboard::tapKeycode(juce::Component& c, int keySymbol, int keycode)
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
    sendKey(window, keySymbol, true, (KeyCode)keycode);
    const auto untilJuceHas = [&](bool down)
    {
        return pumpUntil(
            [&]
            {
                deliverQueuedXEvents();
                return isDownForJuce(keySymbol) == down || windowGone();
            },
            15000);
    };
    if (!untilJuceHas(true))
        ADD_FAILURE() << "key " << keySymbol << " never reached JUCE";

    sendKey(window, keySymbol, false, (KeyCode)keycode);
    if (!untilJuceHas(false))
        ADD_FAILURE() << "release of key " << keySymbol << " never reached JUCE";
    pumpMessages(5);
}

void Keyboard::focusWindow(juce::Component& c)
{
    auto* peer = c.getPeer();
    jassert(peer != nullptr);
    if (peer == nullptr)
        return;

    peer->grabFocus();
    // JUCE hears of the focus from the server's focus event, which comes before the server's answer
    // to a question about the focus and so may be left in Xlib's queue by it. Popup menus close at
    // once while JUCE thinks another program has the keyboard.
    pumpUntil(
        [peer]
        {
            if (!peer->isFocused())
                return false;
            deliverQueuedXEvents();
            return juce::Process::isForegroundProcess();
        });
}

} // namespace testhelpers
