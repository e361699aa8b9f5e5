/*
 * Deletes a request's list along with it and orders queue entries by priority, equal priorities by
 * the lower number.
 */
#include "EXEC_Request.h"

#include "EXEC_ProcessList.h"

EXEC_Request::~EXEC_Request()
{
    delete myList;
}

bool
EXEC_Request::goesBefore(const EXEC_Request *inserted, const EXEC_Request *queued)
{
    if (!inserted || !queued)
        return true;
    if (inserted->myPriority != queued->myPriority)
        return inserted->myPriority < queued->myPriority;
    return inserted->myNumber < queued->myNumber;
}
