#ifndef IM_Offset_h
#define IM_Offset_h

#include "IM_Copy.h"

// Moves an image's data window by whole pixels: result pixel (x, y) is
// source pixel (x - dx, y - dy). The pixels are copied unchanged (with the
// channel settings of IM_Copy).
class IM_Offset : public IM_Copy
{
public:
    IM_Offset() = default;
    ~IM_Offset() override;

    void setOffset(int dx, int dy)
    {
        myDx = dx;
        myDy = dy;
    }
    int getDx() const { return myDx; }
    int getDy() const { return myDy; }

    // The input's descriptor with its window moved; false without exactly
    // one descriptor or when the moved window leaves the coordinate range.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted window moved back; false when it leaves the coordinate
    // range.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // Copies the source moved by the offset into the result's window; the
    // errors of IM_Copy. The result's window is moved for the copy and put
    // back afterwards, so nobody else may use the result meanwhile.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    using IM_Copy::execute;

    // The window moved by (dx, dy); false, window untouched, when a corner
    // would leave the range of int.
    static bool moveWindow(IM_Region &window, int64_t dx, int64_t dy);

private:
    int myDx = 0;
    int myDy = 0;
};

#endif
