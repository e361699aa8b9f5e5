#ifndef IM_Flip_h
#define IM_Flip_h

#include "IM_UnaryLines.h"

#include <cstdint>

// What the horizontal and vertical flips share: the mirror sum M about
// which coordinate c becomes M - c, and the descriptors of a flip, whose
// data window moves with the pixels.
class IM_Flip : public IM_UnaryLines
{
public:
    IM_Flip() = default;
    ~IM_Flip() override;

    // M = 2 * centre - 1 with the axis between columns (lines) centre - 1
    // and centre, else 2 * centre (column or line centre stays).
    void setCenter(int center, bool betweenPixels);
    void setMirror(int mirror) { myMirror = mirror; }
    int getMirror() const { return myMirror; }
    int mirror(int coordinate) const { return int(int64_t(myMirror) - coordinate); }
    // The window mirrored along the flip's axis; false, window untouched,
    // when the mirrored window leaves the range of int.
    virtual bool mirrorWindow(IM_Region &window) const = 0;

    // The input's descriptor with its window mirrored; false without
    // exactly one descriptor or when the mirror leaves the range of int.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Replaces the list by the wanted window mirrored.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

protected:
    // The start of a mirrored span of length n starting at start; false
    // when the span leaves the range of int.
    bool mirrorSpan(int start, int length, int &mirrored) const;

    int myMirror = 0;
};

#endif
