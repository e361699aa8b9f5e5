#ifndef WS_AttributesList_h
#define WS_AttributesList_h

#include "LO_AttributesListBase.h"
#include "UT_Color.h"

// The worksheet's theme colours: nineteen named colours that tiles, marks
// and wires draw with, and six attribute sets for the worksheet's looks
// (wires and inputs on sets 0 to 2, clone links on 3, expression links on
// 4, underlays on 5). Everything is read again when the theme changes.
class WS_AttributesList : public LO_AttributesListBase
{
public:
    static bool start();
    static void stop();
    // Null before start and after stop.
    static WS_AttributesList *get();

    ~WS_AttributesList() override;

    void loadAttributes() override;

    static const int NUM_SETS = 6;
    // The connection colours by index: 0 the output background, 1 to 5 the
    // five connection colours, 6 the selected connection.
    static const int NUM_CONNECTION_COLORS = 7;

    const UT_Color &getNodeColor() const { return myColors[NODE]; }
    const UT_Color &getNormalStateColor() const { return myColors[NORMAL]; }
    const UT_Color &getSelectedColor() const { return myColors[SELECTED]; }
    const UT_Color &getExecutingColor() const { return myColors[EXECUTING]; }
    const UT_Color &getCachingColor() const { return myColors[CACHING]; }
    const UT_Color &getPendingColor() const { return myColors[PENDING]; }
    const UT_Color &getCloneColor() const { return myColors[CLONE]; }
    const UT_Color &getAnimatedColor() const { return myColors[ANIMATED]; }
    const UT_Color &getViewerColor() const { return myColors[VIEWER]; }
    const UT_Color &getErrorColor() const { return myColors[ERROR_COLOR]; }
    const UT_Color &getWarningColor() const { return myColors[WARNING]; }
    const UT_Color &getTextColor() const { return myColors[TEXT]; }
    const UT_Color &getOutputBackgroundColor() const { return myColors[OUTPUT_BACKGROUND]; }
    // Index 0 to 6 as above; outside, the output background.
    const UT_Color &getConnectionColor(int index) const;

private:
    enum
    {
        NODE,
        NORMAL,
        SELECTED,
        EXECUTING,
        CACHING,
        PENDING,
        CLONE,
        ANIMATED,
        VIEWER,
        ERROR_COLOR,
        WARNING,
        TEXT,
        OUTPUT_BACKGROUND,
        CONNECTION_1,
        NUM_COLORS = CONNECTION_1 + 6
    };

    WS_AttributesList();

    UT_Color myColors[NUM_COLORS];
};

#endif
