#ifndef IM_TrinaryOp_h
#define IM_TrinaryOp_h

#include "IM_Trinary.h"

#include <vector>

class IM_GetLine;
class IM_TrinaryOpLine;

// The line engine of operations with three inputs A, B and C (such as the
// mask of a masked dissolve). A run fills the part of the result window that
// no input covers with the result's backing colour and computes every other
// part line by line with one line worker (createLine); an input without
// data in a part hands out a line of its backing colour. A part's mode word:
//
//   0xF000  action: 0x1000 fill with the result's backing colour, 0x2000
//           copy A, 0x3000 copy B, 0x4000 copy C, 0x5000 compute lines
//   0x000F  A, 0x00F0 B, 0x0F00 C: 1 image data, 2 backing colour,
//           0 absent input (a null line, depth 3)
//
// The parts run one after another and the run stops at the first that
// fails; a run succeeds only when every part did.
class IM_TrinaryOp : public IM_Trinary
{
public:
    enum : unsigned
    {
        ACTION_BITS = 0xF000,
        FILL = 0x1000,
        COPY_A = 0x2000,
        COPY_B = 0x3000,
        COPY_C = 0x4000,
        COMPUTE = 0x5000
    };

    IM_TrinaryOp() = default;
    ~IM_TrinaryOp() override;

    // inputs A, B, C (absent entries are null), each checked against the
    // result by the base's rules: a null result or A fails with IM error 2,
    // an input whose channel count is not the result's with IM error 8
    // ("sourceA", "sourceB" or "sourceC"), the result untouched.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The first descriptor, its window united with the second's, its depth
    // that of the descriptor the depth input selects (kept when that one
    // is not given). False without descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    bool processLines(int lastLine, int firstLine) override;

    virtual unsigned refineMode(unsigned mode, const std::vector<float> &backingA,
                                const std::vector<float> &backingB,
                                const std::vector<float> &backingC);
    // A new worker for these depths (3 for an absent input), null when the
    // combination is not supported.
    virtual IM_TrinaryOpLine *createLine(int resultDepth, int depthA, int depthB, int depthC) = 0;

    bool run(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *c);
    bool runPart(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *a,
                 IM_Img *b, IM_Img *c);

    // Which input (0 A, 1 B, 2 C) gives the result's bit depth.
    void setDepthInput(int input) { myDepthInput = input; }
    int getDepthInput() const { return myDepthInput; }
    unsigned getMode() const { return myMode; }

private:
    void clearFetchers();

    unsigned myMode = FILL;
    int myDepthInput = 0;
    IM_TrinaryOpLine *myLine = nullptr;
    // The fetchers of A, B and C for the part being computed (null for an
    // absent input).
    IM_GetLine *myFetchers[3] = {nullptr, nullptr, nullptr};
};

#endif
