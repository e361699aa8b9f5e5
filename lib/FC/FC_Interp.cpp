/*
 * Base of the curve segments: it makes them by type number or from text, and gives them shared
 * blending, number output and comparison. createByName turns text into words, finds the type by
 * the first word, gets the object from create and lets its load read the words. The segments'
 * evaluate methods pass their weight to blend, while saveCall and writeCall produce the two text
 * forms of a name with numbers.
 */
#include "FC_Interp.h"

#include "FC_Bezier.h"
#include "FC_Constant.h"
#include "FC_Cubic.h"
#include "FC_Ease.h"
#include "FC_EaseIn.h"
#include "FC_EaseOut.h"
#include "FC_Expression.h"
#include "FC_Gamma.h"
#include "FC_Linear.h"
#include "FC_Quintic.h"
#include "FC_Undefined.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cmath>
#include <cstring>

namespace {

// The terminating zero is not a blank, so loops that skip blanks stop at the end of the text.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The braced text of an expression segment: the word "expression" and one
// text in the quoted form of the text formats, escapes and all. Gives the
// text with its escapes resolved, or false for any other form.
bool quotedExpression(const char *text, UT_CharString &expression)
{
    const char *p = text;
    while (isBlank(*p))
        ++p;
    static const char theWord[] = "expression";
    if (std::strncmp(p, theWord, sizeof(theWord) - 1) != 0)
        return false;
    p += sizeof(theWord) - 1;
    // At least one blank must follow the word, so a longer word such as "expressions" is turned
    // down, and so is a quote directly after it.
    if (!isBlank(*p))
        return false;
    while (isBlank(*p))
        ++p;
    if (*p != '"')
        return false;
    const char *start = p++;
    // A backslash is skipped together with the character after it, so the scan of "a\"b" passes
    // the inner quote and stops at the last one. A backslash that ends the text counts alone,
    // which keeps p from running past the terminator.
    while (*p && *p != '"')
        p += p[0] == '\\' && p[1] ? 2 : 1;
    if (*p != '"')
        return false;
    const char *end = ++p;
    while (isBlank(*p))
        ++p;
    if (*p)
        return false;
    // The range handed over includes both quotes.
    UTunquoteString(expression, start, int(end - start));
    if (!expression.isTerminated())
        expression = "";
    return true;
}

} // namespace

FC_Interp::~FC_Interp() = default;

bool
FC_Interp::operator==(const FC_Interp &other) const
{
    // Equal types are enough for segments without parameters; those with data, such as FC_Gamma,
    // override this.
    return getType() == other.getType();
}

void
FC_Interp::getParmReferences(std::set<XPR_NodeParm> &) const
{
}

void
FC_Interp::getVariableReferences(std::vector<UT_CharString> &) const
{
}

void
FC_Interp::renameReferences(const char *, const char *, const char *, const char *)
{
}

// The caller owns the new object. An unknown type gives null, unlike an unknown name in
// createByName, which becomes an FC_Undefined.
FC_Interp *
FC_Interp::create(int type)
{
    switch (type)
    {
    case FC_INTERP_CONSTANT: return new FC_Constant;
    case FC_INTERP_LINEAR: return new FC_Linear;
    case FC_INTERP_GAMMA: return new FC_Gamma;
    case FC_INTERP_EASE: return new FC_Ease;
    case FC_INTERP_EASEIN: return new FC_EaseIn;
    case FC_INTERP_EASEOUT: return new FC_EaseOut;
    case FC_INTERP_CUBIC: return new FC_Cubic;
    case FC_INTERP_BEZIER: return new FC_Bezier;
    case FC_INTERP_QUINTIC: return new FC_Quintic;
    case FC_INTERP_EXPRESSION: return new FC_Expression;
    default: return nullptr;
    }
}

FC_Interp *
FC_Interp::createByName(const char *text, bool parse)
{
    if (!text)
        return nullptr;
    // words holds bare pointers, some of them into these locals, so the buffers must live until
    // load has returned.
    UT_CharString copy(text);
    std::vector<char *> words;
    UT_CharString expression;
    // An array rather than a literal, because words takes pointers to non-const char.
    char expressionName[] = "expression";
    if (parse && quotedExpression(text, expression))
    {
        // The text is one word whatever it holds.
        words.push_back(expressionName);
        words.push_back(expression.buffer());
    }
    else if (parse)
        UTsplitWords(copy.buffer(), words);
    else
        words.push_back(copy.buffer());
    if (words.empty())
        return nullptr;

    static const struct { const char *name; int type; } theKinds[] = {
        { "constant", FC_INTERP_CONSTANT }, { "linear", FC_INTERP_LINEAR },
        { "ease", FC_INTERP_EASE }, { "easein", FC_INTERP_EASEIN },
        { "easeout", FC_INTERP_EASEOUT }, { "gamma", FC_INTERP_GAMMA },
        { "bezier", FC_INTERP_BEZIER }, { "quintic", FC_INTERP_QUINTIC },
        { "cubic", FC_INTERP_CUBIC }, { "expression", FC_INTERP_EXPRESSION },
    };
    FC_Interp *segment = nullptr;
    for (const auto &kind : theKinds)
        if (words[0] && std::strcmp(words[0], kind.name) == 0)
        {
            segment = create(kind.type);
            break;
        }
    if (!segment)
        segment = new FC_Undefined;
    // load gets the segment's name as words[0]. Without parse it is not called and the segment
    // keeps its defaults, such as gamma 1.
    if (parse && segment && !segment->load(words))
    {
        delete segment;
        return nullptr;
    }
    return segment;
}

void
FC_Interp::blend(UT_Value &out, float w, const UT_Value &v0, const UT_Value &v1)
{
    // Floats and float vectors, the values of almost every curve, directly;
    // each step rounds as the value arithmetic below does, so the results
    // are the same to the bit.
    const UT_Value::Type type = v1.getType();
    // For v0 2, v1 6 and w 0.25 the steps give 4, 1 and then 3. The order of operations matters,
    // since another one could round differently.
    if (type == UT_Value::FLOAT && v0.getType() == UT_Value::FLOAT)
    {
        float r = v1.getFloat();
        r -= v0.getFloat();
        r *= w;
        r += v0.getFloat();
        if (out.getType() != UT_Value::FLOAT)
            out = v1;
        out.setFloat(r);
        return;
    }
    if (type == UT_Value::FLOATVEC && v0.getType() == UT_Value::FLOATVEC)
    {
        const int n1 = v1.getVectorSize();
        const int n0 = v0.getVectorSize();
        // The result takes its size from v1, and further elements of v0 are ignored. An out that
        // already fits is reused without a copy.
        if (out.getType() != UT_Value::FLOATVEC || out.getVectorSize() != n1)
            out = v1;
        float *r = out.getFloatElements();
        if (!r)
            return;
        // Elements v0 does not have are only scaled.
        const int m = n0 < n1 ? n0 : n1;
        // With v0 (1, 2), v1 (3, 4, 8) and w 0.5 the result is (2, 3, 4), the last element being 8
        // * 0.5.
        int i = 0;
        for (; i < m; ++i)
        {
            const float a = v0.getFloatElement(i);
            float x = v1.getFloatElement(i);
            x -= a;
            x *= w;
            x += a;
            r[i] = x;
        }
        for (; i < n1; ++i)
            r[i] = v1.getFloatElement(i) * w;
        return;
    }
    // out is overwritten before v0 is read, so on this path the two must be different objects.
    out = v1;
    out -= v0;
    out *= w;
    out += v0;
}

bool
FC_Interp::parseNumber(const char *word, float &value)
{
    return UTparseFloat(word, &value, false);
}

bool
FC_Interp::put(OS_Stream &stream, const char *text)
{
    int64_t n = int64_t(std::strlen(text));
    // A partial write counts as failure.
    return stream.write(text, n) == n;
}

bool
FC_Interp::writeCall(OS_Stream &stream, const char *name, const float *values, int count)
{
    // After the first failed put, ok keeps the rest from being written.
    bool ok = put(stream, name) && put(stream, "(");
    for (int i = 0; ok && i < count; ++i)
        ok = put(stream, " ") && put(stream, UTfloatToText(values[i]));
    ok = ok && put(stream, " )");
    return ok && stream.getError() == nullptr;
}

void
FC_Interp::saveCall(UT_CharString &out, const char *name, const float *values, int count)
{
    out.append(name);
    for (int i = 0; i < count; ++i)
    {
        out.append(' ');
        out.append(UTfloatToText(values[i]));
    }
}

bool
FC_Interp::close(float a, float b)
{
    // The tolerance is absolute whatever the size of the numbers: 1 and 1.000001 are close, 1 and
    // 1.0001 are not. NaN is close to nothing, itself included.
    return std::fabs(a - b) < 0.00001f;
}
