#ifndef EXEC_Request_h
#define EXEC_Request_h

#include "MSG_Address.h"

class EXEC_ProcessList;

// One render request: a list to plan and run, who to tell the outcome, how
// many bands memory-limited planning may slice into, and the priority
// (lower runs first). A request that may overlap runs beside the other
// overlapping requests taken before it. Deleting the request deletes its
// list.
class EXEC_Request
{
public:
    EXEC_Request(int number, const MSG_Address &requester, EXEC_ProcessList *list,
                 int sliceLimit, int priority, bool overlaps = false)
        : myNumber(number), myRequester(requester), myList(list), mySliceLimit(sliceLimit),
          myPriority(priority), myOverlaps(overlaps)
    {
    }
    ~EXEC_Request();

    EXEC_Request(const EXEC_Request &) = delete;
    EXEC_Request &operator=(const EXEC_Request &) = delete;

    int getNumber() const { return myNumber; }
    const MSG_Address &getRequester() const { return myRequester; }
    EXEC_ProcessList *getList() const { return myList; }
    int getSliceLimit() const { return mySliceLimit; }
    int getPriority() const { return myPriority; }
    bool overlaps() const { return myOverlaps; }

    // Whether the inserted entry goes before the queued one; a null entry is
    // the stop request, and against it the inserted entry always goes first.
    static bool goesBefore(const EXEC_Request *inserted, const EXEC_Request *queued);

private:
    int myNumber;
    MSG_Address myRequester;
    EXEC_ProcessList *myList;
    int mySliceLimit;
    int myPriority;
    bool myOverlaps;
};

#endif
