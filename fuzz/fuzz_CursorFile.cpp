// Cursor picture files in both forms (numeric words and X bitmaps): sizes,
// counts and hot spots come from the file and must never reach outside the
// picture.

#include "FuzzSupport.h"
#include "RE_CursorFile.h"

#include <cstdlib>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RE_CursorFile file;
    if (!file.parse(reinterpret_cast<const char *>(data), size, "fuzz.cursor"))
        return 0;
    // What a loaded picture promises its users.
    size_t rowBytes = size_t((file.myWidth + 7) / 8);
    if (file.myWidth < 1 || file.myHeight < 1 ||
        file.myBits.size() != rowBytes * size_t(file.myHeight) || file.myHotX < 0 ||
        file.myHotX >= file.myWidth || file.myHotY < 0 || file.myHotY >= file.myHeight)
        std::abort();
    unsigned sum = 0;
    for (unsigned char b : file.myBits)
        sum += b;
    (void)sum;
    return 0;
}
