#ifndef XPR_Function_h
#define XPR_Function_h

#include "UT_Value.h"

#include <vector>

class UT_CharString;

// A function that expressions call by name, such as sin($F). One object
// serves every call; it has no state.
class XPR_Function
{
public:
    XPR_Function() = default;
    virtual ~XPR_Function();

    XPR_Function(const XPR_Function &) = delete;
    XPR_Function &operator=(const XPR_Function &) = delete;

    virtual int getNumArgs() const = 0;
    virtual const char *getName() const = 0;
    // One line for the expression editor: "sin( x ) : ...".
    virtual const char *getHelp() const = 0;
    // Stores the result (replacing the value's old type) and returns true;
    // false when the arguments do not suit the function, in which case the
    // result is left as it was (the evaluator passes the call node's value,
    // which must keep the latest successful result).
    virtual bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) = 0;

protected:
    // Argument conversions. Unlike the operators, they read no string as a
    // number and take no float as an integer.
    //   getFloatArg: float; int; bool as 1.0 or 0.0.
    //   getIntArg: int; bool as 1 or 0.
    //   getBoolArg: the truth value of a float, int or bool.
    //   getStringArg: strings.
    static bool getFloatArg(const UT_Value &value, float &out)
    {
        switch (value.getType())
        {
        case UT_Value::FLOAT: out = value.getFloat(); return true;
        case UT_Value::INT: out = float(value.getInt()); return true;
        case UT_Value::BOOL: out = value.getBool() ? 1.0f : 0.0f; return true;
        default: return false;
        }
    }
    static bool getIntArg(const UT_Value &value, int &out)
    {
        switch (value.getType())
        {
        case UT_Value::INT: out = value.getInt(); return true;
        case UT_Value::BOOL: out = value.getBool() ? 1 : 0; return true;
        default: return false;
        }
    }
    static bool getBoolArg(const UT_Value &value, bool &out);
    static bool getStringArg(const UT_Value &value, UT_CharString &out);
    // Reports the message through the current evaluation context (positions
    // 0 and 0); the caller then returns false.
    static void error(const char *message);
};

#endif
