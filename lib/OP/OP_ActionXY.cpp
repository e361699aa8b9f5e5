#include "OP_ActionXY.h"

#include "MSG_WordWriter.h"

OP_ActionXY::OP_ActionXY(int code)
    : OP_Action(code), myX(0.0f), myY(0.0f)
{
}

OP_ActionXY::OP_ActionXY(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myX(0.0f), myY(0.0f)
{
}

OP_ActionXY::OP_ActionXY(const MSG_Address &sender, int code, float x, float y)
    : OP_Action(sender, code), myX(x), myY(y)
{
}

OP_ActionXY::~OP_ActionXY() = default;

void
OP_ActionXY::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter(out).real(myX).real(myY);
}

bool
OP_ActionXY::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    // The count names the two numbers, not the keyword.
    if (in.size() < 3)
    {
        in.reportCount(2);
        return false;
    }
    return in.readFloat(1, myX, "x", "a floating point number")
        && in.readFloat(2, myY, "y", "a floating point number");
}
