#ifndef IM_UnaryMask_h
#define IM_UnaryMask_h

#include "IM_ChannelMask.h"
#include "IM_Unary.h"

#include <cstdint>
#include <functional>
#include <vector>

// A one-input operation that a mask image and a channel selection can
// limit. The inputs are the source and the mask (null when none is
// connected); the mask value of a pixel is its value at the mask channel.
// The mask mode says how it limits the effect: on/off (a mask value of 0
// keeps the source pixel), mix (the effect blends with the source by the
// mask value) or none. Channels outside the channel mask always keep the
// source's value.
class IM_UnaryMask : public IM_Unary
{
public:
    // Mask modes.
    enum
    {
        MASK_ONOFF = 0,
        MASK_MIX = 1,
        MASK_NONE = 2
    };

    // What a part of the result gets (the action bits) and what it reads.
    enum : unsigned
    {
        ACTION_BITS = 0xF000,
        FILL = 0x1000,
        COPY_SOURCE = 0x2000,
        COMPUTE = 0x3000,
        SOURCE_DATA = 0x1,
        SOURCE_BACKING = 0x2,
        MASK_DATA = 0x10,
        MASK_BACKING = 0x20
    };

    IM_UnaryMask() = default;
    ~IM_UnaryMask() override;

    // The source's descriptor unchanged; false when the count is not
    // getNumInputs().
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The source and the mask.
    int getNumInputs() const override;

    void setMaskChannel(int channel) { myMaskChannel = channel; }
    int getMaskChannel() const { return myMaskChannel; }
    void setMaskMode(int mode) { myMaskMode = mode; }
    int getMaskMode() const { return myMaskMode; }
    void setChannelMask(int mask) { myChannelMask = mask; }
    int &getChannelMask() { return myChannelMask; }
    const int &getChannelMask() const { return myChannelMask; }
    IM_Img *getMask() const { return myMask; }

    // Turns the effect on the source backing colour (result, on entry) into
    // the masked backing colour of the result, exactly as the line workers
    // combine effect and source, the mix computed in the source's depth.
    // Without a value at the mask channel the mask does not limit the
    // effect. An unknown mask mode, or an unknown depth that the mix needs,
    // is an internal error that ends the program.
    void maskBackingColor(int sourceDepth, int maskDepth, const std::vector<float> &source,
                          const std::vector<float> &mask, std::vector<float> &result) const;
    // The same with the channels a channel mask selects, for operations
    // whose own channel mask does not limit them.
    void maskBackingColor(int sourceDepth, int maskDepth, const std::vector<float> &source,
                          const std::vector<float> &mask, std::vector<float> &result,
                          int channelMask) const;

    // The mode a part runs with. A part of source data where the mask has
    // only its backing colour becomes a copy of the source when that value
    // is 0 and an unmasked computation when it is 1.
    virtual unsigned refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                                const std::vector<float> &maskBacking);
    // The mode of the part being computed.
    unsigned getMode() const { return myMode; }

protected:
    // One flag per channel of an image with that many, set for each the
    // channel mask selects; none when it selects them all.
    void channelFlags(int channels, std::vector<uint8_t> &flags) const;
    // The parts of the result window: outside the windows of the source's
    // reach and of the mask the fill, then (without a mask) the reach, or
    // the cells of source only, mask only and both, each with its mode
    // refined; runs each list of parts in that order by its mode's action,
    // stopping at the first that fails: a fill with the result's backing
    // colour, copy (a copy of the source), compute, or nothing for an
    // action of none.
    bool runCells(IM_Img *result, const IM_Img *source, const IM_Img *mask,
                  const IM_Region &sourceReach,
                  const std::function<bool(const std::vector<IM_Region> &parts)> &copy,
                  const std::function<bool(unsigned mode, const std::vector<IM_Region> &parts)> &compute);

    unsigned myMode = FILL;
    IM_Img *myMask = nullptr;
    int myMaskChannel = 0;
    int myMaskMode = MASK_NONE;
    int myChannelMask = IM_ChannelMask::ALL;
};

#endif
