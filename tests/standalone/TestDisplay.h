#pragma once

#include <juce_graphics/juce_graphics.h>

// The test's view of the X display that the program shows its window on. It finds the window,
// reads where it is, captures it and asks it to close as a window manager does when the user
// clicks the close button.
class TestDisplay
{
public:
    using WindowId = unsigned long;

    TestDisplay();
    ~TestDisplay();

    bool isOpen() const { return display != nullptr; }
    // The shown top-level window with this title that the program of this process id made, or 0
    // when none appears in time. Tests that run at the same time share the display.
    WindowId waitForWindow(const juce::String& title, int processId, int timeoutMilliseconds);
    bool isShown(WindowId window);
    juce::Rectangle<int> boundsOf(WindowId window);
    juce::Rectangle<int> screenBounds();
    juce::Image capture(WindowId window);
    void requestClose(WindowId window);
    // Makes the window redraw one pixel: an event that wakes the program's event loop, as the
    // user's next mouse move would.
    void nudge(WindowId window);

private:
    int processOf(WindowId window);

    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE(TestDisplay)
};
