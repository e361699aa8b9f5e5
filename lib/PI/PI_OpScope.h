#ifndef PI_OpScope_h
#define PI_OpScope_h

#include "PI_PluginMgr.h"

// Makes an evaluation op the calling thread's current one for the lifetime
// of the scope; nothing is pushed for a null op or without a manager.
class PI_OpScope
{
public:
    explicit PI_OpScope(PI_EvalOp *op) : myMgr(op ? PI_PluginMgr::get() : nullptr)
    {
        if (myMgr)
            myMgr->pushOpContext(op);
    }
    ~PI_OpScope()
    {
        if (myMgr)
            myMgr->popOpContext();
    }

    PI_OpScope(const PI_OpScope &) = delete;
    PI_OpScope &operator=(const PI_OpScope &) = delete;

private:
    PI_PluginMgr *myMgr;
};

#endif
