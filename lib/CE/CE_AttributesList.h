#ifndef CE_AttributesList_h
#define CE_AttributesList_h

#include "LO_AttributesListBase.h"

// The curve editor's look attributes, all with option 0 in the theme's
// base font: set 0 the canvas background and grid, set 1 the axes, set 2
// one curve, set 3 the time scooter. Read again when the theme changes.
class CE_AttributesList : public LO_AttributesListBase
{
public:
    static bool start();
    static void stop();
    // Null before start and after stop.
    static CE_AttributesList *get();
    // Set n of the list; null while stopped.
    static LO_Attributes *getSet(int n);

    ~CE_AttributesList() override;

    void loadAttributes() override;

    static constexpr int NUM_SETS = 4;
    enum
    {
        CANVAS = 0,
        AXIS = 1,
        CURVE = 2,
        SCOOTER = 3
    };

private:
    CE_AttributesList();
};

#endif
