#pragma once

#include "kit/BCPillComboLAF.h"

// The MIDI output panel's combo boxes: outlined pills with a flat popup menu.
class BCMidiOutComboLAF : public BCPillComboLAF
{
public:
    BCMidiOutComboLAF() : BCPillComboLAF(39.0f) {}
};
