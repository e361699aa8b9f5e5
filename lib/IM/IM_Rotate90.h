#ifndef IM_Rotate90_h
#define IM_Rotate90_h

#include "IM_UnaryLines.h"

// Turns an image a quarter turn counter-clockwise by copying whole pixels:
// result pixel (x, y) takes source pixel (y, K - x), K being the axis, so
// the turn goes about the point (K / 2, K / 2). Result row y is source
// column y read from the top down. Pixels move as raw bits (NaN and
// negative floats unchanged), in units of 1 to 8 bytes.
class IM_Rotate90 : public IM_UnaryLines
{
public:
    IM_Rotate90() = default;
    ~IM_Rotate90() override;

    // The axis becomes 2 center, or 2 center - 1 with halfPixel (the centre
    // then half a pixel below and left of (center, center)). A full frame
    // of height H at the origin turns onto the origin with
    // setCenter(H / 2, H even).
    void setCenter(int center, bool halfPixel);
    void setAxis(int axis) { myAxis = axis; }
    int getAxis() const { return myAxis; }
    // axis - v.
    int mirror(int v) const { return int(int64_t(myAxis) - v); }

    // Checks (IM errors 2, 6, 8, 15 for an undetermined depth, and 5 when
    // the source does not hold the region the result needs; nothing
    // written on a failure), then runs the bands over the needed part of
    // the source.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // False unless exactly one description is given.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Replaces the list by the one region the wanted window needs.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

    // The source region a result region needs, and the result window of a
    // source window.
    IM_Region getSourceRegion(const IM_Region &wanted) const;
    IM_Region getResultRegion(const IM_Region &source) const;

protected:
    // The needed part of the source, or a copy of it where the source
    // shares the result's memory.
    IM_Img *sourcePart(IM_Img *result, IM_Img *source,
                       std::unique_ptr<IM_Img> &made) override;

private:
    int myAxis = 0;
};

#endif
