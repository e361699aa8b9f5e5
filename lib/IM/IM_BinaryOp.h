#ifndef IM_BinaryOp_h
#define IM_BinaryOp_h

#include "IM_Binary.h"

#include <vector>

class IM_BinaryOpLine;

// The base of the operations that make one result from two inputs, A
// ("sourceA") and B ("sourceB"), pixel by pixel: the blends. A run splits
// the result window into the part no input covers, the part only A
// covers, the part only B covers and the part both cover; each gets a part
// word that the blend may refine (refineMode, once per word) into a
// cheaper action, and the parts that need per-pixel work are computed line
// by line on the worker pool by one line worker (createLine) for the
// result's, A's and B's depths. An input without data in a part hands out
// a line of its backing colour, built per band. A mode word:
//
//   0xF000  action: 0x1000 fill with the result's backing colour, 0x2000
//           copy A, 0x3000 copy B (converting the depth), 0x4000 compute
//           lines; any other action leaves the part as it is
//   0x000F  A: 0x1 cut to each box of the part, 0x2 a line of its backing
//           colour; neither: the whole A, its lines at the result's line
//           numbers, null outside its window (only for workers that do
//           not read A)
//   0x00F0  B likewise (its backing flag counts only without A's)
//
// The parts run in that order; the first that fails ends the run, which
// succeeds only when every part did. A run cut short by the abort flag
// fails.
class IM_BinaryOp : public IM_Binary
{
public:
    enum
    {
        MODE_ACTION = 0xF000,
        MODE_FILL = 0x1000,
        MODE_COPY_A = 0x2000,
        MODE_COPY_B = 0x3000,
        MODE_PROCESS = 0x4000,
        MODE_A_PART = 0x1,
        MODE_A_BACKING = 0x2,
        MODE_B_PART = 0x10,
        MODE_B_BACKING = 0x20,

        PART_NONE = MODE_FILL,
        PART_A_ONLY = MODE_PROCESS | MODE_A_PART | MODE_B_BACKING,
        PART_B_ONLY = MODE_PROCESS | MODE_A_BACKING | MODE_B_PART,
        PART_BOTH = MODE_PROCESS | MODE_A_PART | MODE_B_PART
    };

    // How the result's bit depth is chosen: A's, B's, the lower or the
    // higher of the two (an undetermined depth yields to a known one).
    enum
    {
        DEPTH_A = 0,
        DEPTH_B = 1,
        DEPTH_LOWER = 2,
        DEPTH_HIGHER = 3
    };

    IM_BinaryOp() = default;
    ~IM_BinaryOp() override;

    // inputs A and B. A missing result, A or B fails without an error; an
    // input whose channel count is not the result's fails with IM error 8
    // ("sourceA" or "sourceB"), the result untouched.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // A's descriptor, its window the box around both windows, its depth
    // by the depth rule (a rule outside 0..3 keeps A's). False unless
    // there are two descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    bool canRunInPlace(int inputIndex) const override;
    bool processLines(int lastLine, int firstLine) override;

    // The word to run for a part word, given copies of A's and B's backing
    // colours (empty for an absent input); the word unchanged here.
    virtual int refineMode(int mode, const std::vector<float> &backingA,
                           const std::vector<float> &backingB);
    // A new worker (global new, owned by the caller) for these depths (3
    // for an absent input); null only when it cannot be allocated.
    virtual IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) = 0;

    // The part runner, for blends whose own execute allows an absent input
    // (null A or B). False for a null result.
    bool runParts(IM_Img *result, IM_Img *a, IM_Img *b);

    void setDepthRule(int rule) { myDepthRule = rule; }
    int getDepthRule() const { return myDepthRule; }
    int getMode() const { return myMode; }

protected:
    // The bit depths of A and B of the run in progress (3 for an absent
    // input), for refineMode.
    int getRunDepthA() const { return myRunDepthA; }
    int getRunDepthB() const { return myRunDepthB; }

private:
    bool runPart(int mode, const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *a,
                 IM_Img *b);

    int myMode = MODE_FILL;
    int myDepthRule = DEPTH_HIGHER;
    IM_BinaryOpLine *myLine = nullptr;
    int myRunDepthA = 3;
    int myRunDepthB = 3;
};

#endif
