#include "standalone/BCLostDeviceWatch.h"

void BCLostDeviceWatch::check(juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();

    // A setup without a single channel leaves its device unopened on purpose.
    const auto setup = manager.getAudioDeviceSetup();
    const bool wantsChannels = !setup.inputChannels.isZero() || !setup.outputChannels.isZero();
    const bool lost = device != nullptr && wantsChannels && !device->isOpen();

    if (lost && seenClosed)
    {
        manager.closeAudioDevice();
        seenClosed = false;
        return;
    }

    seenClosed = lost;
}
