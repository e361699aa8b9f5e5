#include "EPLE_ParmList.h"

#include "UI_Value.h"

EPLE_ParmList::EPLE_ParmList() : myNameWidth(new UI_Value(0))
{
}

EPLE_ParmList::~EPLE_ParmList()
{
    // The entries follow the shared name width: they go before it.
    clearRows();
    delete myNameWidth;
}

void
EPLE_ParmList::resetNameWidth()
{
    myNameWidth->setInt(0);
}
