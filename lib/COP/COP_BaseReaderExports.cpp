#include "COP_BaseReader.h"

#include "COP_BaseReaderPrivate.h"
#include "COP_Error.h"
#include "COP_Network.h"

#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_Selection.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_LoadFixups.h"
#include "PRM_StaticList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

OP_Node *
COP_BaseReader::findExportChild(const char *name, const char *notGroup)
{
    OP_Node *node = getCurrentNode();
    if (!node || !node->isNetwork())
    {
        error(notGroup);
        return nullptr;
    }
    OP_Node *child = node->findChild(name);
    if (!child)
    {
        error("No such node");
        refuseStatement();
    }
    return child;
}

void
COP_BaseReader::exportInput(const char *name, int index)
{
    OP_Node *child = findExportChild(name, "Inputs can only be specified in group nodes");
    if (!child)
        return;
    // A node whose inputs are optional has no slot for an exported input
    // that nothing feeds inside (its input list reads as empty): the next
    // slot is made here, as it was when the input was exported.
    if (index >= 0 && unsigned(index) == child->getNumInputs() &&
        (child->getMaxInputs() < 0 || index < child->getMaxInputs()))
        child->ensureInput(unsigned(index));
    if (index < 0 || unsigned(index) >= child->getNumInputs())
    {
        error("The node doesn't have that many inputs");
        return;
    }
    if (child->isInputExported(unsigned(index)))
    {
        error("Input is already exported");
        return;
    }
    child->exportInput(unsigned(index), true);
}

void
COP_BaseReader::exportOutput(const char *name, int index)
{
    OP_Node *child = findExportChild(name, "Outputs can only be specified in group nodes");
    if (!child)
        return;
    if (index < 0 || unsigned(index) >= child->getNumOutputs())
    {
        error("The node doesn't have that many inputs");
        return;
    }
    if (child->isOutputExported(unsigned(index)))
    {
        error("Output is already exported");
        return;
    }
    child->exportOutput(unsigned(index), true);
}

void
COP_BaseReader::importParm(const char *name, const char *parm, const char *newName)
{
    OP_Node *node = getCurrentNode();
    if (!node || !node->isNetwork())
    {
        error("Import only works inside of group nodes");
        return;
    }
    OP_Node *child = node->findChild(name);
    if (!child)
    {
        error("Couldn't find node to import from");
        refuseStatement();
        return;
    }
    PRM_Base *source = child->findParm(parm);
    if (!source)
    {
        error("Couldn't find parameter to import");
        return;
    }
    node->importParm(child, source->getId(), newName);
}
