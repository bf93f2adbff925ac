#pragma once

#include <juce_data_structures/juce_data_structures.h>

// How a preset's name is stored and shown.
//
// A preset is the element of the preset file named after it, so its name must be a valid XML
// element name. Letters and digits of any script are; but JUCE's reader takes a name character
// beyond ASCII only when the C library's current locale calls it a letter or a digit, and in the
// "C" locale, which a host may well leave its process in, none is. Such a name would make the whole
// file unreadable there, for this build and for older ones. So a name beyond ASCII is stored under
// an ASCII element name that stands for it, and the name itself rides along as the preset's
// "newName", the name a preset shows.
class BCPresetName
{
public:
    // The name typed text is saved or renamed to: each character an XML element name cannot hold,
    // and each of space : ! . / · ~ $ % & ( ) = ? ¿ < > + -, becomes '_'; a name that could not
    // start an element (it starts with a digit, say) gets a leading '_'. Letters and digits of every
    // script stay. The result is a valid XML element name, and sanitising it again changes nothing.
    static juce::String sanitise(const juce::String& text);

    // Whether a sanitised name says anything: it holds a letter or a digit.
    static bool isUsable(const juce::String& name);

    // The element name a preset named `name` is stored under: the sanitised name itself when it is
    // ASCII; otherwise '_' followed by it with each character beyond ASCII written as '.', its code
    // in hexadecimal and '-'. Sanitised names hold neither '.' nor '-', so no two of them share an
    // element name, and nothing but ASCII reaches the file's element names.
    static juce::String makeTag(const juce::String& name);

    // Whether a preset saved under `name` (sanitised) must carry the name as its "newName" to show
    // it: its element name differs from it.
    static bool needsShownName(const juce::String& name);

    // The name a preset row shows: the name it was renamed to, else its element name.
    static juce::String displayName(const juce::ValueTree& preset);
};
