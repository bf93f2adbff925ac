#pragma once

#include "core/BCParameterTree.h"

// The host parameters, as the settings table describes them, in the order the host lists them.
class BCParameterLayout
{
public:
    static BCParameterTree::Parameters create();
};
