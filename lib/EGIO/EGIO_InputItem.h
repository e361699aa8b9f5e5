#ifndef EGIO_InputItem_h
#define EGIO_InputItem_h

#include "EGIO_IOItem.h"

// An exported input of the group; dropped only on other inputs.
class EGIO_InputItem : public EGIO_IOItem
{
public:
    using EGIO_IOItem::EGIO_IOItem;
    bool isInput() const override { return true; }
};

#endif
