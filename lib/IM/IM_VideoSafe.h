#ifndef IM_VideoSafe_h
#define IM_VideoSafe_h

#include "IM_UnaryLines.h"

// Keeps the colours of an image within what a composite video signal of
// one standard (0 NTSC, 1 PAL) carries, by reducing the intensity or the
// saturation of the pixels that exceed its chroma or composite limit. The
// first three channels are linear RGB; the others pass unchanged.
class IM_VideoSafe : public IM_UnaryLines
{
public:
    IM_VideoSafe() = default;
    ~IM_VideoSafe() override;

    void setVideoType(int standard) { myVideoType = standard; }
    int getVideoType() const { return myVideoType; }
    void setReduceIntensity(bool reduce) { myReduceIntensity = reduce; }
    bool getReduceIntensity() const { return myReduceIntensity; }

    // Limits the first input into the result's window. False, nothing
    // written, for a missing result or source (IM error 2), different
    // depths (IM error 6) or channel counts (IM error 8), a source of fewer
    // than three channels (IM error 10), a result window the source does
    // not hold (IM error 5) or an undetermined depth or standard (IM error
    // 15).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor with its backing colour made safe and then
    // quantised to the depth.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;

protected:
    // Refuses a standard other than 0 or 1 (IM error 15, "Video type").
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    int myVideoType = 0;
    bool myReduceIntensity = false;
};

#endif
