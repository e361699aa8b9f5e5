#ifndef PI_ContextScope_h
#define PI_ContextScope_h

#include "PI_PluginMgr.h"

// Makes an evaluation context the calling thread's current one for the
// lifetime of the scope; nothing is pushed for a null context or without a
// manager.
class PI_ContextScope
{
public:
    explicit PI_ContextScope(PI_EvalContext *context)
        : myMgr(context ? PI_PluginMgr::get() : nullptr)
    {
        if (myMgr)
            myMgr->pushContext(context);
    }
    ~PI_ContextScope()
    {
        if (myMgr)
            myMgr->popContext();
    }

    PI_ContextScope(const PI_ContextScope &) = delete;
    PI_ContextScope &operator=(const PI_ContextScope &) = delete;

private:
    PI_PluginMgr *myMgr;
};

#endif
