// The PNG image-format plug-in reading a file through the host's image
// reader handles.

#define VONK_FUZZ_FORMAT "png"
#define VONK_FUZZ_SUFFIX ".png"
#include "FuzzImageReader.h"
