/*
 * Writes and reads an answer of three words: the keyword, the parameter id and the curve text.
 */
#include "OP_ReturnCurve.h"

#include "MSG_WordWriter.h"

OP_ReturnCurve::OP_ReturnCurve(int code)
    : OP_Return(code), myParmId(0u)
{
}

OP_ReturnCurve::OP_ReturnCurve(const MSG_Address &sender, int code)
    : OP_Return(sender, code), myParmId(0u)
{
}

OP_ReturnCurve::OP_ReturnCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                               const char *curveText)
    : OP_Return(sender, code), myParmId(parm), myCurveText(curveText)
{
}

OP_ReturnCurve::~OP_ReturnCurve() = default;

void
OP_ReturnCurve::saveToString(UT_CharString &out) const
{
    OP_Return::saveToString(out);
    myParmId.toString(out);
    // The braces keep a curve text with blanks in one word, so the count of three holds on
    // reading.
    MSG_WordWriter(out).braced(myCurveText.buffer());
}

bool
OP_ReturnCurve::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(3))
        return false;
    // Word 2 exists here because the count was checked first.
    myCurveText = in.word(2);
    return in.read(1, "parameter", "a parameter id",
                   [&](const char *w) { return myParmId.fromString(w); });
}
