#ifndef FM_RegularPrivate_h
#define FM_RegularPrivate_h

// The regularisation's pair terms on groups of eight pairs at once
// (FM_RegularWide.cpp).

#include <cstdint>

struct FM_ArsData;

// Whether the processor runs fmRegularWidePairs.
bool fmRegularWide();

// The terms of the pairs (k + l, k + l + c) of direction d, l = 0 .. 8 *
// groups - 1, into the accumulators of both nodes and the pair's coupling
// block, each formed as the one-pair code forms it but for the
// exponentials, which are within a few units of the last place of a double
// of the library's; f, scale, bcf0 and bcf1 as there.
void fmRegularWidePairs(FM_ArsData &en, const uint8_t *flga, int d, float f, float scale,
                        float bcf0, float bcf1, int k, int c, int groups);

// The same terms of 8 * groups pairs of any nodes, from their vectors (h1,
// v1) at the first node, (h2, v2) at the second and the edge measure at
// the second: a, V, W, X and the node-state bound, into out[0..4].
void fmRegularWideTerms(int groups, const float *h1, const float *h2, const float *v1,
                        const float *v2, const float *edg2, float f, float scale, float bcf0,
                        float bcf1, float *const out[5]);

// clearAccumulators and nodeSystem of FM_Regular.cpp on the nodes k .. k +
// 8 * groups - 1, each node's floats formed as there.
void fmRegularWideClear(FM_ArsData &en, int k, int groups);
void fmRegularWideNodes(FM_ArsData &en, int k, int groups);

#endif
