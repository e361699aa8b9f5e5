#ifndef FC_EvalContext_h
#define FC_EvalContext_h

#include "XPR_EvalContext.h"

#include "UT_Frame.h"

// The context an expression segment pushes while it evaluates: it answers
// the variable F with the time being evaluated and the functions from the
// function registry, and passes every other question to the context below
// it (typically the node's).
class FC_EvalContext : public XPR_EvalContext
{
public:
    FC_EvalContext() : FC_EvalContext(UT_Frame(1.0f)) {}
    explicit FC_EvalContext(const UT_Frame &time) : myTime(time), myFrame(float(time))
    {
        // Expressions read F where it lies (see getFloatVariable).
        setFloatVariable("F", &myFrame);
    }
    ~FC_EvalContext() override;

    void setTime(const UT_Frame &time)
    {
        myTime = time;
        myFrame = float(time);
    }
    const UT_Frame &getTime() const { return myTime; }

    XPR_Function *findFunction(const char *name) override;
    // "F" (exactly) is the time as a float.
    bool getVariable(const char *name, UT_Value &result) override;
    PREF_Value *findGlobal(const char *name) override;
    bool getParmValue(const std::vector<UT_Value> &path,
                      const std::vector<UT_Value> &names,
                      const UT_Value &time, UT_Value &result) override;
    // An abort error of the calling thread's current list whose text is the
    // message; the positions are not used.
    void addError(const char *message, int start, int end) override;

private:
    UT_Frame myTime;
    // The time as the variable F answers it.
    float myFrame;
};

#endif
