#include "BCMidiOut.h"

BCMidiOut::BCMidiOut(BCManager&) {}
