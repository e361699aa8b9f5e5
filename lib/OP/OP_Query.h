#ifndef OP_Query_h
#define OP_Query_h

#include "MSG_Family.h"
#include "OP_Message.h"

// The query codes and their keywords. ADD_TREE_NODE has no class; UNKNOWN
// marks a query that was never given a code.
enum OP_QueryType
{
    OP_QUERY_CREATE = 0,            // "create"
    OP_QUERY_REPLACE = 1,           // "replace"
    OP_QUERY_CLONE = 2,             // "clone"
    OP_QUERY_ADD_INPUT = 3,         // "addinput"
    OP_QUERY_ADD_OUTPUT = 4,        // "addoutput"
    OP_QUERY_ADD_LIST_PARM = 5,     // "addlistprm"
    OP_QUERY_ADD_TREE_NODE = 6,     // "addtreenode"
    OP_QUERY_GET_PARM_ID = 7,       // "getparmid"
    OP_QUERY_GET_PARM_VALUE = 8,    // "getparmval"
    OP_QUERY_GET_PARM_CURVE = 9,    // "getparmcurve"
    OP_QUERY_ADD_UNDERLAY = 10,     // "addunderlay"
    OP_QUERY_UNKNOWN = 11           // "unknown"
};

// The question message of the node graph ("op_query"): a request to a
// network or a node that expects an answer (an OP_Return), or none when it
// cannot be carried out. The code says what is asked; subclasses carry the
// details. Its text is "op_query", the keyword and the fields:
//     op_query create {imagein} {} branch false location 2 3
//     op_query getparmval {size}10.00000000
// No keyword makes this class from text; it writes its keyword alone and
// refuses words (without a report).
class OP_Query : public MSG_Family<OP_Query, OP_Message>
{
public:
    explicit OP_Query(int code);
    OP_Query(const MSG_Address &sender, int code);
    ~OP_Query() override;

    bool isRequest() const override;
    // The keyword. A query of code UNKNOWN, or of a code not in the table,
    // cannot be written: that stops the program.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    // The keyword of the code; "" when the code is not in the table.
    const char *getKeyword() const;

    // The type table (getTable): 12 rows, codes 0 to 11.
    // Its creator (create), registered for "op_query": the words after the type
    // word, the keyword first. Null after an error report; "addtreenode" and
    // "unknown" are refused as keywords that are no sub type. The caller owns the
    // result.
    static const MSG_SubTypeTable theTable;
};

#endif
