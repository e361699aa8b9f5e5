#ifndef OP_NodePrivate_h
#define OP_NodePrivate_h

// The position comparison the node's source files share.

#include <cmath>

namespace {

// Positions and sizes closer than this count as unchanged.
constexpr float theTolerance = 0.00001f;

inline bool
near(float a, float b)
{
    return std::fabs(a - b) < theTolerance;
}

} // namespace

#endif
