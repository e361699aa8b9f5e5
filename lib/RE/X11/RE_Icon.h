#ifndef RE_Icon_h
#define RE_Icon_h

#include "RE_BaseIcon.h"

// The icon every part of the program holds: the cache makes only these.
class RE_Icon : public RE_BaseIcon
{
public:
    RE_Icon();
    ~RE_Icon() override;
};

#endif
