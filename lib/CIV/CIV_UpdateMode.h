#ifndef CIV_UpdateMode_h
#define CIV_UpdateMode_h

class UT_CharString;

// The update modes of a viewer buffer: 0 "manual" (only an update request
// regenerates it), 1 "automatic" (every change does), 2 "continuous" (also
// every step of a drag). Menu item indices are the modes.
class CIV_UpdateMode
{
public:
    enum
    {
        MANUAL = 0,
        AUTOMATIC = 1,
        CONTINUOUS = 2,
        NUM_MODES = 3
    };

    static bool isValid(int mode) { return mode >= 0 && mode < NUM_MODES; }
    // Null when unknown.
    static const char *getName(int mode);
    // Empty and false when unknown.
    static bool getName(int mode, UT_CharString &out);
    // Exact comparison; false, mode untouched, when unknown.
    static bool fromName(const char *name, int &mode);
    // Null when unknown.
    static const char *getLabel(int mode);
};

#endif
