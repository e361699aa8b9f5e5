#include "pilutDefaultContext.h"

#include "OS_Printf.h"
#include "PRM_DeclList.h"
#include "UT_Value.h"

namespace
{
bool
refuse(const char *message)
{
    OSprintf("%s", message);
    return false;
}

const char *const theNoInputs = "LUT plugins don't have inputs!";
const char *const theNoVarLists = "LUT plugins cannot have var lists!";
const char *const theNoSequence = "LUT plugins cannot have a sequence range!";
} // namespace

pilutDefaultContext::pilutDefaultContext(const PRM_DeclList *declarations)
    : myDeclarations(declarations)
{
}

pilutDefaultContext::~pilutDefaultContext() = default;

bool
pilutDefaultContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &)
{
    if (!name || !myDeclarations)
        return false;
    for (int i = 0; i < myDeclarations->entries(); ++i)
    {
        const PRM_Decl &decl = (*myDeclarations)(i);
        if (decl.getName().isTerminated() && decl.getName().compare(name) == 0)
        {
            value = decl.getDefault().getValue();
            return true;
        }
    }
    return false;
}

bool
pilutDefaultContext::canSetParameter(const char *, const UT_Frame &)
{
    return true;
}

bool
pilutDefaultContext::isParmUserSet(const char *)
{
    return false;
}

bool
pilutDefaultContext::getGlobalFrameRange(int &start, int &end)
{
    OSprintf("LUT plugins cannot get the global frame range!");
    start = end = 0;
    return false;
}

PI_EvalContext *
pilutDefaultContext::clone() const
{
    return new pilutDefaultContext(myDeclarations);
}

bool
pilutDefaultContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool)
{
    return refuse("Set parm value should NOT be called here\n");
}

bool
pilutDefaultContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    return refuse("setBinaryParm should NOT be called here\n");
}

bool
pilutDefaultContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *)
{
    return refuse("LUT plugins cannot use binary parameters");
}

bool pilutDefaultContext::setSequenceParmRange(int, int) { return refuse(theNoSequence); }
bool pilutDefaultContext::getSequenceParmRange(int &, int &) { return refuse(theNoSequence); }
bool pilutDefaultContext::enableParm(bool, const char *) { return refuse("Enable parm can NOT be called here!"); }
bool pilutDefaultContext::getNumInputs(int &) { return refuse(theNoInputs); }
bool pilutDefaultContext::addInput() { return refuse(theNoInputs); }
bool pilutDefaultContext::removeInput(int) { return refuse(theNoInputs); }
bool pilutDefaultContext::isInputConnected(int) { return refuse(theNoInputs); }
bool pilutDefaultContext::addVarListGroup(const char *, const char *) { return refuse(theNoVarLists); }
bool pilutDefaultContext::removeVarListGroup(const char *, int) { return refuse(theNoVarLists); }
bool pilutDefaultContext::moveVarListGroup(const char *, int, int) { return refuse(theNoVarLists); }
bool pilutDefaultContext::getVarListSize(const char *, int &) { return refuse(theNoVarLists); }
bool pilutDefaultContext::getInputDesc(CPI_ImageDesc &, int, float) { return refuse("GetInputDesc cannot be called here!"); }
bool pilutDefaultContext::getInputFullSize(int &, int &, int, float) { return refuse("GetInputFullSize cannot be called here!"); }
bool pilutDefaultContext::getInputRange(UT_FrameRange &, int) { return refuse("GetInputRange can NOT be called here!"); }
