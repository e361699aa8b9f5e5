#ifndef FM_Data_h
#define FM_Data_h

// The data term of the level iteration: both frames' derivative pyramids
// sampled where every active node's vector carries it, the Gauss-Newton
// terms of the gradient-constancy residuals, their robust weights, and the
// weighted terms added to the linear system with its block preconditioner.

#include "FM_Analysis.h"

#include <cstdint>

struct FM_LevelData;

// Points every sequence position of the layer whose first entry is base at
// the level iteration's arrays, making them when the grid changed. False
// when they cannot be allocated.
bool attachIterArrays(FM_Analysis &analysis, FM_ArsData &base);

// Bilinear sampling of a level's lattice image at the listed nodes'
// places (x[k], y[k]) in units of rho: the four corner indices (within the
// level) and weights of each node, and its confidence attenuated near the
// level's borders. On a level that is neither square nor quincunx only the
// confidence changes, and the corners become 0 with weight 0.
void levelSampling(const float *x, const float *y, const int *nodes, int count, float *conf,
                   const FM_LevelData &level, int32_t *const corner[4], float *const weight[4]);

// Samples, residuals, robust weights and the data part of the system of
// every sequence position of the layer, at iteration n of the level. The
// settings come from base; lwt3 and lwt4 from the analysis state.
void dataStage(FM_Analysis &analysis, FM_ArsData &base, int n);

// The parts of dataStage: the settings of the positions, then the steps
// run by runSteps: the samples and residuals at the share's own nodes
// (partial sums 0 to 2; they read the node states the regularisation
// set), the robust weights (partial sum 3), and the data terms added to
// the system.
void dataSetUp(FM_Analysis &analysis, FM_ArsData &base, int n);
const int FM_DATA_STEPS = 3;
extern const FM_Step theDataSteps[FM_DATA_STEPS];

#endif
