/*
 * Ties each answer code to its keyword and to the class that reads it from text. The base writes
 * just the keyword; the derived answers call it first and then append their own words, so on
 * reading word 0 is the keyword and their data starts at word 1.
 */
#include "OP_Return.h"

#include "OP_ReturnCurve.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_ReturnParm.h"
#include "OP_ReturnTarget.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

// OP_Start::start registers the creator under the same word with a literal of its own, so the two
// must change together.
static const char *const theTypeName = "op_return";

// The answer table: keyword, code, and the class that text makes.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"node_address", OP_RETURN_NODE_ADDRESS, OP_Message::make<OP_ReturnTarget>},
    {"node_input", OP_RETURN_NODE_INPUT, OP_Message::make<OP_ReturnNodeInputOutput>},
    {"node_output", OP_RETURN_NODE_OUTPUT, OP_Message::make<OP_ReturnNodeInputOutput>},
    {"parm_value", OP_RETURN_PARM_VALUE, OP_Message::make<OP_ReturnParm>},
    {"parm_curve", OP_RETURN_PARM_CURVE, OP_Message::make<OP_ReturnCurve>},
    {"parm_id", OP_RETURN_PARM_ID, OP_Message::make<OP_ReturnParm>},
    {"underlay_address", OP_RETURN_UNDERLAY_ADDRESS, OP_Message::make<OP_ReturnTarget>},
    {"unknown", OP_RETURN_UNKNOWN, nullptr},
};

// Rows carry their codes explicitly: parm_curve (5) stands before parm_id (4), so a row's position
// is not its code.
const MSG_SubTypeTable OP_Return::theTable(theTypeName, "OP Return", OP_RETURN_UNKNOWN,
                                       theKeywords);

OP_Return::OP_Return(int code)
    : MSG_Family(theTable, code)
{
}

OP_Return::OP_Return(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

OP_Return::~OP_Return() = default;

void
OP_Return::saveToString(UT_CharString &out) const
{
    appendKeyword(out);
}

bool
OP_Return::loadFromString(const MSG_WordList &)
{
    // No row of the table makes a plain answer.
    OS_NOT_REACHED("%s::loadString should never be called, class must be constructed with "
                   "initialized info...",
                   "OP_Return");
}

const char *
OP_Return::getKeyword() const
{
    return theTable.getName(getType());
}
