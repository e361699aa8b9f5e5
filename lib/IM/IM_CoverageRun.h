#ifndef IM_CoverageRun_h
#define IM_CoverageRun_h

#include <cstdint>

// One run of a coverage tree: the columns firstX .. lastX (inclusive) of a
// pixel row, all with the same coverage. Runs in the left subtree end
// before firstX, runs in the right subtree start after lastX.
struct IM_CoverageRun
{
    int32_t firstX;
    int32_t lastX;
    IM_CoverageRun *left;
    IM_CoverageRun *right;
    float coverage;
};

#endif
