#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// Gives every test a fresh, empty home and config folder, so that no test reads or writes the
// user's presets or settings, nor sees what another test wrote.
class FreshHomePerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        // ctest runs tests in parallel processes: a name only one process can pick.
        home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("sorvani-test-home-" + juce::Uuid().toString());
        home.createDirectory();
        home.getChildFile(".config").createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    }

    void OnTestEnd(const testing::TestInfo&) override { home.deleteRecursively(); }

private:
    juce::File home;
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testhelpers::prepareVirtualDisplay();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerTest);
    return RUN_ALL_TESTS();
}
