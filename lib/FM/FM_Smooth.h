#ifndef FM_Smooth_h
#define FM_Smooth_h

// The smoothness and breaking energies of the level iteration: how much the
// vector field varies around every active node, and how far the node's
// vector disagrees with the other sequence position's field where the node
// moves to. The later stages weight the field's coupling and data by them
// so that it may break at motion boundaries.

#include "FM_Analysis.h"

// Bilinear sampling of a per-node field on the node lattice (lrow, lcol):
// for each of the count listed nodes u, the corner nodes c[0..3][u] and
// their weights w[0..3][u] of the place (x[u], y[u]) in node units, clamped
// to the grid.
void nodeSampler(FM_Analysis &analysis, const int *nodes, int count, const float *x,
                 const float *y, int *const c[4], float *const w[4], int lrow, int lcol);

// Fills sme and opa of the first optf record of every sequence position
// of the layer whose first entry is base, from the settings of base.
// False when the partial sums cannot be allocated.
bool smoothStage(FM_Analysis &analysis, FM_ArsData &base);

// The parts of smoothStage: the partial sums made (false when they cannot
// be), then the steps run by runSteps: the pair energies of every share,
// their sums at the share's own nodes, and the breaking energy there
// (which fills opa).
bool smoothSetUp(FM_Analysis &analysis);
const int FM_SMOOTH_STEPS = 3;
extern const FM_Step theSmoothSteps[FM_SMOOTH_STEPS];

#endif
