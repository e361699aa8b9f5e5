#ifndef IM_StandardDev_h
#define IM_StandardDev_h

#include "IM_ConvolveBase.h"

// Local statistics of float images over an N x N window. Mode 0 makes the
// local mean of every channel. Mode 1 makes the local standard deviation,
// sqrt(sum (x - mean)^2) / N over the window, about a given mean image
// (normally the mode-0 result of the same source and N): the mean is
// copied into the result first and each pixel's mean read from there.
//
// Inputs: mode 0 the source and an optional mask; mode 1 the source, the
// mean image and an optional mask. Result, source and mean image are float
// images with the same channel count.
class IM_StandardDev : public IM_ConvolveBase
{
public:
    IM_StandardDev(int mode, int size);
    ~IM_StandardDev() override;

    // IM error 2 for a missing source ("Input"), result ("Result") or mean
    // image ("mean image"), 5 for a mean image that does not hold the
    // result's window, 9 for a result that is not float, 6 and 8 for a
    // source or mean image of another depth or channel count, 15 for a
    // size that is not odd and positive; nothing is written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // Mode 1: the source's window grown by half the window, the wanted
    // region for the mean image and the mask. Mode 0: the base's.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override { return myMode == 0 ? 2 : 3; }
    // The kernel of the mode for float samples; null for another depth.
    IM_ConvolveBlastLine *createBlastLine(int bitDepth) override;

    int getStatMode() const { return myMode; }

private:
    int myMode;
};

#endif
