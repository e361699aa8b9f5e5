#ifndef VONK_BuiltInsCommands_h
#define VONK_BuiltInsCommands_h

// The built-in script commands the option table lists: each writes its node
// into the open project file and hands out the new node's name.

#include "vonk_plugin.h"

#define VONK_COMMAND(name)                                                                        \
    int name(PI_OpenFile *file, const char *previous, unsigned count,                              \
             const char *const *args, char **newNode)

namespace VONK_BuiltInsDetail {

VONK_COMMAND(cmdAdd);
VONK_COMMAND(cmdAtop);
VONK_COMMAND(cmdDifference);
VONK_COMMAND(cmdInside);
VONK_COMMAND(cmdMultiply);
VONK_COMMAND(cmdOutside);
VONK_COMMAND(cmdOver);
VONK_COMMAND(cmdSubtract);
VONK_COMMAND(cmdUnder);
VONK_COMMAND(cmdDissolve);
VONK_COMMAND(cmdBitdepth);
VONK_COMMAND(cmdBlur);
VONK_COMMAND(cmdBrightness);
VONK_COMMAND(cmdChannelswap);
VONK_COMMAND(cmdColorbars);
VONK_COMMAND(cmdColor);
VONK_COMMAND(cmdContrast);
VONK_COMMAND(cmdFlipflop);
VONK_COMMAND(cmdGamma);
VONK_COMMAND(cmdInvert);
VONK_COMMAND(cmdLintolog);
VONK_COMMAND(cmdLogtolin);
VONK_COMMAND(cmdMonochrome);
VONK_COMMAND(cmdRead);
VONK_COMMAND(cmdResize);
VONK_COMMAND(cmdRotate);
VONK_COMMAND(cmdScale);
VONK_COMMAND(cmdTranslate);
VONK_COMMAND(cmdUnsharpmask);
VONK_COMMAND(cmdVideosafe);
VONK_COMMAND(cmdWrite);
VONK_COMMAND(cmdPixmath);

} // namespace VONK_BuiltInsDetail

#endif
