#ifndef IM_Combine_h
#define IM_Combine_h

#include "IM_BinaryOp.h"
#include "IM_ImgDesc.h"

#include <vector>

// Builds each result channel from one source named by its entry: a channel
// of A or of B, the luminance of A's or B's first three channels, or the
// constant 0 or full level. It reorders, drops, duplicates and adds
// channels and turns colour into luminance. The result and both inputs
// have one bit depth and their own channel counts; either input may be
// absent when no entry reads it. Every source of a pixel is read before
// the pixel is written, so a result on an input's memory is right.
//
// An entry's bits 16 to 19 give its kind, the entry without them the
// channel index a kind takes.
class IM_Combine : public IM_BinaryOp
{
public:
    enum
    {
        KIND_BITS = 0xF0000,
        ZERO = 0x10000,
        ONE = 0x20000,
        LUMINANCE_A = 0x30000,
        LUMINANCE_B = 0x40000,
        CHANNEL_A = 0x50000,
        CHANNEL_B = 0x60000
    };

    IM_Combine() = default;
    ~IM_Combine() override;

    // inputs A and B, either or both null. IM error 2 for a missing
    // result, 10 when the result has not one channel per entry, 15 for an
    // invalid entry or luminance type, 6 for an input of another bit depth
    // than the result, and the errors of checkInputs.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The given descriptor, or the framework's with one channel per entry
    // (false for an empty entry list); then a backing colour that
    // follows the entries. False with IM error 15 for an invalid entry or
    // luminance type.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;

    // The channel entries, one per result channel, and the luminance type
    // (0 to 5) of its luminance entries.
    void setChannels(const std::vector<int> &channels, int luminanceType);
    const std::vector<int> &getChannels() const { return myChannels; }
    int getLuminanceType() const { return myLuminanceType; }
    // The exact result (window, depth, one channel per entry), when the
    // caller knows it.
    void setResultDesc(const IM_ImgDesc &desc);

    // Every entry that reads an input finds it with the channels it needs,
    // for a run into result: IM error 10 ("Source A" or "Source B" and the
    // count needed), or 2 for a luminance entry of a missing input.
    bool checkInputs(const IM_Img *result, const std::vector<IM_Img *> &inputs) const;

private:
    // IM error 15 for an entry of an invalid kind, or an invalid luminance
    // type where an entry needs one.
    bool checkEntries() const;
    bool readsInput(int channelKind, int luminanceKind) const;

    std::vector<int> myChannels;
    int myLuminanceType = 0;
    // 1 with a LUMINANCE_A entry, plus 2 with a LUMINANCE_B entry.
    int myLuminanceUse = 0;
    IM_ImgDesc myResultDesc;
    bool myHasResultDesc = false;
};

#endif
