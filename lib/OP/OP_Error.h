#ifndef OP_Error_h
#define OP_Error_h

// The "OP" error table: the texts with which node code reports failures.
// The code is the index into the table; the node module registers the table
// with the error manager under the type name "OP" when it starts.
class OP_Error
{
public:
    enum Code
    {
        NODE_NOT_FOUND = 0,         // "Could not find node %s\n"
        NOT_CONNECTED = 1,          // "%s is not connected"
        NOT_ENOUGH_SOURCES = 2,
        UNABLE_TO_MARINATE = 3,
        PARM_NOT_FOUND = 4,
        PARM_NAME_NOT_FOUND = 5,    // parameter name
        PARM_NO_VALUE = 6,
        PARM_SET_VALUE = 7,         // parameter name, value
        PARM_ADD_KEY = 8,           // parameter name, value
        PARM_SET = 9,               // parameter name
        PARM_ADD_KEY_SHAPE = 10,    // parameter name
        PARM_NAME_NO_VALUE = 11,    // parameter name
        PARM_ADD_SUB = 12,          // sub-parameter name
        PARM_MOVE_ITEM = 13,
        PARM_REMOVE_ITEM = 14,
        PARM_RENAME_ITEM = 15,
        INPUT_LOOP = 16,
        TOO_MANY_INPUTS = 17,       // asked, allowed
        INPUT_BEYOND_END = 18,      // asked, available
        TOO_MANY_OUTPUTS = 19,      // asked, allowed
        OUTPUT_BEYOND_END = 20,     // asked, available
        UNKNOWN_NODE_TYPE = 21,     // type name
        NUM_ERRORS = 22
    };

    // "OP".
    static const char *getTypeName();
    // The NUM_ERRORS printf formats, indexed by code; they live for the
    // whole program.
    static const char *const *getFormats();
};

#endif
