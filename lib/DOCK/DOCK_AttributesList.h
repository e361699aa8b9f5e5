#ifndef DOCK_AttributesList_h
#define DOCK_AttributesList_h

#include "LO_AttributesListBase.h"

// The docking system's twelve attribute sets, fed from the theme: title
// bars and their buttons, strips, work areas and their splits, view frames,
// shutters and corner views. One instance, between start and stop; a theme
// change refills the sets in place.
class DOCK_AttributesList : public LO_AttributesListBase
{
public:
    enum { NUM_SETS = 12 };

    // Makes and fills the list; false when it could not be made.
    static bool start();
    static void stop();
    static DOCK_AttributesList *get();
    // Set n of the list; null without the list or beyond its end.
    static LO_Attributes *getSet(int n);

    ~DOCK_AttributesList() override;

    void loadAttributes() override;

private:
    DOCK_AttributesList();
};

#endif
