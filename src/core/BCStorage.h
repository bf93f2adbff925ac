#pragma once

#include <juce_core/juce_core.h>

// Where the program keeps the user's files.
class BCStorage
{
public:
    // The user data folder: "Brindlecove"/"Sorvani" in the user's application data folder (inside
    // "Application Support" on macOS). Not created here; writing a file into it creates it.
    static juce::File storage();
};
