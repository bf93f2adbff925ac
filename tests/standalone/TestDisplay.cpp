/*
 * Opens an X connection and answers the test's questions about a program's window. Ignoring errors
 * keeps a window that vanishes mid-query from ending the test. waitForWindow polls the root's
 * children for one with the given UTF-8 title and _NET_WM_PID that is also viewable. boundsOf,
 * capture, requestClose and nudge then act on the window it returns. The connection is held as
 * void* and cast back by x() for each Xlib call. The constructor interns the atoms JUCE looks up,
 * so they must exist before the program starts.
 */
#include "TestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* x(void* d)
{
    return static_cast<Display*>(d);
}

// Windows that go while they are looked at must not end the test process.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib carry on; calls on a vanished window then fail through their own
    // return values, for example XGetWindowAttributes returning 0.
    return 0;
}
} // namespace

TestDisplay::TestDisplay()
{
    // The handler is process-wide and is set before opening, so it covers this connection from the
    // start.
    XSetErrorHandler(&ignoreErrors);
    // A null name uses the DISPLAY environment variable; on failure display stays null and isOpen
    // reports false.
    display = XOpenDisplay(nullptr);

    // A window manager creates these atoms. The virtual display has none, and JUCE only
    // looks them up: without them a program cannot be asked to close its window.
    if (display != nullptr)
        for (auto* name : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE",
                           "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                           "_NET_WM_STATE_FULLSCREEN", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS"})
            XInternAtom(x(display), name, False);
}

TestDisplay::~TestDisplay()
{
    if (display != nullptr)
        XCloseDisplay(x(display));
}

bool TestDisplay::isShown(WindowId window)
{
    XWindowAttributes attributes;
    // IsViewable means the window and all its ancestors are mapped, which a merely mapped window
    // inside an unmapped parent would not satisfy.
    return XGetWindowAttributes(x(display), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

int TestDisplay::processOf(WindowId window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    int pid = -1;

    // Reads one 32-bit CARDINAL; Xlib hands format-32 data back as longs, hence the unsigned long
    // read.
    if (XGetWindowProperty(x(display), window, XInternAtom(x(display), "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        pid = (int)*reinterpret_cast<unsigned long*>(data);

    // Freed whenever Xlib returned data, even if the checks above rejected it.
    if (data != nullptr)
        XFree(data);
    return pid;
}

TestDisplay::WindowId TestDisplay::waitForWindow(const juce::String& title, int processId,
                                                 int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;
    while (display != nullptr)
    {
        ::Window root, parent, *children = nullptr;
        unsigned int count = 0;
        WindowId found = 0;

        // Only direct children of the root are searched, which are the top-level windows while no
        // window manager reparents them.
        if (XQueryTree(x(display), DefaultRootWindow(x(display)), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                // JUCE names its windows in UTF-8, which XFetchName does not return.
                XTextProperty name = {};
                if (XGetWMName(x(display), children[i], &name) != 0 && name.value != nullptr)
                {
                    // For 8-bit text nitems is the byte count, so the title is decoded from
                    // exactly that many bytes.
                    const auto text = juce::String::fromUTF8((const char*)name.value, (int)name.nitems);
                    // The pid check keeps a test from taking a same-titled window of another test
                    // sharing the display.
                    if (text == title && processOf(children[i]) == processId && isShown(children[i]))
                        found = children[i];
                    XFree(name.value);
                }
            }
            if (children != nullptr)
                XFree(children);
        }

        if (found != 0)
            return found;
        if (juce::Time::getMillisecondCounter() >= end)
            return 0;
        juce::Thread::sleep(50);
    }
    return 0;
}

juce::Rectangle<int> TestDisplay::boundsOf(WindowId window)
{
    XWindowAttributes attributes;
    ::Window child;
    int left = 0, top = 0;
    // The attributes give the size only; translating the window's (0,0) to the root gives its
    // position on the screen.
    if (XGetWindowAttributes(x(display), window, &attributes) == 0 ||
        !XTranslateCoordinates(x(display), window, DefaultRootWindow(x(display)), 0, 0, &left, &top, &child))
        return {};
    return {left, top, attributes.width, attributes.height};
}

juce::Rectangle<int> TestDisplay::screenBounds()
{
    return {DisplayWidth(x(display), DefaultScreen(x(display))),
            DisplayHeight(x(display), DefaultScreen(x(display)))};
}

juce::Image TestDisplay::capture(WindowId window)
{
    const auto bounds = boundsOf(window);
    // An empty rectangle means the window is gone or has no area, and XGetImage would fail on it.
    if (bounds.isEmpty())
        return {};

    auto* image = XGetImage(x(display), window, 0, 0, (unsigned)bounds.getWidth(),
                            (unsigned)bounds.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    juce::Image result(juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
    for (int py = 0; py < bounds.getHeight(); ++py)
        for (int px = 0; px < bounds.getWidth(); ++px)
            result.setPixelAt(px, py, juce::Colour((juce::uint32)(0xff000000 | XGetPixel(image, px, py))));

    XDestroyImage(image);
    return result;
}

void TestDisplay::requestClose(WindowId window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x(display), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(x(display), "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With NoEventMask the event goes to the client that created the window, which is how a window
    // manager's close request reaches the program.
    XSendEvent(x(display), window, False, NoEventMask, &event);
    // Sends the request at once without waiting for a reply.
    XFlush(x(display));
}

void TestDisplay::nudge(WindowId window)
{
    // The last argument True makes the server send an Expose event for this 1×1 area, which gives
    // the program's event loop something to read.
    XClearArea(x(display), window, 0, 0, 1, 1, True);
    XFlush(x(display));
}
