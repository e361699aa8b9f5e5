#ifndef DOCK_Error_h
#define DOCK_Error_h

// The "DOCK" error table: the texts with which the docking classes report
// requests they cannot carry out into the calling thread's error list. The
// code is the index into the table; the docking module registers it when
// it starts.
class DOCK_Error
{
public:
    enum Code
    {
        CANT_ADD_LAYER = 0,         // dock, view
        ONLY_ONE_LAYER = 1,         // dock, view
        NOT_DOCKABLE = 2,           // dock, view
        NUM_ERRORS = 3
    };

    // "DOCK".
    static const char *getTypeName();
    static const char *const *getFormats();
    // Registers the table with the error manager under "DOCK"; whether the
    // manager now gives its formats.
    static bool registerTable();
};

// Adds an abort of category "DOCK" with the code and its printf arguments
// to the calling thread's current error list; nothing when none is open.
void DOCK_addAbort(int code, ...);

#endif
