#ifndef VONK_RetimeManagerPrivate_h
#define VONK_RetimeManagerPrivate_h

// The request priority, metadata ownership and failure reporting the retime
// manager's source files share.

#include "MSG_Queue.h"
#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <memory>
#include <string>

namespace
{

// The priority of every request of a retime.
const int theRetimePriority = 10;

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

inline void
failedBecause(const char *text)
{
    OSprintf("failed because : '%s'\n", text ? text : "");
}

// Every message of the list, one "failed because" line each.
inline void
printFailures(const UT_ErrorList &errors)
{
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        UT_CharString text;
        errors.getError(i)->getMessage(text);
        failedBecause(text.buffer());
    }
}

inline void
quitLoop()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->quit(0);
}

// Lets the error list of the scope collect what the calling thread
// reports.
class ErrorScope
{
public:
    explicit ErrorScope(UT_ErrorList &list) : myMgr(UT_ErrorMgr::get())
    {
        if (myMgr)
            myMgr->pushErrorList(&list);
    }
    ~ErrorScope()
    {
        if (myMgr)
            myMgr->popErrorList();
    }
    ErrorScope(const ErrorScope &) = delete;
    ErrorScope &operator=(const ErrorScope &) = delete;

private:
    UT_ErrorMgr *myMgr;
};

inline void
addText(const std::string &text)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
}

} // namespace

#endif
