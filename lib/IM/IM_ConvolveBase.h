#ifndef IM_ConvolveBase_h
#define IM_ConvolveBase_h

#include "IM_Region.h"
#include "IM_UnaryLines.h"
#include "IM_UnaryMask.h"

#include <vector>

class IM_ConvolveBlastLine;

// The base of the neighbourhood filters: operations that compute every
// output pixel from a window of source pixels, kernel width by kernel
// height (both odd), centred on it. It checks the images, describes result
// and inputs, splits the result into parts by where source and mask have
// data, and runs each part in bands on the worker pool, handing each output
// line's window of source lines to a line window (IMUC_Line) that drives
// the filter's kernel worker. A filter sets the kernel size and makes its
// worker in createBlastLine.
//
// The border mode says what lies beyond the source's window: NONE (output
// pixels whose window leaves the source are copied from it), CONSTANT (the
// backing colour; the result grows by half the kernel at a true edge),
// REPEAT (the edge pixel) or MIRROR (the mirror image about the edge
// pixel, the backing colour beyond one reflection). The full source window
// tells which edges of the source handed in are true edges; left empty it
// is the source's own window.
//
// In border mode CONSTANT the source counts as covering the ring of half the
// kernel around its window when the result is split into parts: the ring
// is filtered (reading the backing colour beyond the source), not filled.
//
// A part's mode word has the action in 0xF000 (0x1000 fill with the
// result's backing colour, 0x2000 copy the source, 0x3000 filter), the
// source in 0x000F (1 data, 2 only its backing colour) and the mask in
// 0x00F0 (0x10 data, 0x20 only its backing colour).
class IM_ConvolveBase : public IM_UnaryMask
{
public:
    // The filter is the masked computation of a part.
    enum : unsigned
    {
        FILTER = COMPUTE
    };

    IM_ConvolveBase() = default;
    ~IM_ConvolveBase() override;

    // inputs[0] the source, inputs[1] the mask (absent or null: none).
    // IM error 2 for a missing source ("Input") or result ("Result"), 6
    // for different depths, 8 for different channel counts, 15 ("Bit
    // depth") for an undetermined depth, 10 for a mask without the mask
    // channel; nothing is written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's description, each side of its window grown by half the
    // kernel in border mode CONSTANT at a true edge, kept at a true edge in
    // the other modes, and shrunk by half the kernel where the full window
    // reaches further.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region grown by half the kernel (source), the wanted
    // region (mask). IM error 15 for a kernel size that is not odd and
    // positive, or a border mode outside NONE to MIRROR.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    bool processLines(int lastLine, int firstLine) override;

    // A new worker for the source's depth; null when there is none, which
    // fails the band.
    virtual IM_ConvolveBlastLine *createBlastLine(int bitDepth) = 0;

    // Fills, copies and filters the parts of the result, stopping at the
    // first step that fails; true only when every step succeeded.
    bool run(IM_Img *result, IM_Img *source, IM_Img *mask);
    // The parts copied from the source: inside the source's window its
    // pixels, in the ring around it its backing colour.
    static bool copyParts(const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *source);
    // The parts of a mode whose action is to filter.
    bool filterParts(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                     IM_Img *source, IM_Img *mask);

    void setBorderMode(int mode) { myBorderMode = mode; }
    int getBorderMode() const { return myBorderMode; }
    void setFullWindow(const IM_Region &window) { myFullWindow = window; }
    const IM_Region &getFullWindow() const { return myFullWindow; }
    int getKernelWidth() const { return myKernelWidth; }
    int getKernelHeight() const { return myKernelHeight; }
protected:
    // The window the bands work on; the stored kernel size unless a filter
    // reads a fixed window whatever size it describes itself with. Read on
    // the worker threads, so it must not change while a run is under way.
    virtual int runKernelWidth() const { return myKernelWidth; }
    virtual int runKernelHeight() const { return myKernelHeight; }

    // Checks of execute, shared by the filters with inputs of their own:
    // the images against the filters' rules through the operations' base
    // (IM errors 2, 6, 8, and 15 for an undetermined depth), then the mask
    // channel.
    bool checkImages(const IM_Img *result, const IM_Img *source, const IM_Img *mask);
    // The same with a filter's own rules of its images.
    bool checkImages(const IM_Img *result, const IM_Img *source, const IM_Img *mask,
                     const IM_UnaryLines::Rules &rules);
    bool checkKernelSize() const;

    int myBorderMode = 1;
    int myKernelWidth = 0;
    int myKernelHeight = 0;
    IM_Region myFullWindow;
};

#endif
