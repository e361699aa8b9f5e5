#ifndef IM_Interlace_h
#define IM_Interlace_h

#include "IM_Binary.h"

// Weaves two images into one, line by line, for video field work. Lines
// are numbered in the images' own coordinates (line -1 is odd).
//
// Frames mode: A and B are frames of one size and place; result line y is
// A's line y when y's parity is the one that oddLinesFromA names (odd when
// set, even when clear), else B's line y.
//
// Fields mode: A and B are fields (every other line of a frame) at one
// place; the result is the frame of their summed height, its lines taken
// from the top down alternately from A and B, each field read from its top
// line down, the line's parity choosing the field as above.
//
// Lines are copied whole; no sample changes. The abort flag is read before
// every line, as by every operation: an aborted run fails.
class IM_Interlace : public IM_Binary
{
public:
    IM_Interlace() = default;
    ~IM_Interlace() override;

    void setOddLinesFromA(bool fromA) { myOddLinesFromA = fromA; }
    bool getOddLinesFromA() const { return myOddLinesFromA; }
    void setInputsAreFields(bool fields) { myInputsAreFields = fields; }
    bool getInputsAreFields() const { return myInputsAreFields; }

    // The engine's default over A and B; in the fields mode the height is
    // A's plus B's. False unless there are two descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region for both; in the fields mode its height is shared
    // out, the field supplying the region's top line getting the odd line.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // Inputs A and B. A missing image fails without a message. Frames:
    // IM error 3, 4, 6 or 8 ("SourceA", "SourceB") for frames of another
    // size, place, depth or channel count, 5 ("Result", "SourceA" or
    // "SourceB") for a result not inside both. Fields: IM error 4, 6 or 8
    // for fields at another place, depth or channel count, 5 ("Result",
    // "Sources") for a result not inside the stacked fields, and 5
    // ("Result", "SourceA" or "SourceB") for a field that does not hold the
    // lines and columns the result needs from it. Both: IM error 6 or 8
    // ("Result", "Sources") for a result of another depth or channel count
    // than A. Nothing is written on a failure.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    int getNumInputs() const override;
    // Frames mode only: line y is only ever read from line y.
    bool canRunInPlace(int inputIndex) const override;
    bool processLines(int lastLine, int firstLine) override;

private:
    // The result must lie inside the box of A's window with A's and B's
    // heights stacked (IM error 5 with the two names otherwise).
    bool checkFieldsFit(const char *resultName, const char *inputsName, const IM_Img *result,
                        const IM_Img *a, const IM_Img *b);
    // Views of A and B showing the regions the result's window needs of
    // them; false with IM error 5 for a field that does not hold its region,
    // or 1 when a view cannot be made.
    bool makeFieldViews(const IM_Img *result, const std::vector<IM_Img *> &inputs,
                        std::vector<IM_Img *> &views);

    bool myOddLinesFromA = false;
    bool myInputsAreFields = false;
};

#endif
