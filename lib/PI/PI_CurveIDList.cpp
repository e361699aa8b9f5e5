/*
 * Gives plug-ins plain functions over the curve id list, which they hold as a pointer. Apart from
 * creation, each function accepts a null list.
 */
#include "PI_CurveIDList.h"

#include "PI_HostFunctions.h"

PI_CurveIDList *
fpiCreateCurveIDList()
{
    return new PI_CurveIDList;
}

void
fpiDeleteCurveIDList(PI_CurveIDList *list)
{
    delete list;
}

void
fpiAddCurveIDToList(PI_CurveIDList *list, const char *id)
{
    if (list)
        list->add(id);
}

int
fpiGetCurveIDListSize(PI_CurveIDList *list)
{
    return list ? list->size() : 0;
}

const char *
fpiGetCurveIDFromList(PI_CurveIDList *list, int index)
{
    return list ? list->get(index) : nullptr;
}
