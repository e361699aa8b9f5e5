#ifndef OP_CurveText_h
#define OP_CurveText_h

// The text of the actions that carry a whole curve, shape or animation
// curve: after the parameter name comes the curve's own text form in
// braces. Shared by the three curve actions, whose curve kinds have no
// common base that writes and reads.

#include "MSG_WordReader.h"
#include "UT_String.h"
#include "UT_CharString.h"

#include <vector>

// Appends " {" curve text "}"; nothing for no curve.
template <class Curve>
void
OPsaveCurveText(const Curve *curve, UT_CharString &out)
{
    if (!curve)
        return;
    out.append(" {");
    curve->save(out);
    out.append('}');
}

// Reads the curve from word 2 of exactly three words, making an empty curve
// first when there is none. With another count the count is reported and
// the answer is parmRead, the result of reading the parameter name (so an
// action named but without a curve is still made).
template <class Curve, class Make>
bool
OPloadCurveText(Curve *&curve, const MSG_WordReader &in, bool parmRead, Make make)
{
    if (in.size() != 3)
    {
        in.reportCount(3);
        return parmRead;
    }
    if (!parmRead)
        return false;
    UT_CharString copy(in.word(2));
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    if (!curve)
        curve = make();
    return curve->load(words);
}

#endif
