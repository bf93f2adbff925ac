#pragma once

#include <juce_data_structures/juce_data_structures.h>

// How a preset's name is stored and shown.
class BCPresetName
{
public:
    // The element name a preset is stored under: letters A-Z and a-z, digits, '_', '-' and '.'
    // pass, anything else becomes '_', and a name that does not start with a letter or '_' gets
    // a leading '_'. Kept to ASCII because JUCE's reader accepts other letters only under some
    // locales, and one host's locale must not make the file unreadable in another.
    static juce::String makeTag(const juce::String& name);

    // The name a preset row shows: the name it was renamed to, else its element name.
    static juce::String displayName(const juce::ValueTree& preset);
};
