#ifndef IM_FlipV_h
#define IM_FlipV_h

#include "IM_Flip.h"

// Mirrors an image top to bottom about an axis given by the mirror sum M:
// line y becomes line M - y, and the data window moves with the pixels (a
// window of height h at y goes to M - y - h + 1).
class IM_FlipV : public IM_Flip
{
public:
    IM_FlipV() = default;
    ~IM_FlipV() override;

    bool mirrorWindow(IM_Region &window) const override;

    // Result line y from source line M - y. A missing image fails the call;
    // a mirrored window the source does not hold is IM error 15 ("Region"),
    // nothing written. When result and source show the same memory, the
    // result's window must be its own mirror and its lines are exchanged in
    // place; any other overlap in memory is IM error 15 ("Region").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool threadedExecute(int threadIndex) override;
    bool processLines(int lastLine, int firstLine) override;

private:
    // The run exchanges the lines of its result in place.
    bool mySwap = false;
};

#endif
