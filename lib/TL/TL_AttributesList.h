#ifndef TL_AttributesList_h
#define TL_AttributesList_h

#include "LO_AttributesListBase.h"

// The clip editor's look attributes, all in the base font: set 0 the
// timeline background and ruler, set 1 the strips and the drag window,
// set 2 base colours with option 1, set 3 the current-frame highlight
// (the time scooter's colours). Read again when the theme changes.
class TL_AttributesList : public LO_AttributesListBase
{
public:
    static bool start();
    static void stop();
    // Null before start and after stop.
    static TL_AttributesList *get();

    ~TL_AttributesList() override;

    void loadAttributes() override;

    static constexpr int NUM_SETS = 4;
    enum
    {
        BACKGROUND = 0,
        STRIP = 1,
        BASE = 2,
        HIGHLIGHT = 3
    };

private:
    TL_AttributesList();
};

#endif
