#ifndef OP_BlocType_h
#define OP_BlocType_h

// The kinds of undo bloc that bloc actions, bloc notifications and the
// parameter layer open and close, by value and by name.
class OP_BlocType
{
public:
    enum Type
    {
        PARM = 0,           // "parm"
        LOCATION = 1,       // "location"
        CONTINUOUS = 2,     // "continuous"
        UNKNOWN = 3         // "unknown"
    };

    // The name of a value. A value outside 0 to 3 stops the program: only
    // node code and fromName() make bloc types.
    static const char *getName(int value);
    // The value of the first name equal to the text (case matters);
    // UNKNOWN for null or a text that is no name.
    static int fromName(const char *text);
};

#endif
