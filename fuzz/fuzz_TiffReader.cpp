// The TIFF image-format plug-in reading a file through the host's image
// reader handles.

#define VONK_FUZZ_FORMAT "tiff"
#define VONK_FUZZ_SUFFIX ".tif"
#include "FuzzImageReader.h"
