#ifndef XPR_Plugin_h
#define XPR_Plugin_h

#include "XPR_Function.h"

#include <vector>

class PI_Expression;

// An expression function supplied by an expression plug-in. It lives with
// the plug-in layer, which links the expression module (never the other
// way round), and reaches the function registry through its plug-in loader.
class XPR_Plugin : public XPR_Function
{
public:
    // Makes the host object for the plug-in of that name; none for a null
    // name.
    explicit XPR_Plugin(const char *name);
    ~XPR_Plugin() override;

    XPR_Plugin(const XPR_Plugin &) = delete;
    XPR_Plugin &operator=(const XPR_Plugin &) = delete;

    int getNumArgs() const override;
    const char *getName() const override;
    const char *getHelp() const override;
    // The plug-in's result as a float; false without a plug-in, with an
    // argument count outside the plug-in's limits, with an argument that
    // is not a number, or when the plug-in fails.
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override;

    // The registry's plug-in loader: one function per registered
    // expression plug-in, in name order.
    static void loadAll(std::vector<XPR_Function *> &functions);

private:
    PI_Expression *myExpression = nullptr;
};

#endif
