/*
 * Looks up parameters by runtime type, so a missing parameter or one of another kind comes back as
 * null, and itemOf() accepts that null, which lets the two calls be nested.
 */
#ifndef COP_MorphPrivate_h
#define COP_MorphPrivate_h

// The parameter list access the morph node's source files share.

#include "COP_Morph.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"

namespace {

inline PRM_NamedVarList *
listOf(const COP_Morph &node, const char *name)
{
    return dynamic_cast<PRM_NamedVarList *>(node.getParmList(name));
}

inline PRM_List *
itemOf(PRM_NamedVarList *list, unsigned i)
{
    return list ? dynamic_cast<PRM_List *>(list->getParm(i)) : nullptr;
}

const char *const theReferences[2] = {"connection_spline_references.source",
                                      "connection_spline_references.destination"};

} // namespace

#endif
