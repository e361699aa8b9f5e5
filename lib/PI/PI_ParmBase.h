#ifndef PI_ParmBase_h
#define PI_ParmBase_h

class PI_EvalContext;

// The base of host objects whose plug-ins have parameters edited in a
// panel: the panel tells the object when one of them changed.
class PI_ParmBase
{
public:
    PI_ParmBase() = default;
    virtual ~PI_ParmBase();

    // Calls the plug-in's change function under the context; name null
    // means "any parameter".
    virtual void parmChanged(PI_EvalContext *context, const char *name) = 0;
};

#endif
