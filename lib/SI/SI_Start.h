#ifndef SI_Start_h
#define SI_Start_h

struct UT_PopupHelpEntry;

// Bringing the standard-widget module up and down, in two halves each:
// start makes the module's shared objects and registers its message types
// and pop-up help, startPrefs makes its preference caches; stop and
// stopPrefs undo them. A start stops at the first step that fails and
// returns false, leaving the earlier steps done; the stops tolerate steps
// that never ran, and a second stop changes nothing.
class SI_Start
{
public:
    static bool start();
    static bool startPrefs();
    static void stop();
    static void stopPrefs();

    // The module's pop-up help, ended by a row with a null key.
    static const UT_PopupHelpEntry *getHelpTable();
};

#endif
