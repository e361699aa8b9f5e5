#ifndef DC_ParmEntry_h
#define DC_ParmEntry_h

#include "UT_Value.h"

class PRM_Decl;
class UI_Feel;
class UI_Value;

// One parameter of a display-converter panel: the value that holds it now
// (owned by the panel), the widget that shows it (none for the file
// manager of a file parameter), the value last remembered (undefined until
// the first remember) and the declaration that gives its default.
struct DC_ParmEntry
{
    UI_Value *value = nullptr;
    UI_Feel *feel = nullptr;
    UT_Value remembered;
    const PRM_Decl *decl = nullptr;
};

#endif
