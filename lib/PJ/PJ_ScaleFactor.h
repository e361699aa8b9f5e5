#ifndef PJ_ScaleFactor_h
#define PJ_ScaleFactor_h

#include "UT_CharString.h"

// One scale factor of the project settings: its value and the name of the
// preference item that holds it.
struct PJ_ScaleFactor
{
    float value = 0.0f;
    UT_CharString name;
};

#endif
