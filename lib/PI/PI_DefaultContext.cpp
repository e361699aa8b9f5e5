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
    return new PI_DefaultContext(myDeclarations);
}

bool PI_DefaultContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool) { return false; }
bool PI_DefaultContext::setBinaryParm(const void *, int64_t, int, const char *) { return false; }
bool PI_DefaultContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *) { return false; }
bool PI_DefaultContext::setSequenceParmRange(int, int) { return false; }
bool PI_DefaultContext::isParmUserSet(const char *) { return false; }
bool PI_DefaultContext::enableParm(bool, const char *) { return false; }
bool PI_DefaultContext::canSetParameter(const char *, const UT_Frame &) { return false; }
bool PI_DefaultContext::getNumInputs(int &) { return false; }
bool PI_DefaultContext::addInput() { return false; }
bool PI_DefaultContext::removeInput(int) { return false; }
bool PI_DefaultContext::addVarListGroup(const char *, const char *) { return false; }
bool PI_DefaultContext::removeVarListGroup(const char *, int) { return false; }
bool PI_DefaultContext::moveVarListGroup(const char *, int, int) { return false; }
bool PI_DefaultContext::getVarListSize(const char *, int &) { return false; }
bool PI_DefaultContext::isInputConnected(int) { return false; }
bool PI_DefaultContext::getInputDesc(CPI_ImageDesc &, int, float) { return false; }
bool PI_DefaultContext::getInputFullSize(int &, int &, int, float) { return false; }
bool PI_DefaultContext::getInputRange(UT_FrameRange &, int) { return false; }
