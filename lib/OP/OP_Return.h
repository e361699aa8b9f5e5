#ifndef OP_Return_h
#define OP_Return_h

#include "MSG_Family.h"
#include "OP_Message.h"

// The answer codes and their keywords. UNKNOWN marks an answer that was
// never given a code.
enum OP_ReturnType
{
    OP_RETURN_NODE_ADDRESS = 0,     // "node_address"
    OP_RETURN_NODE_INPUT = 1,       // "node_input"
    OP_RETURN_NODE_OUTPUT = 2,      // "node_output"
    OP_RETURN_PARM_VALUE = 3,       // "parm_value"
    OP_RETURN_PARM_ID = 4,          // "parm_id"
    OP_RETURN_PARM_CURVE = 5,       // "parm_curve"
    OP_RETURN_UNDERLAY_ADDRESS = 6, // "underlay_address"
    OP_RETURN_UNKNOWN = 7           // "unknown"
};

// The answer message of the node graph ("op_return"), which a network or a
// node gives back to an OP_Query: the address of a node or underlay, the
// index of an input or output, or a parameter's id, value or curve. Its
// text is "op_return", the keyword and the answer:
//     op_return node_input 3
//     op_return parm_value 17 0.5
// This class carries the code alone; no keyword makes it from text, and
// reading it stops the program.
class OP_Return : public MSG_Family<OP_Return, OP_Message>
{
public:
    explicit OP_Return(int code);
    OP_Return(const MSG_Address &sender, int code);
    ~OP_Return() override;

    // The keyword. An answer of code UNKNOWN, or of a code not in the
    // table, cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    // The keyword of the code; "" when the code is not in the table.
    const char *getKeyword() const;

    // The answer table (getTable): 8 rows, codes 0 to 7.
    // Its creator (create), registered for "op_return": the words after the type
    // word, the keyword first. Null after an error report; "unknown" is refused as
    // a keyword that is no sub type. The caller owns the result.
    static const MSG_SubTypeTable theTable;
};

#endif
