#ifndef IM_UnaryLines_h
#define IM_UnaryLines_h

#include "IM_Unary.h"

// The shared part of one-input operations that compute each result line
// from the source line at the same place, with one kernel for the run:
// one preparation of the result and its region (the checks, and the source
// matched to the result window), one dispatch of the kernel by the
// images' depth (see IM_DepthTable), and the worker bands that call it
// once per line. An operation only supplies its kernel table and its
// descriptor.
class IM_UnaryLines : public IM_Unary
{
public:
    // A kernel: width pixels of the source line into the result line. It
    // reads each source pixel whole before it writes the result pixel, so
    // the two lines may be the same memory.
    using Line = void (*)(void *result, const void *source, int width);

    IM_UnaryLines() = default;
    ~IM_UnaryLines() override;

    // Calls every line of the band with the kernel of the run.
    bool processLines(int lastLine, int firstLine) override;

protected:
    // Runs the kernel of lines[depth] over the result window, reading the
    // source (the result itself when null). Both must have the same depth
    // and `channels` channels and the source must hold the result window.
    // False, nothing written, for a missing result (IM error 2), different
    // depths (IM error 6), a result or source of other channels (IM error
    // 10), a window the source does not hold (IM error 5) or an
    // undetermined depth (IM error 15). Without a table only the checks
    // are made: true when they pass, nothing written.
    bool runLines(IM_Img *result, IM_Img *source, int channels, const Line *lines);

private:
    // The kernel of the current run; only the thread running it writes it.
    Line myLine = nullptr;
};

#endif
