#ifndef IM_TrackCentroid_h
#define IM_TrackCentroid_h

#include "IM_Track.h"

// Tracks a bright feature without a reference: takes the brightest pixels
// of the search image, as many as half the pixels of the reference region
// (at most all of them), and finds their centroid weighted by the squares
// of their values. Pixel (x, y) counts as the point (x, y). Among equal
// weights the pixel met first (the upper row, then the left one) comes
// first. The match error is left as it is.
class IM_TrackCentroid : public IM_Track
{
public:
    IM_TrackCentroid();
    ~IM_TrackCentroid() override;

    // False, nothing changed, without a search image (or, with IM error 1,
    // without memory for its entries). A search image that
    // is not one float channel, or no weight among the pixels taken,
    // prints why, sets the position to (0, 0) and answers false.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool needsReference() const override;
};

#endif
