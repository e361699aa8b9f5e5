/*
 * Answers parameter queries from declared defaults when no node is there to evaluate them. The
 * context works on its own declarations, and a clone is built from the same ones.
 */
#include "PI_DefaultContext.h"

#include "UT_Value.h"

PI_DefaultContext::PI_DefaultContext(const PRM_DeclList &declarations)
    : myDeclarations(declarations)
{
}

PI_DefaultContext::~PI_DefaultContext() = default;

bool
PI_DefaultContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &)
{
    if (!name)
        return false;
    // A declaration is tested before its members, and the members before
    // the declarations that follow it.
    for (int i = 0; i < myDeclarations.entries(); ++i)
        if (const PRM_Decl *found = myDeclarations(i).find(name))
        {
            // The default is the same at each frame, so the time argument is ignored; value is
            // untouched when no declaration matches.
            value = found->getDefault().getValue();
            return true;
        }
    return false;
}

bool
PI_DefaultContext::getSequenceParmRange(int &start, int &end)
{
    start = end = 0;
    return false;
}

bool
PI_DefaultContext::getGlobalFrameRange(int &start, int &end)
{
    start = end = 0;
    return false;
}

PI_EvalContext *
PI_DefaultContext::clone() const
{
    // The caller owns the new context.
    return new PI_DefaultContext(myDeclarations);
}
