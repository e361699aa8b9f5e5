#ifndef IM_KeyOp_h
#define IM_KeyOp_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

#include <vector>

// The common part of the keyers, which pull a key (a matte) from each
// pixel of a source of at least three channels: the key replaces channel 3
// of the result, or forms the whole result when only the key is wanted
// (alpha only). An on/off mask serves as a garbage matte: where its value
// is not 0 the key is 0 (1 inverted). There is no mix; the keyers never
// copy the source through, since even a zero garbage matte outside the
// mask's window computes the key.
class IM_KeyOp : public IM_UnaryMaskOp
{
public:
    IM_KeyOp() = default;
    ~IM_KeyOp() override;

    void setAlphaOnly(bool alphaOnly) { myAlphaOnly = alphaOnly; }
    bool getAlphaOnly() const { return myAlphaOnly; }
    void setInvert(bool invert) { myInvert = invert; }
    bool getInvert() const { return myInvert; }

    // Inputs: the source, then the mask (may be null). False, nothing
    // written, for a missing result or source (IM error 2), different bit
    // depths (6), a source under three channels (10), a result of neither
    // one nor more than three channels (12), a result of more than four
    // channels and more than the source's (8), a mask without the mask
    // channel (10) and settings outside their codes (15); the images are
    // prepared by the masked operations' base.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with one channel (alpha only) or at least
    // four, the backing colour keyed as a pixel of that colour; false when
    // the count of descriptors is wrong or a setting is outside its codes.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // A part of source data outside the mask's window runs without the
    // mask when the mask's backing value is 0; every other part as given.
    unsigned refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                        const std::vector<float> &maskBacking) override;

protected:
    // The key of an RGB colour (float scale), not inverted.
    virtual float backingKey(const float rgb[3]) const = 0;
    // False, with IM error 15 reported when report is set, for a setting
    // of the keyer outside its codes.
    virtual bool checkSettings(bool report) const;
    // The source of the result's depth.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // The channels of the source and the key, then the settings.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;

    bool myAlphaOnly = false;
    bool myInvert = false;

private:
    // Held by an execution: a run keeps its part in the fields.
    OS_Mutex myRunLock;
};

#endif
