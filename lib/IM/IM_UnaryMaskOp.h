#ifndef IM_UnaryMaskOp_h
#define IM_UnaryMaskOp_h

#include "IM_UnaryLines.h"
#include "IM_UnaryMask.h"

#include <vector>

class IM_MaskOpLine;

// The line engine of masked one-input operations. A run splits the result
// window into parts by where the source and the mask have data, fills the
// part that neither covers with the result's backing colour, copies the
// source where the mask's backing colour keeps it, and computes the rest
// line by line on the worker pool through a line worker the operation
// creates per band (createLine). A part's mode word says what it does:
//
//   0xF000  action: 0x1000 fill with the result's backing colour,
//           0x2000 copy the source, 0x3000 compute lines
//   0x000F  source: 1 image data, 2 backing colour, 0 absent
//   0x00F0  mask:   1 image data, 2 backing colour, 0 absent
//
// The parts run one after another and the run stops at the first that
// fails; a run succeeds only when every part did.
class IM_UnaryMaskOp : public IM_UnaryMask
{
public:
    IM_UnaryMaskOp() = default;
    ~IM_UnaryMaskOp() override;

    // inputs[0] the source, inputs[1] the mask (absent or null: none).
    // Prepared by prepareMasked, then run; the result is untouched when
    // the preparation fails.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool processLines(int lastLine, int firstLine) override;

    // A new worker for these depths (mask depth 3 when the part has no
    // mask, with mask mode 2) serving the band lastLine down to firstLine;
    // null when the combination is not supported, which fails the band.
    virtual IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth,
                                      int maskMode, int lastLine, int firstLine) = 0;

    bool run(IM_Img *result, IM_Img *source, IM_Img *mask);

    // Computes the lines of the parts of a mode whose action is to compute.
    bool computeParts(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                      IM_Img *source, IM_Img *mask);

protected:
    // The one preparation of a masked run: the images checked against the
    // rules of getMaskRules by the operations' base (a missing result or
    // source is IM error 2, a source whose channel count is not the
    // result's IM error 8, an undetermined depth IM error 15 ...), then a
    // mask without the mask channel (IM error 10) or of an undetermined
    // depth (IM error 15), then the operation's own checkMaskRun. False,
    // the error added, when one fails.
    bool prepareMasked(IM_Img *result, IM_Img *source, IM_Img *mask);
    // What a masked run needs of its result and source: by default a
    // source of the result's channel count, of any determined depth, that
    // need not cover the result window.
    virtual void getMaskRules(IM_UnaryLines::Rules &rules) const;
    // True when the operation's own settings can run on these images (the
    // mask null when none is connected); otherwise false with the error
    // added. True by default.
    virtual bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask);
    // For a pass of a run whose bands are no result lines (the entries of a
    // table the lines then read): processUnits over units lastUnit down to
    // firstUnit, cut by the operations' one runner (runUnitBands) into
    // pieces whose edges depend on the range alone, the abort flag read
    // before each; false when a piece fails or the run is aborted.
    bool runUnits(int lastUnit, int firstUnit);
    // Computes units lastUnit down to firstUnit of the current runUnits
    // pass; false by default.
    virtual bool processUnits(int lastUnit, int firstUnit);
};

#endif
