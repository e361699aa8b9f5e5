#ifndef XPR_TestContext_h
#define XPR_TestContext_h

#include "XPR_EvalContext.h"
#include "XPR_ExprNode.h"
#include "XPR_Functions.h"
#include "XPR_Parse.h"

#include "UT_CharString.h"
#include "UT_Value.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An evaluation context for tests: the function registry, a table of
// variables, a table of parameters keyed by "path:name" text (the time is
// recorded), and the errors reported, as "message@start-end".
// Like the context of an expression segment, it declares that it answers
// functions from the registry (see XPR_EvalContext); a test that needs the
// by-name path turns that off.
class XPR_TestContext : public XPR_EvalContext
{
public:
    XPR_TestContext() { setFunctionsFromRegistry(true); }
    XPR_Function *findFunction(const char *name) override
    {
        XPR_Functions *functions = XPR_Functions::get();
        return functions ? functions->findFunction(UT_CharString(name)) : nullptr;
    }
    bool getVariable(const char *name, UT_Value &result) override
    {
        auto it = variables.find(name);
        if (it == variables.end())
            return false;
        result = it->second;
        return true;
    }
    PREF_Value *findGlobal(const char *) override { return nullptr; }
    bool getParmValue(const std::vector<UT_Value> &path, const std::vector<UT_Value> &names,
                      const UT_Value &time, UT_Value &result) override
    {
        std::string key;
        for (const UT_Value &v : path)
            key += std::string("/") + v.getString();
        key += ":";
        for (size_t i = 0; i < names.size(); ++i)
            key += (i ? "." : "") + std::string(names[i].getString());
        lastTime = time;
        auto it = parms.find(key);
        if (it == parms.end())
            return false;
        result = it->second;
        return true;
    }
    void addError(const char *message, int start, int end) override
    {
        if (!errors.empty())
            errors += "; ";
        errors += std::string(message) + "@" + std::to_string(start) + "-" + std::to_string(end);
    }

    std::map<std::string, UT_Value> variables;
    std::map<std::string, UT_Value> parms;
    UT_Value lastTime;
    std::string errors;
};

// Compiles a text; null on a parse error.
inline std::unique_ptr<XPR_ExprNode> XPRtestCompile(const char *text)
{
    XPRsetInput(text);
    XPR_ExprNode *tree = XPRparse();
    XPRreleaseTokens();
    return std::unique_ptr<XPR_ExprNode>(tree);
}

// A value as "type text": "int 3", "float 0.5", "string \"a\"", "bool true";
// NaN floats as "float nan" whatever their sign.
inline std::string XPRtestShow(const UT_Value &value)
{
    if (value.getType() == UT_Value::FLOAT && std::isnan(value.getFloat()))
        return "float nan";
    UT_CharString text;
    value.toString(text, false);
    return std::string(UT_Value::getTypeName(value.getType())) + " "
         + (text.buffer() ? text.buffer() : "");
}

#endif
