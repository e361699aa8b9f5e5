#ifndef XPR_EvalContext_h
#define XPR_EvalContext_h

#include <vector>

class PREF_Value;
class UT_Value;
class XPR_Function;

// What an expression asks of its surroundings: functions, variables, project
// globals, the values of other parameters, and where errors go. Every thread
// has its own stack of contexts; evaluation asks the top one, and a context
// passes what it does not know to the context below it (getPrevious).
//
// The stack does not own the contexts; the code that pushes one (usually a
// local object) pops it again, in reverse order. A context object itself
// holds no stack state, so one context (a node's, say) may be pushed on
// several threads at once, or several times on one thread.
class XPR_EvalContext
{
public:
    XPR_EvalContext() = default;
    virtual ~XPR_EvalContext();

    XPR_EvalContext(const XPR_EvalContext &) = delete;
    XPR_EvalContext &operator=(const XPR_EvalContext &) = delete;

    // The function a call of this name invokes, or null.
    virtual XPR_Function *findFunction(const char *name) = 0;
    // Whether findFunction answers exactly as the function registry
    // (XPR_Functions::lookup) does. While such a context is the current
    // one, a call invokes the function its name resolved to when the
    // expression was compiled, looked up again only when the registry has
    // changed since, instead of asking findFunction on every evaluation.
    // Off unless the context's class turns it on.
    bool getFunctionsFromRegistry() const { return myFunctionsFromRegistry; }
    void setFunctionsFromRegistry(bool on) { myFunctionsFromRegistry = on; }
    // Stores the value of the variable (name without the $); false when
    // there is no such variable.
    virtual bool getVariable(const char *name, UT_Value &result) = 0;
    // A variable whose value is a float the context keeps itself (the time
    // of an expression segment). While the context is the current one, a
    // variable of exactly this name reads the float where it lies instead
    // of asking getVariable, which must answer the name with the same
    // float. Null (the default): no such variable. The name and the float
    // stay valid as long as the context does.
    const char *getFloatVariableName() const { return myFloatVariableName; }
    const float *getFloatVariable() const { return myFloatVariable; }
    void setFloatVariable(const char *name, const float *value)
    {
        myFloatVariableName = value ? name : nullptr;
        myFloatVariable = name ? value : nullptr;
    }
    // The project global of that name, or null.
    virtual PREF_Value *findGlobal(const char *name) = 0;
    // Stores the value of the parameter named by the path (node names, empty
    // for the current node) and the dotted name parts, at the time (empty
    // for the current time); false when it cannot be found or evaluated.
    virtual bool getParmValue(const std::vector<UT_Value> &path,
                              const std::vector<UT_Value> &names,
                              const UT_Value &time, UT_Value &result) = 0;
    // Reports an error of the expression text range start..end (both 0 when
    // a function reports).
    virtual void addError(const char *message, int start, int end) = 0;

    // The calling thread's stack.
    static void push(XPR_EvalContext *context);
    // Removes the top context; nothing happens on an empty stack.
    static void pop();
    // The top context of the calling thread, or null.
    static XPR_EvalContext *getCurrent() { return theCurrent; }

    // The context below this one on the calling thread's stack (null at the
    // bottom). A context pushed more than once counts at its lowest place,
    // so a walk down through previous contexts always ends. For a context
    // that is not on the calling thread's stack: the one set by setPrevious,
    // or null.
    XPR_EvalContext *getPrevious() const;
    // Changes the context below this one: on the calling thread's stack when
    // this context is on it (its lowest place), else the stored one.
    void setPrevious(XPR_EvalContext *previous);

private:
    XPR_EvalContext *myPrevious = nullptr;
    const char *myFloatVariableName = nullptr;
    const float *myFloatVariable = nullptr;
    bool myFunctionsFromRegistry = false;

    // The top of the calling thread's stack, kept beside the stack so that
    // evaluation reads it without a call.
    static inline thread_local XPR_EvalContext *theCurrent = nullptr;
};

#endif
