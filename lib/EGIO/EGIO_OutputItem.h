#ifndef EGIO_OutputItem_h
#define EGIO_OutputItem_h

#include "EGIO_IOItem.h"

// An exported output of the group; dropped only on other outputs.
class EGIO_OutputItem : public EGIO_IOItem
{
public:
    using EGIO_IOItem::EGIO_IOItem;
    bool isInput() const override { return false; }
};

#endif
