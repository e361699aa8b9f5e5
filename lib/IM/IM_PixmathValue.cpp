#include "IM_PixmathValue.h"

int
IM_PixmathValue::widthOf(int type)
{
    switch (type)
    {
    case UINT8:
    case INT8:
        return 1;
    case UINT16:
    case INT16:
        return 2;
    case POINTER:
    case ADDRESS:
        return 8;
    default:
        return 4;
    }
}

void
IM_PixmathValue::setType(int type)
{
    myType = type >= UINT8 && type <= ADDRESS ? type : UINT8;
    std::memset(myBytes, 0, sizeof myBytes);
}

IM_PixmathValue &
IM_PixmathValue::operator=(const IM_PixmathValue &other)
{
    if (other.myType < UINT8 || other.myType > ADDRESS)
    {
        setType(UINT8);
        return *this;
    }
    myType = other.myType;
    std::memset(myBytes, 0, sizeof myBytes);
    std::memcpy(myBytes, other.myBytes, size_t(widthOf(myType)));
    return *this;
}
