/*
 * Builds the user data folder path inside the platform's application data directory.
 */
#include "core/BCStorage.h"

juce::File BCStorage::storage()
{
    const auto appData = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#if JUCE_MAC
    return appData.getChildFile("Application Support/Brindlecove").getChildFile("Sorvani");
#else
    return appData.getChildFile("Brindlecove").getChildFile("Sorvani");
#endif
}
