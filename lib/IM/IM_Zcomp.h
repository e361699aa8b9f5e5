#ifndef IM_Zcomp_h
#define IM_Zcomp_h

#include "IM_Region.h"
#include "IM_Unary.h"

#include <vector>

// Composites any number of RGBA layers by depth. The inputs come in pairs:
// an RGBA image of the result's depth, then a one-channel float depth
// image. At every pixel the layers are sorted far to near (layers of equal
// depth keep their pair order, the earlier pair farther) and composited
// with the premultiplied over rule, out = c + (1 - a) * out, on colour and
// alpha alike. Integer depths round the product to the nearest level and
// hold the sum at the maximum; floats are unclamped.
class IM_Zcomp : public IM_Unary
{
public:
    IM_Zcomp() = default;
    ~IM_Zcomp() override;

    // Non-zero: a larger depth value is nearer to the viewer.
    void setLargerIsCloser(int larger) { myLargerIsCloser = larger; }
    int getLargerIsCloser() const { return myLargerIsCloser; }
    // The region wanted from each input; its length is the input count.
    void setInputRegions(const std::vector<IM_Region> &regions) { myRegions = regions; }

    // False, nothing written, for a missing image (IM error 2), an input
    // whose size (IM error 3) or window (IM error 5) is not the result's,
    // an RGBA input without four channels (IM error 10) or of another depth
    // (IM error 9), or a depth input without one channel (IM error 10) or
    // not float (IM error 9). An unpaired last RGBA input is not used.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // A copy of the first input's descriptor.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The stored regions.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override { return int(myRegions.size()); }
    bool processLines(int lastLine, int firstLine) override;

private:
    int myLargerIsCloser = 0;
    std::vector<IM_Region> myRegions;
    const std::vector<IM_Img *> *myInputs = nullptr;
};

#endif
