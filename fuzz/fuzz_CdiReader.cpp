// The "cdi" working-image plug-in reading a file through the host's image
// reader handles, then through the engine's image read operation.

#define VONK_FUZZ_FORMAT "cdi"
#define VONK_FUZZ_SUFFIX ".cdi"
#define VONK_FUZZ_IM_READ
#include "FuzzImageReader.h"
