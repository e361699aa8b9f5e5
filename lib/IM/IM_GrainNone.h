#ifndef IM_GrainNone_h
#define IM_GrainNone_h

#include "IM_GrainLine.h"

// The grain worker without a mask, for a source of pixel type T.
template <typename T> class IM_GrainNone : public IM_GrainLine<T, IM_GrainMask::None>
{
public:
    using IM_GrainLine<T, IM_GrainMask::None>::IM_GrainLine;
};

#endif
