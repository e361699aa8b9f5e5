#ifndef ICON_Table_h
#define ICON_Table_h

#include "ICON_TableRow.h"

// Hands a built-in icon table to the icon registry of the X layer.
class ICON_Table
{
public:
    // Registers the rows from the first under their names, with magenta as
    // the transparent colour (the colour the icon catalogue looks its
    // pictures up with), until the null row or the first icon the registry
    // does not keep; that one is named in a printed warning. Answers the
    // number of icons registered.
    static int registerRows(const ICON_TableRow *rows);
};

#endif
