#ifndef LO_AttributesList_h
#define LO_AttributesList_h

#include "LO_AttributesListBase.h"

// The application's 21 attribute sets: 0 to 19 from the theme's base,
// button, edit field, slider and help colours with the base font; set 20 is
// never filled and keeps the marker colours. One instance, between start
// and stop (after the theme cache's start).
class LO_AttributesList : public LO_AttributesListBase
{
public:
    enum { NUM_SETS = 21 };

    static bool start();
    static void stop();
    static LO_AttributesList *get();

    ~LO_AttributesList() override;

    void loadAttributes() override;

private:
    LO_AttributesList();
};

#endif
