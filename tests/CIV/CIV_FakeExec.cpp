/*
 * Takes the place of the viewer's execution target and keeps what is submitted. submit stores each
 * list as a request under a rising number, computing it first when run is set, and answer later
 * reports on the newest request.
 */
#include "CIV_FakeExec.h"

#include "EXEC_ProcessNode.h"
#include "IM_Op.h"
#include "UI_Object.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <typeinfo>

#include <cstdint>
#include <cstdio>

int
CIV_FakeExec::submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
                     int sliceLimit)
{
    Request request;
    // The request owns the list from here on, and frees it when the request is removed.
    request.list.reset(list);
    request.requester = requester;
    request.priority = priority;
    request.sliceLimit = sliceLimit;
    request.number = myNext++;
    if (run && list)
    {
        UT_ErrorList errors;
        UT_ErrorMgr *mgr = UT_ErrorMgr::get();
        // A list of its own gathers the errors of the computation for the printout below; it is
        // popped before it goes out of scope.
        if (mgr)
            mgr->pushErrorList(&errors);
        list->prepare();
        uint64_t bytes = 0;
        const bool planned = list->plan(bytes);
        EXEC_ProcessNode *failed = planned ? list->execute() : nullptr;
        // Both are needed: failed is also null when planning failed and nothing was executed.
        request.computed = planned && !failed;
        if (mgr)
            mgr->popErrorList();
        if (!request.computed)
        {
            UT_CharString text;
            errors.getMessages(text);
            std::printf("fake exec: planned %d, failed %s: %s\n", int(planned),
                        failed && failed->getOp() ? typeid(*failed->getOp()).name() : "-",
                        text.buffer() ? text.buffer() : "");
        }
    }
    requests.push_back(std::move(request));
    return requests.back().number;
}

void
CIV_FakeExec::answer(UI_Object &to, int type)
{
    if (requests.empty())
        return;
    EXEC_Notify note(type);
    note.setRequestNumber(unsigned(requests.back().number));
    delete to.handleMessage(&note);
}
