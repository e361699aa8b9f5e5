#include "XPR_EvalContext.h"

namespace {

// One place of the stack: the context and the context below it.
struct Entry
{
    XPR_EvalContext *context;
    XPR_EvalContext *previous;
};

// The stack of the calling thread; the executioner and the main thread
// evaluate parameters independently.
thread_local std::vector<Entry> theStack;

// The lowest place of the context on the calling thread's stack, or null.
Entry *findLowest(const XPR_EvalContext *context)
{
    for (Entry &e : theStack)
        if (e.context == context)
            return &e;
    return nullptr;
}

} // namespace

XPR_EvalContext::~XPR_EvalContext() = default;

void
XPR_EvalContext::push(XPR_EvalContext *context)
{
    theStack.push_back(Entry{context, getCurrent()});
    theCurrent = context;
}

void
XPR_EvalContext::pop()
{
    if (!theStack.empty())
        theStack.pop_back();
    theCurrent = theStack.empty() ? nullptr : theStack.back().context;
}

XPR_EvalContext *
XPR_EvalContext::getPrevious() const
{
    if (const Entry *e = findLowest(this))
        return e->previous;
    return myPrevious;
}

void
XPR_EvalContext::setPrevious(XPR_EvalContext *previous)
{
    if (Entry *e = findLowest(this))
        e->previous = previous;
    else
        myPrevious = previous;
}
