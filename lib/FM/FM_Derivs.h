#ifndef FM_Derivs_h
#define FM_Derivs_h

// The derivative pyramids of the motion analysis: per channel of a frame,
// at every lattice point of every level, the smoothed sample and its first
// and second spatial derivatives in 16-bit fixed point, from separable
// integer Gaussian-derivative kernels. Square levels filter along x and y,
// quincunx levels along the two diagonals and rotate the results back.

#include "FM_State.h"

#include <vector>

class FM_Analysis;

// Builds the six kernels of a level from its two sigmas and its scale and
// attaches them to the level; the caller releases them. False (with a
// printed message) when they cannot be made.
bool setder(FM_Analysis &analysis, FM_LevelData &level);

// Fills level lv of a channel's derivative block, label by label from
// maxlab down to 1. False only when the stages could not be dispatched.
bool levelDerivatives(FM_Analysis &analysis, FM_DerData &channel, FM_ImgData &frame, int lv,
                      int maxlab);

// The derivative pyramids of every channel record of one frame that is not
// loaded yet, from the coarsest level down to the lowest level estimated.
// False (with "Error setting the derivatives.") when a level fails; the
// levels done keep their values.
bool setDerivatives(FM_Analysis &analysis, FM_ImgData &frame,
                    const std::vector<FM_DerData *> &channels);

// Whether the two passes of a level's filters run joined, row by row (the
// default, the same values), or one after the other through frame-sized
// pass arrays (the tests compare them).
void fmDerivsJoinPasses(bool join);

#endif
