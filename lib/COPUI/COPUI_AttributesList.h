#ifndef COPUI_AttributesList_h
#define COPUI_AttributesList_h

#include "LO_AttributesListBase.h"

// The six attribute sets of the node menus' looks: the theme's base font
// and foreground on the plain, the first and the second highlight
// background, raised (sets 0 to 2) and flat (sets 3 to 5).
class COPUI_AttributesList : public LO_AttributesListBase
{
public:
    static bool start();
    static void stop();
    static COPUI_AttributesList *get();

    ~COPUI_AttributesList() override;

    void loadAttributes() override;

    static constexpr int NUM_SETS = 6;

private:
    COPUI_AttributesList();
};

#endif
