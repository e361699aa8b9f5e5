/*
 * Resolves what an expression asks for while it is evaluated for a node: variables, project
 * globals and node parameters. A variable takes the first value found in a fixed order: an input
 * image's size or white level, the project's globals, the environment, then the previous context.
 * Image variables, and parameters read without a time, use the frame of the innermost context.
 */
#include "OP_ExprContext.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "OP_ParmFinder.h"
#include "OS_Env.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <climits>
#include <cstring>
#include <string>

OP_ExprContext::~OP_ExprContext() = default;

XPR_Function *
OP_ExprContext::findFunction(const char *)
{
    return nullptr;
}

const char *
OP_ExprContext::getProjectName() const
{
    return myNode ? myNode->getProjectName().buffer() : nullptr;
}

float
OP_ExprContext::currentFrame()
{
    XPR_EvalContext *innermost = XPR_EvalContext::getCurrent();
    // If this context is itself the innermost, the frame is 0: looking F up here would go through
    // the project globals and could add an error.
    if (!innermost || innermost == this)
        return 0.0f;
    const char *fast = innermost->getFloatVariableName();
    if (fast && std::strcmp(fast, "F") == 0)
        return *innermost->getFloatVariable();
    UT_Value frame;
    if (!innermost->getVariable("F", frame))
        return 0.0f;
    if (frame.getType() == UT_Value::FLOAT)
        return frame.getFloat();
    if (frame.getType() == UT_Value::INT)
        return float(frame.getInt());
    return 0.0f;
}

// Reads W, H or Z with an optional input index: W is the width of input 0, H1 the height of input
// 1. Node and name must be non-null, which getVariable checks first. On false the lookup goes on,
// so a global named W is still found when the input gives no size.
bool
OP_ExprContext::getImageVariable(const char *name, UT_Value &result)
{
    char letter = name[0];
    if (letter != 'W' && letter != 'H' && letter != 'Z')
        return false;
    unsigned long index = 0;
    // Where unsigned long is wider than unsigned, an index of 4294967296 would otherwise be cast
    // to 0 and read the first input.
    if (name[1] && (!UTparseULong(name + 1, &index) || index > UINT_MAX))
        return false;
    IM_Context context{UT_Frame(currentFrame())};
    if (letter == 'Z')
    {
        IM_ImgDesc desc;
        if (!myNode->getInputInfo(desc, context, unsigned(index)))
            return false;
        switch (desc.getBitDepth())
        {
        case 0: result = UT_Value(255.0f); return true;
        case 1: result = UT_Value(65535.0f); return true;
        case 2: result = UT_Value(1.0f); return true;
        // A depth not yet determined has no white level.
        default: return false;
        }
    }
    int width = 0, height = 0;
    if (!myNode->getInputFullSize(width, height, context, unsigned(index)))
        return false;
    result = UT_Value(float(letter == 'W' ? width : height));
    return true;
}

bool
OP_ExprContext::getVariable(const char *name, UT_Value &result)
{
    if (myNode && name && *name && getImageVariable(name, result))
        return true;

    PREF_Manager *prefs = PREF_Manager::get();
    const char *project = getProjectName();
    PREF_Group *globals = nullptr;
    if (prefs && project && name && *name)
    {
        std::string path = std::string(project) + "/Globals";
        globals = prefs->findGroup(path.c_str());
    }
    if (globals)
    {
        UT_CharString text;
        if (PREF_Value *value = globals->findValue(name))
        {
            if (value->getString(text))
            {
                result = UT_Value(text.buffer() ? text.buffer() : "");
                return true;
            }
            addError(("Can't get project global '" + std::string(name) + "'").c_str(), 0, 0);
        }
        else
        {
            // The environment is asked just for names the globals lack; a global that exists but
            // yields no string is reported instead.
            OS_Env *env = OS_Env::get();
            if (env && env->getString(name, text))
            {
                result = UT_Value(text.buffer() ? text.buffer() : "");
                return true;
            }
            addError(("Variable '" + std::string(name) + "' doesn't exist").c_str(), 0, 0);
        }
    }

    XPR_EvalContext *previous = getPrevious();
    return previous && previous->getVariable(name, result);
}

// Unlike getVariable, this neither asks the environment nor adds an error: null stands alike for
// no project, no name, no group or no value.
PREF_Value *
OP_ExprContext::findGlobal(const char *name)
{
    PREF_Manager *prefs = PREF_Manager::get();
    const char *project = getProjectName();
    if (!prefs || !project || !name || !*name)
        return nullptr;
    std::string path = std::string(project) + "/Globals";
    PREF_Group *globals = prefs->findGroup(path.c_str());
    return globals ? globals->findValue(name) : nullptr;
}

bool
OP_ExprContext::getParmValue(const std::vector<UT_Value> &path,
                             const std::vector<UT_Value> &names, const UT_Value &time,
                             UT_Value &result)
{
    if (!myNode)
        return false;
    float frame = 0.0f;
    // An undefined time means the current frame; a type not listed here, such as a string, leaves
    // frame 0.
    switch (time.getType())
    {
    case UT_Value::UNDEFINED: frame = currentFrame(); break;
    case UT_Value::FLOAT: frame = time.getFloat(); break;
    case UT_Value::INT: frame = float(time.getInt()); break;
    default: break;
    }

    OP_Node *target = myNode;
    if (!path.empty())
    {
        // Path items are resolved from the topmost ancestor, wherever the node sits; an empty path
        // keeps the node itself.
        OP_Node *root = myNode;
        while (root->getParentNode())
            root = root->getParentNode();
        // Only a network holds nodes to look for.
        target = root->isNetwork() ? root->findNodeByPathItems(path) : nullptr;
    }
    if (!target)
        return false;

    UT_CharString name;
    OP_ParmFinder::joinNames(names, name);
    PRM_Parm *parm = target->getParm(name.buffer());
    return parm && parm->evaluate(result, UT_Frame(frame));
}

// A null message is reported as empty text, and without an error manager the message is dropped.
void
OP_ExprContext::addError(const char *message, int, int)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_TEXT>(message ? message : "");
}
