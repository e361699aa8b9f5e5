#ifndef IM_GrainOnOff_h
#define IM_GrainOnOff_h

#include "IM_GrainLine.h"

// The grain worker under an on/off mask of pixel type M, for a source of
// pixel type T: grain where the mask sample is not 0, 0 elsewhere.
template <typename T, typename M> class IM_GrainOnOff : public IM_GrainLine<T, IM_GrainMask::OnOff<M>>
{
public:
    using IM_GrainLine<T, IM_GrainMask::OnOff<M>>::IM_GrainLine;
};

#endif
