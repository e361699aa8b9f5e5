#ifndef IM_VectorOpLine_h
#define IM_VectorOpLine_h

#include "IM_UtilPixel.h"

#include <cmath>
#include <vector>

// The worker of one band of a vector operation (blur or warp): made by the
// operation's createLine at the start of the band on its worker thread,
// called once per row, deleted at the end of the band. It reads the input
// image it was made with and writes the result row it is handed.
class IM_VectorOpLine
{
public:
    IM_VectorOpLine() = default;
    virtual ~IM_VectorOpLine() = default;
    IM_VectorOpLine(const IM_VectorOpLine &) = delete;
    IM_VectorOpLine &operator=(const IM_VectorOpLine &) = delete;

    // Writes result pixels firstX to lastX (inclusive) of row y. result
    // points at pixel firstX of the row (channels values each), vector at
    // the two-component vector of the same pixel, the following pixels'
    // behind it. flags is empty when every channel is processed; otherwise
    // a zero flag makes the line copy that channel from the input pixel at
    // (x, y).
    virtual void processLine(void *result, const void *vector, int y, int firstX, int lastX,
                             int channels, const std::vector<unsigned char> &flags) = 0;

    // A vector component as a float: integer levels through the level
    // tables, floats as stored except that a component that is not finite
    // counts as 0.
    static float component(uint8_t v) { return IMtoFloat(v); }
    static float component(uint16_t v) { return IMtoFloat(v); }
    static float component(float v) { return std::isfinite(v) ? v : 0.0f; }
};

#endif
