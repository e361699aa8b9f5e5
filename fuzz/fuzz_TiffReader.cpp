// The TIFF image-format plug-in reading a file through the host's image
// reader handles, then through the engine's image read operation.

#define VONK_FUZZ_FORMAT "tiff"
#define VONK_FUZZ_SUFFIX ".tif"
#define VONK_FUZZ_IM_READ
#include "FuzzImageReader.h"
