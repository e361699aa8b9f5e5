#ifndef OP_CookState_h
#define OP_CookState_h

#include "OP_Notify.h"

// The cooking state a node's cook-state listeners are shown: how many uses
// of its steps are open, and whether the last one reported executing or
// caching (0: neither, as after a begin or an end).
struct OP_CookState
{
    int open = 0;
    int phase = 0;

    bool isIdle() const { return open == 0 && phase == 0; }
    void apply(int code)
    {
        switch (code)
        {
        case OP_NOTIFY_EXEC_BEGIN:
            ++open;
            phase = 0;
            break;
        case OP_NOTIFY_EXEC_END:
            if (open > 0)
                --open;
            phase = 0;
            break;
        default:
            phase = code;
            break;
        }
    }
};

#endif
