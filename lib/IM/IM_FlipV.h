#ifndef IM_FlipV_h
#define IM_FlipV_h

#include "IM_Unary.h"

// Mirrors an image top to bottom about an axis given by the mirror sum M:
// line y becomes line M - y, and the data window moves with the pixels (a
// window of height h at y goes to M - y - h + 1).
class IM_FlipV : public IM_Unary
{
public:
    IM_FlipV() = default;
    ~IM_FlipV() override;

    // M = 2 * centre - 1 with the axis between lines centre - 1 and centre,
    // else 2 * centre (line centre stays).
    void setCenter(int center, bool betweenPixels);
    void setMirror(int mirror) { myMirror = mirror; }
    int getMirror() const { return myMirror; }
    int mirror(int coordinate) const { return int(int64_t(myMirror) - coordinate); }
    // The window mirrored; false, window untouched, when the mirrored
    // window leaves the range of int.
    bool mirrorWindow(IM_Region &window) const;

    // The input's descriptor with its window mirrored; false without
    // exactly one descriptor or when the mirror leaves the range of int.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // Replaces the list by the wanted window mirrored.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // Result line y from source line M - y. A missing image fails the call;
    // a mirrored window the source does not hold is IM error 15 ("Region"),
    // nothing written. When result and source show the same memory, the
    // result's window must be its own mirror and its lines are exchanged in
    // place; any other overlap in memory is IM error 15 ("Region").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool threadedExecute(int threadIndex) override;
    bool processLines(int lastLine, int firstLine) override;

private:
    int myMirror = 0;
    // The run exchanges the lines of its result in place.
    bool mySwap = false;
};

#endif
