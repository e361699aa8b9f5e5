/*
 * Maps a declaration to the concrete parameter class that implements it. Between start() and
 * stop(), PRM_Base holds a pointer to create(), which works from its arguments alone and reads
 * nothing from theCreator. Flags influence the choice just for the value types and static lists;
 * the other supported base types lead straight to one class.
 */
#include "PRM_Creator.h"

#include "OS_Printf.h"
#include "PRM_AnimCurve.h"
#include "PRM_Binary.h"
#include "PRM_Decl.h"
#include "PRM_MasterDeltaList.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_ParmDelta.h"
#include "PRM_ParmMaster.h"
#include "PRM_PlaceHolder.h"
#include "PRM_SampleRemap.h"
#include "PRM_Shape.h"
#include "PRM_StaticList.h"
#include "PRM_Tree.h"
#include "PRM_VarList.h"

namespace {
PRM_Creator *theCreator = nullptr;
}

// Calling it again keeps the existing factory and registers the same function once more, so one
// stop() undoes repeated starts.
bool
PRM_Creator::start()
{
    if (!theCreator)
        theCreator = new PRM_Creator;
    if (!theCreator)
        return false;
    PRM_Base::setCreateFunction(&PRM_Creator::create);
    return true;
}

void
PRM_Creator::stop()
{
    // The hook is cleared before the factory is deleted, so PRM_Base no longer points at create()
    // once get() returns null.
    PRM_Base::setCreateFunction(nullptr);
    delete theCreator;
    theCreator = nullptr;
}

PRM_Creator *
PRM_Creator::get()
{
    return theCreator;
}

PRM_Base *
PRM_Creator::create(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
{
    if (!decl)
        return nullptr;
    int type = decl->getBaseType();
    switch (type)
    {
    case PRM_TYPE_INT:
    case PRM_TYPE_INT_VECTOR:
    case PRM_TYPE_FLOAT:
    case PRM_TYPE_FLOAT_VECTOR:
    case PRM_TYPE_STRING:
        // The master flag is tested first and wins: flags of 0x60000 hold both the master and the
        // delta bit, and the result is a PRM_ParmMaster.
        if (decl->getFlags() & PRM_FLAG_MASTER)
            return new PRM_ParmMaster(owners, parent, decl);
        if (decl->getFlags() & PRM_FLAG_DELTA)
            return new PRM_ParmDelta(owners, parent, decl);
        return new PRM_Parm(owners, parent, decl);
    case PRM_TYPE_STATIC_LIST:
        if (decl->getFlags() & PRM_FLAG_MASTER_DELTA_LIST)
            return new PRM_MasterDeltaList(owners, parent, decl);
        return new PRM_StaticList(owners, parent, decl);
    case PRM_TYPE_TREE:
        return new PRM_Tree(owners, parent, decl);
    case PRM_TYPE_BINARY:
        return new PRM_Binary(owners, parent, decl);
    case PRM_TYPE_BUTTON:
    case PRM_TYPE_DISPLAY_STRING:
        return new PRM_PlaceHolder(owners, parent, decl);
    case PRM_TYPE_ANIM_CURVE:
        return new PRM_AnimCurve(owners, parent, decl);
    case PRM_TYPE_VAR_LIST:
        return new PRM_VarList(owners, parent, decl);
    case PRM_TYPE_NAMED_VAR_LIST:
        return new PRM_NamedVarList(owners, parent, decl);
    case PRM_TYPE_SHAPE:
        return new PRM_Shape(owners, parent, decl);
    case PRM_TYPE_SAMPLE_REMAP:
        return new PRM_SampleRemap(owners, parent, decl);
    case PRM_TYPE_TRANSFORM:
        OS_NOT_REACHED("Transform parameter type not implemented");
    case PRM_TYPE_COLOR:
        OS_NOT_REACHED("Color parameter type not implemented");
    default:
        // The type is printed in hex, so PRM_TYPE_NONE, which is 17, shows up as 11.
        OSprintf("Parameter type: %x\n", unsigned(type));
        OS_NOT_REACHED("Unknown parameter type");
    }
}
