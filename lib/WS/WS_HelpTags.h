#ifndef WS_HelpTags_h
#define WS_HelpTags_h

struct UT_PopupHelpEntry;

// The pop-up help of the worksheet's feels: the canvas, tiles, inputs,
// outputs, wires, exported connections, underlays and the buttons of the
// worksheet's strips. Registered with the pop-up help manager when the
// worksheet starts.
class WS_HelpTags
{
public:
    // The table, ended by a row with a null key.
    static const UT_PopupHelpEntry *getTable();
    // Adds the table to the pop-up help manager; false without one.
    static bool registerHelp();
};

#endif
