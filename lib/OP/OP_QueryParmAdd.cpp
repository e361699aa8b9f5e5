/*
 * Adds an item name and an optional index to the parameter query's text. The base class writes and
 * reads the parameter name first, and this class continues from word 2. A flag records whether an
 * index was given, so that index 0 differs from no index.
 */
#include "OP_QueryParmAdd.h"

#include "MSG_WordWriter.h"

OP_QueryParmAdd::OP_QueryParmAdd(int code)
    : OP_QueryParm(code), myIndex(0), myHasIndex(false)
{
}

OP_QueryParmAdd::OP_QueryParmAdd(const MSG_Address &sender, int code)
    : OP_QueryParm(sender, code), myIndex(0), myHasIndex(false)
{
}

OP_QueryParmAdd::OP_QueryParmAdd(const MSG_Address &sender, int code, const PRM_Id &parm,
                                 const char *itemName)
    : OP_QueryParm(sender, code, parm), myItemName(itemName), myIndex(0), myHasIndex(false)
{
}

OP_QueryParmAdd::OP_QueryParmAdd(const MSG_Address &sender, int code, const PRM_Id &parm,
                                 const char *itemName, unsigned index)
    : OP_QueryParm(sender, code, parm), myItemName(itemName), myIndex(index), myHasIndex(true)
{
}

OP_QueryParmAdd::OP_QueryParmAdd(const MSG_Address &sender, int code, const char *parmName,
                                 const char *itemName)
    : OP_QueryParm(sender, code, parmName), myItemName(itemName), myIndex(0),
      myHasIndex(false)
{
}

OP_QueryParmAdd::OP_QueryParmAdd(const MSG_Address &sender, int code, const char *parmName,
                                 const char *itemName, unsigned index)
    : OP_QueryParm(sender, code, parmName), myItemName(itemName), myIndex(index),
      myHasIndex(true)
{
}

OP_QueryParmAdd::~OP_QueryParmAdd() = default;

void
OP_QueryParmAdd::setIndex(unsigned index)
{
    myIndex = index;
    myHasIndex = true;
}

void
OP_QueryParmAdd::saveToString(UT_CharString &out) const
{
    OP_QueryParm::saveToString(out);
    MSG_WordWriter w(out);
    w.word(myItemName.buffer());
    if (myHasIndex)
        w.uint(myIndex);
}

bool
OP_QueryParmAdd::loadFromString(const MSG_WordList &words)
{
    // The base takes the parameter name; if it refuses the text, the item name and index are left
    // untouched.
    if (!OP_QueryParm::loadFromString(words))
        return false;
    MSG_WordReader in = reader(words);
    if (!in.needAtLeast(3))
        return false;
    myItemName = in.word(2);
    // Lowered before the optional word is looked at, so a three-word text reports no index and an
    // unreadable index does not count as present.
    myHasIndex = false;
    if (in.size() < 4)
        return true;
    // In "addlistprm {layers} plate 2" word 3 gives index 2. Later words are ignored.
    if (!in.readUInt(3, myIndex, "list index", "a positive integer"))
        return false;
    myHasIndex = true;
    return true;
}
