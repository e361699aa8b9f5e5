#ifndef UT_QuietErrors_h
#define UT_QuietErrors_h

#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

// While it lives, what the calling thread reports goes to a private list
// that is dropped with it: for work whose failures the caller handles
// itself (a candidate tried and refused, a value that may not read).
class UT_QuietErrors
{
public:
    UT_QuietErrors() : myMgr(UT_ErrorMgr::get())
    {
        if (myMgr)
            myMgr->pushErrorList(&myList);
    }
    ~UT_QuietErrors()
    {
        if (myMgr)
            myMgr->popErrorList();
    }
    UT_QuietErrors(const UT_QuietErrors &) = delete;
    UT_QuietErrors &operator=(const UT_QuietErrors &) = delete;

    // What was reported so far, for a caller that shows it itself.
    const UT_ErrorList &getErrors() const { return myList; }

private:
    UT_ErrorMgr *myMgr;
    UT_ErrorList myList;
};

#endif
