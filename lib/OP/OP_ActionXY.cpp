/*
 * Carries a position as two floats, written after the base's text and read back from words 1 and
 * 2. Loading sets both or neither.
 */
#include "OP_ActionXY.h"

#include "MSG_WordWriter.h"
#include "UT_String.h"

#include <cmath>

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
    // Words after y are ignored: "nodemove 10 20 30" loads 10 and 20, while "nodemove 10" is
    // refused.
    MSG_WordReader in = reader(words);
    // The count names the two numbers, not the keyword.
    if (in.size() < 3)
    {
        in.reportCount(2);
        return false;
    }
    // A position is a finite number: the project text cannot hold others.
    auto finite = [](float &out) {
        return [&out](const char *w) { return UTparseFloat(w, &out) && std::isfinite(out); };
    };
    // Read into locals first, so a bad y, as in "nodemove 10 abc", leaves the old position whole.
    float x = 0.0f, y = 0.0f;
    if (!in.read(1, "x", "a floating point number", finite(x)) ||
        !in.read(2, "y", "a floating point number", finite(y)))
        return false;
    myX = x;
    myY = y;
    return true;
}
