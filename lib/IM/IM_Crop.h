#ifndef IM_Crop_h
#define IM_Crop_h

#include "IM_Copy.h"

// Keeps the part of an image inside a crop region: the result's window is
// the input's window cut to the region, its pixels copied unchanged (with
// the channel settings of IM_Copy, all channels by default).
class IM_Crop : public IM_Copy
{
public:
    IM_Crop() = default;
    ~IM_Crop() override;

    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }

    // The input's descriptor with its window cut to the region (empty when
    // they do not meet); false without exactly one descriptor.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Copies the input over the part of the result's window it covers. A
    // missing input is IM error 2 ("source"); a missing result fails
    // without a message. When the windows do not meet there is nothing to
    // copy and the call succeeds.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    using IM_Copy::execute;

private:
    IM_Region myRegion;
};

#endif
