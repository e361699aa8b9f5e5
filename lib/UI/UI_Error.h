#ifndef UI_Error_h
#define UI_Error_h

// The "UI" error table: the texts with which toolkit code reports failures
// into the calling thread's error list. The code is the index into the
// table; the window manager registers the table when it starts.
class UI_Error
{
public:
    enum Code
    {
        CANT_FIND_FILE = 0,             // "Can't find UI file: %s"
        CANT_OPEN_IMAGE = 1,            // reason
        CANT_READ_IMAGE = 2,            // reason
        CANT_FIND_WINDOW = 3,           // window
        CANT_CREATE_WINDOW = 4,         // who, window type
        UNKNOWN_WINDOW_TYPE = 5,        // who, window type
        OPEN_NEEDS_TARGET = 6,          // who
        CANT_SWAP_UNOPENED = 7,         // who, window, other window
        CANT_REPLACE_UNOPENED = 8,      // who, window
        CANT_SWAP_DIFFERENT_TYPES = 9,  // who, window, other window
        CANT_MOVE_UNOPENED = 10,        // who, window
        NO_SUB_GROUP = 11,              // sub group, group
        NO_VALUE = 12,                  // value, group
        CANT_PARSE_VALUE = 13,          // kind, value, expected
        PLAIN = 14,                     // the text itself
        NUM_ERRORS = 15
    };

    // "UI".
    static const char *getTypeName();
    // The NUM_ERRORS printf formats, indexed by code; they live for the
    // whole program.
    static const char *const *getFormats();
    // Registers the table with the error manager under "UI"; whether the
    // manager now gives its formats.
    static bool registerTable();
};

// Add an error of category "UI" with the code and its printf arguments to
// the calling thread's current error list, at the severity of the name;
// nothing when no list is open. Toolkit code reports with UI_addAbort.
void UI_addMessage(int code, ...);
void UI_addWarning(int code, ...);
void UI_addAbort(int code, ...);
void UI_addFatal(int code, ...);

#endif
