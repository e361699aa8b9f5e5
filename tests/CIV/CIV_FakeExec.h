#ifndef CIV_FakeExec_h
#define CIV_FakeExec_h

#include "CIV_ExecSubmit.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "MSG_Address.h"

#include <memory>
#include <vector>

class UI_Object;

// Stands in for the executioner: keeps every list submitted to the
// viewer's clients, with its requester, priority and slice limit, and
// answers when the test says so. With run set, a list is computed on the
// spot (on this thread) before it is kept.
class CIV_FakeExec : public CIV_ExecSubmit::Target
{
public:
    struct Request
    {
        std::unique_ptr<EXEC_ProcessList> list;
        MSG_Address requester;
        int priority = 0;
        int sliceLimit = 0;
        int number = 0;
        bool computed = false;
    };

    CIV_FakeExec() { CIV_ExecSubmit::setTarget(this); }
    ~CIV_FakeExec() override { CIV_ExecSubmit::setTarget(nullptr); }

    int submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
               int sliceLimit) override;
    // Sends the answer of the last request to the object (as the queue
    // would deliver it).
    void answer(UI_Object &to, int type);

    std::vector<Request> requests;
    bool run = false;

private:
    int myNext = 1;
};

#endif
