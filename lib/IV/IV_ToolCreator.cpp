/*
 * Describes one kind of tool and makes its tools through a function pointer; label and name are
 * stored as bare pointers, so their strings must outlive the creator.
 */
#include "IV_ToolCreator.h"

IV_ToolCreator::IV_ToolCreator(const char *label, const char *name, CreateFunc create, bool keep,
                               bool expandedByDefault)
    : myLabel(label), myName(name), myCreate(create), myKeep(keep),
      myExpandedByDefault(expandedByDefault)
{
}

IV_ToolCreator::~IV_ToolCreator()
{
    myLabel = nullptr;
    myName = nullptr;
    myCreate = nullptr;
}

IV_Tool *
IV_ToolCreator::create(IV_State *state)
{
    return myCreate ? myCreate(this, state) : nullptr;
}
