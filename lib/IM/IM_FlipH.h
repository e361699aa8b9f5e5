#ifndef IM_FlipH_h
#define IM_FlipH_h

#include "IM_Unary.h"

// Mirrors an image left to right about an axis given by the mirror sum M:
// column x becomes column M - x, and the data window moves with the pixels
// (a window of width w at x goes to M - x - w + 1).
class IM_FlipH : public IM_Unary
{
public:
    IM_FlipH() = default;
    ~IM_FlipH() override;

    // M = 2 * centre - 1 with the axis between columns centre - 1 and
    // centre, else 2 * centre (column centre stays).
    void setCenter(int center, bool betweenPixels);
    void setMirror(int mirror) { myMirror = mirror; }
    int getMirror() const { return myMirror; }
    int mirror(int coordinate) const { return int(int64_t(myMirror) - coordinate); }
    // The window mirrored; false, window untouched, when the mirrored
    // window leaves the range of int.
    bool mirrorWindow(IM_Region &window) const;

    // The input's descriptor with its window mirrored; false without
    // exactly one descriptor or when the mirror leaves the range of int.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Replaces the list by the wanted window mirrored.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // Result pixel (x, y) from source pixel (M - x, y). A missing image is
    // IM error 2; a mirrored window the source does not hold IM error 5;
    // different depths or channel counts IM errors 6 and 8. When the result
    // is the source image itself its lines are reversed in place and its
    // window moves to its mirror; a distinct result showing the source's
    // memory is IM error 15 ("Region"). Nothing is written on failure.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool processLines(int lastLine, int firstLine) override;

private:
    int myMirror = 0;
    // The run reverses the lines of its result in place.
    bool myInPlace = false;
};

#endif
