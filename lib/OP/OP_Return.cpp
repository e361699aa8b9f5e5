#include "OP_Return.h"

#include "MSG_SubTypeTable.h"
#include "OP_ReturnCurve.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_ReturnParm.h"
#include "OP_ReturnTarget.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

static const char *const theTypeName = "op_return";

namespace
{

template <class T>
MSG_Message *
make(int code)
{
    return new T(code);
}

} // namespace

// The answer table: keyword, code, and the class that text makes.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"node_address", OP_RETURN_NODE_ADDRESS, make<OP_ReturnTarget>},
    {"node_input", OP_RETURN_NODE_INPUT, make<OP_ReturnNodeInputOutput>},
    {"node_output", OP_RETURN_NODE_OUTPUT, make<OP_ReturnNodeInputOutput>},
    {"parm_value", OP_RETURN_PARM_VALUE, make<OP_ReturnParm>},
    {"parm_curve", OP_RETURN_PARM_CURVE, make<OP_ReturnCurve>},
    {"parm_id", OP_RETURN_PARM_ID, make<OP_ReturnParm>},
    {"underlay_address", OP_RETURN_UNDERLAY_ADDRESS, make<OP_ReturnTarget>},
    {"unknown", OP_RETURN_UNKNOWN, nullptr},
};

static const MSG_SubTypeTable theTable(theTypeName, "OP Return", OP_RETURN_UNKNOWN,
                                       theKeywords);

OP_Return::OP_Return(int code)
    : myType(code)
{
}

OP_Return::OP_Return(const MSG_Address &sender, int code)
    : MSG_Message(sender), myType(code)
{
}

OP_Return::~OP_Return() = default;

const char *
OP_Return::getTypeName() const
{
    return theTypeName;
}

void
OP_Return::saveToString(UT_CharString &out) const
{
    theTable.appendName(myType, out);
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
    return theTable.getName(myType);
}

const MSG_SubTypeTable &
OP_Return::getTable()
{
    return theTable;
}

MSG_Message *
OP_Return::createFromWords(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

MSG_WordReader
OP_Return::reader(const MSG_WordList &words) const
{
    return MSG_WordReader(words, theTypeName, theTable.getName(myType));
}
