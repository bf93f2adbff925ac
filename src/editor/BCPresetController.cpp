/*
 * Keeps the manager and creates the preset button.
 */
#include "BCPresetController.h"

BCPresetController::BCPresetController(BCManager& owner)
    : manager(owner)
    , presetButton(std::make_unique<PresetButton>())
{
}
