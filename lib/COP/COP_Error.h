#ifndef COP_Error_h
#define COP_Error_h

// The "COP" error table: the texts with which image nodes report failures.
// The code is the index into the table; the image-node layer registers it
// when it starts.
class COP_Error
{
public:
    enum Code
    {
        KERNEL_NOT_FLOAT = 0,
        KERNEL_NOT_ODD = 1,
        AB_CHANNELS = 2,
        OPEN_FOR_READ = 3,          // file name
        NO_INFO = 4,                // file name
        OPEN_IMAGE = 5,             // file name
        FILE_EXISTS = 6,            // file name
        PARM_VALUE = 7,
        TEXT = 8,                   // any text
        EVEN_LINES = 9,
        EVEN_FRAMES = 10,
        AB_DEPTH = 11,
        AB_SIZE = 12,
        AB_OFFSET = 13,
        FRAME_RANGE = 14,           // frame
        FIELD_RANGE = 15,           // field name, frame
        CHANNELS_AT_LEAST = 16,     // input label, count
        CHANNELS_EXACTLY = 17,      // input label, count
        TOO_MANY_CHANNELS = 18,
        TRACK_NOT_SELECTED = 19,
        INVALID_TRANSFORM = 20,
        NOT_VIEWABLE = 21,
        EVEN_INPUTS = 22,
        PIXMATH_EXPRESSION = 23,
        // Project text gave a parameter a value it cannot hold (NaN, an
        // infinity, a number beyond an integer's range); the value was
        // refused. Any text, with the place, the node and the parameter.
        REFUSED_VALUE = 24,
        NUM_ERRORS = 25
    };

    // "COP".
    static const char *getTypeName();
    // The NUM_ERRORS printf formats, indexed by code.
    static const char *const *getFormats();
};

#endif
