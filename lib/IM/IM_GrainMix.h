#ifndef IM_GrainMix_h
#define IM_GrainMix_h

#include "IM_GrainLine.h"

// The grain worker under a mix mask of pixel type M, for a source of pixel
// type T: grain scaled by the normalised mask sample.
template <typename T, typename M> class IM_GrainMix : public IM_GrainLine<T, IM_GrainMask::Mix<M>>
{
public:
    using IM_GrainLine<T, IM_GrainMask::Mix<M>>::IM_GrainLine;
};

#endif
