#ifndef IM_SetOutside_h
#define IM_SetOutside_h

#include "IM_Set.h"

class IM_ImgDesc;
class IM_Region;

// Fills an image with the set values only outside an inner region, which is
// never written: the parts above, left of, right of and below the inner
// region (clipped to the window), each as a threaded fill of its own.
class IM_SetOutside : public IM_Set
{
public:
    IM_SetOutside() = default;
    ~IM_SetOutside() override;

    // False for a missing result (IM error 2) or when a part fails; parts
    // filled before a failure stay filled. An inner region that misses the
    // window fills the whole window.
    bool execute(IM_Img *result, const IM_Region &inner);
    // The descriptor's data window is the inner region.
    bool execute(IM_Img *result, const IM_ImgDesc &inner);
    // The first input's data window is the inner region; its pixels are not
    // copied. A missing input is IM error 2 ("source").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    using IM_Set::execute;
    // Its calls fill parts of their own, one after the other.
    bool canRunTogether() const override;

protected:
    // Fills the part of the result's window given by the side code of
    // IM_Region::getBorderPart around the inner region; an empty part
    // succeeds at once.
    bool fillPart(int sideCode, const IM_Region &inner, IM_Img *result);
};

#endif
