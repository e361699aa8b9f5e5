/*
 * Holds one unowned instance pointer; destroying an instance clears it only if installed.
 */
#include "OP_ParmStd.h"

static OP_ParmStd *theInstance = nullptr;

OP_ParmStd::~OP_ParmStd()
{
    if (theInstance == this)
        theInstance = nullptr;
}

OP_ParmStd *
OP_ParmStd::get()
{
    return theInstance;
}

void
OP_ParmStd::install(OP_ParmStd *instance)
{
    theInstance = instance;
}
