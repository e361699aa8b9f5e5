/*
 * Stores a toolbar's values with its own copy of the parameter declarations; a null list becomes
 * an empty one, so getDeclarations never returns null.
 */
#include "PI_ToolbarInfo.h"

#include "PRM_DeclList.h"

PI_ToolbarInfo::PI_ToolbarInfo(const char *name, const char *label, int placement,
                               bool firstOption, bool secondOption,
                               const PRM_DeclList *declarations)
    : myName(name),
      myLabel(label),
      myPlacement(placement),
      myFirstOption(firstOption),
      mySecondOption(secondOption),
      myDeclarations(declarations ? new PRM_DeclList(*declarations) : new PRM_DeclList)
{
}

PI_ToolbarInfo::~PI_ToolbarInfo()
{
    delete myDeclarations;
}
