#ifndef RE_BaseRenderPrivate_h
#define RE_BaseRenderPrivate_h

// The coordinate and size clamps the X renderer's source files share.

#include <algorithm>

namespace {

inline short
clamp16(long long v)
{
    return short(std::min<long long>(std::max<long long>(v, -32768), 32767));
}

inline unsigned short
clampSize(long long v)
{
    return static_cast<unsigned short>(std::min<long long>(std::max<long long>(v, 1), 65535));
}

} // namespace

#endif
