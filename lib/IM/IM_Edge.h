#ifndef IM_Edge_h
#define IM_Edge_h

#include "IM_ConvolveBase.h"

// Edge detection: every channel of every pixel becomes the magnitude of
// the local brightness gradient, by the Roberts cross (two diagonal
// differences over 2x2 pixels, always read from a 3x3 window) or a Sobel
// operator of any odd size. The result has the source's depth and
// channels. The kernel is square: one size sets width and height.
//
// A Roberts operation describes itself (needed source, result window) by
// its stored size but runs on a 3x3 window; the stored size never changes
// while it runs.
class IM_Edge : public IM_ConvolveBase
{
public:
    enum
    {
        ROBERTS = 0,
        SOBEL = 1
    };

    IM_Edge() = default;
    ~IM_Edge() override;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // A worker for the depth and kind; null for any other kind or depth.
    IM_ConvolveBlastLine *createBlastLine(int bitDepth) override;

    // Stored unchecked; a kind other than ROBERTS or SOBEL makes no worker.
    void setKind(int kind) { myKind = kind; }
    int getKind() const { return myKind; }
    void setSize(int size)
    {
        myKernelWidth = size;
        myKernelHeight = size;
    }

protected:
    int runKernelWidth() const override;
    int runKernelHeight() const override;

private:
    int myKind = ROBERTS;
};

#endif
