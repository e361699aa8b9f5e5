#ifndef COP_QuietErrors_h
#define COP_QuietErrors_h

#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

// While it lives, what the calling thread reports goes to a private list
// that is dropped with it.
class COP_QuietErrors
{
public:
    COP_QuietErrors() : myMgr(UT_ErrorMgr::get())
    {
        if (myMgr)
            myMgr->pushErrorList(&myList);
    }
    ~COP_QuietErrors()
    {
        if (myMgr)
            myMgr->popErrorList();
    }
    COP_QuietErrors(const COP_QuietErrors &) = delete;
    COP_QuietErrors &operator=(const COP_QuietErrors &) = delete;

private:
    UT_ErrorMgr *myMgr;
    UT_ErrorList myList;
};

#endif
