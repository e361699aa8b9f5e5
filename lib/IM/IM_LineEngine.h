#ifndef IM_LineEngine_h
#define IM_LineEngine_h

#include "IM_Region.h"

#include <vector>

class IM_Img;
class IM_ImgDesc;

// What the line engines (masked one-input, three-input and compositing
// operations) share: the parts of a result window sorted by which input
// windows cover them, the filling and copying of the parts that need no
// line worker, and the lines an input hands out for one part (its rows, or
// one line of its backing colour for every row). Everything here runs on
// the thread that calls execute.
class IM_LineEngine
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

    // Writes one colour into every part of the result (each inside its
    // window). A colour of one value serves every channel; missing values
    // are 0. False (IM error 2) when the result has no pixels.
    static bool fill(IM_Img *result, const std::vector<IM_Region> &parts,
                     const std::vector<float> &color);
    // Copies the source into every part of the result (each inside both
    // windows), converting the samples when the depths differ. False with
    // IM error 8 when the channel counts differ, 2 when an image has no
    // pixels.
    static bool copy(IM_Img *result, const IM_Img *source, const std::vector<IM_Region> &parts);

    // A line of width pixels of one colour, in that depth and channel
    // count (values converted as quantisation does, NaN giving 0; missing
    // values 0). Null, with IM error 1, when it cannot be allocated.
    static void *makeBackingLine(int depth, int channels, const std::vector<float> &color,
                                 int width);
    static void freeLine(void *line);

    // The lines of one input for one part: the rows of an image (a
    // sub-image showing the part), one backing-colour line for every row,
    // or nothing (a null line, stride 0) for an absent input.
    class Source
    {
    public:
        Source() = default;
        ~Source() { clear(); }
        Source(const Source &) = delete;
        Source &operator=(const Source &) = delete;

        void setImage(const IM_Img *image, int channels);
        // False (IM error 1) when the line cannot be allocated.
        bool setBacking(const IM_ImgDesc &desc, int width);
        void clear();

        const void *getLine(int y) const;
        int getPixelStride() const { return myStride; }

    private:
        const IM_Img *myImage = nullptr;
        void *myLine = nullptr;
        int myStride = 0;
    };
};

#endif
