#ifndef IM_UtilParts_h
#define IM_UtilParts_h

#include "IM_Region.h"

#include <vector>

class IM_GetLine;
class IM_Img;

// The parts of a line engine's run (masked one-input, three-input and
// compositing operations): the result window sorted into cells by which
// input windows cover them, the parts that need no line worker (filled
// through IM_Set, copied through IM_ConvertBitDepth, both on the worker
// pool), and the fetcher an input hands its lines out through for one part.
// Everything here is called on the thread that runs the operation.
class IM_UtilParts
{
public:
    // The pixels of r covered by every window whose bit is set in inside
    // and by none of the others (inside must not be 0). Bit i stands for
    // windows[i]; an empty window covers nothing.
    static void getCell(const IM_Region &r, const std::vector<IM_Region> &windows, unsigned inside,
                        std::vector<IM_Region> &parts);
    // The pixels of r covered by none of the windows.
    static void getOutside(const IM_Region &r, const std::vector<IM_Region> &windows,
                           std::vector<IM_Region> &parts);

    // The image's sub-image showing a part inside its window. Null with IM
    // error 1 when it cannot be made, or 2 (with the name) when the image
    // has no pixels.
    static IM_Img *getSubImage(const IM_Img *image, const IM_Region &part, const char *name);

    // Fills every part of the result (each inside its window) with one
    // colour: one value per channel, 0 for channels the colour lacks.
    // Stops at the first part that fails (IM error 2 for a missing result
    // or one without pixels, 1 for a sub-image that cannot be made, or the
    // fill's own).
    static bool fill(IM_Img *result, const std::vector<IM_Region> &parts,
                     const std::vector<float> &color);
    // Copies the source into every part of the result (each inside both
    // windows), converting the samples when the depths differ; nothing
    // when the result shows the source's memory. Stops at the first part
    // that fails, with the errors of getSubImage or the conversion's (8
    // for different channel counts).
    static bool copy(IM_Img *result, IM_Img *source, const std::vector<IM_Region> &parts);

    // A new fetcher of the image for a part width pixels wide: its own
    // rows when data is set, else one line of its backing colour. Null,
    // with IM error 1, when the fetcher or its line cannot be allocated.
    static IM_GetLine *makeFetcher(const IM_Img *image, bool data, int width);
};

#endif
