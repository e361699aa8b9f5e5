#ifndef IM_TrackCorrelation_h
#define IM_TrackCorrelation_h

#include "IM_Track.h"

// Tracks a feature by normalised cross-correlation with a pattern sampled
// from the reference image. The pattern is the reference box (reference
// size around the reference position) sampled on a grid of the pattern
// size, so that a feature that grew or shrank is compared at its current
// size. Every whole-pixel corner of the search region (the search image's
// window when no region is set), but for a margin of one pixel on the left
// and bottom and four on the right and top, is scored as 0.6 correlation
// + 0.3 proximity of the candidate's centre (the corner plus half the
// pattern size) to the start position, which is where the feature's
// centre is expected; with a precision below one pixel the best corner is
// then refined on a grid of that step within half a pixel, by correlation
// alone. The found position is the best corner plus half the pattern
// size; the match error 1 minus the best score. Where nothing scores
// (a flat search area and no candidate), the found position is the start
// position itself.
//
// A pattern or reference size below 1, or images that are not one float
// channel (which prints why), find nothing: the position is the start
// position and the match error 1. A precision below 1/1024 refines in
// steps of 1/1024.
class IM_TrackCorrelation : public IM_Track
{
public:
    IM_TrackCorrelation();
    ~IM_TrackCorrelation() override;

    // inputs[0] the search image, inputs[1] the reference image. False,
    // nothing changed, when either is missing; true otherwise.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool needsReference() const override;

private:
    void scan();
};

#endif
