#ifndef SI_Separator_h
#define SI_Separator_h

#include "UI_Feel.h"

// The plain line between groups of items in menus and panels: the shared
// separator look, vertical or horizontal, its natural size from the look,
// stretching along the line.
class SI_Separator : public UI_Feel
{
public:
    explicit SI_Separator(bool vertical);
    ~SI_Separator() override;
};

#endif
