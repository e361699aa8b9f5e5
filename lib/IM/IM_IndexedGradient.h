#ifndef IM_IndexedGradient_h
#define IM_IndexedGradient_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

#include <cstdint>
#include <memory>
#include <vector>

class UT_Gradient;

// Recolours an image through a colour ramp: every pixel's index value, its
// luminance (the weights of a luminance type) or the value of one channel,
// picks the ramp's colour for channels 0 to 2; further channels pass
// through. Integer images index a table of 256 or 65536 ramp colours, made
// once under the operation's lock by the first execution of that depth and
// then only read until the ramp changes (executions from several threads
// run one at a time); float images evaluate the ramp at every pixel (the ramp must
// allow concurrent evaluation). A mask limits the effect on/off or blends
// by the mask value (IMmaskMix); the channel mask limits it to some of the
// three colour channels. A source of one or two channels gives a
// three-channel result whose channels the source lacks always take the
// ramp's colour.
class IM_IndexedGradient : public IM_UnaryMaskOp
{
public:
    IM_IndexedGradient() = default;
    ~IM_IndexedGradient() override;

    // Takes the ramp over (null: none) and discards both tables. Not while
    // the operation executes.
    void setGradient(UT_Gradient *gradient);
    const UT_Gradient *getGradient() const { return myGradient.get(); }
    // Luminance indexing with the weights of the type (0 to 5).
    void setLuminanceType(int type);
    // Indexing by the value of a source channel.
    void setIndexChannel(int channel);
    bool getUseLuminance() const { return myUseLuminance; }
    int getLuminanceType() const { return myLuminanceType; }
    int getIndexChannel() const { return myIndexChannel; }

    // Inputs: the source, then the mask (may be null). False, nothing
    // written: without a result, a source or a ramp of three channels (no
    // report), for different bit depths (IM error 6) or an undetermined
    // one (15), a result under three
    // channels (10) or of another channel count than the source's where
    // the source has three or more (8), luminance indexing of a source
    // under three channels or an index channel the source lacks (10), a
    // mask without the mask channel (10), a mask type or luminance type
    // outside the codes (15) and when a table cannot be made.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with at least three channels, its backing
    // colour recoloured as a pixel of that colour is under the mask's
    // backing value; false when the count of descriptors is wrong or a
    // setting is outside its codes.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

    // The number of times a table was filled, for tests.
    int getTableFills() const { return myTableFills; }

protected:
    // The source of the result's depth; its channels checked by
    // checkMaskRun.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // The channels of the result and the source, the mask type and the
    // luminance type.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;

private:
    bool makeTable8();
    bool makeTable16();

    std::unique_ptr<UT_Gradient> myGradient;
    std::unique_ptr<uint8_t[]> myTable8;
    std::unique_ptr<uint16_t[]> myTable16;
    // The same colours, one word per level holding the pixel's first
    // three values in memory order and zero in the fourth: unmasked lines
    // write a pixel with one store.
    std::unique_ptr<uint32_t[]> myPacked8;
    std::unique_ptr<uint64_t[]> myPacked16;
    bool myUseLuminance = false;
    int myLuminanceType = 0;
    int myIndexChannel = 0;
    int myTableFills = 0;
    OS_Mutex myLock;
};

#endif
