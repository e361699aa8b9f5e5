/*
 * Implements a tagged value whose type code decides how one shared data word is read: as a scalar,
 * or as an owning pointer to text or to a vector block. Text comes from copyText and blocks from
 * makeBlock; release frees both by looking at the type code, so old data must go before the type
 * changes. A block keeps its count in slot 0 and element i in slot i + 1, for floats and ints
 * alike. The text readers settle the type first and then parse into the word, while toString and
 * save write it out in two different forms.
 */
#include "UT_Value.h"

#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// getTypeName, getTypeFromName, fromString and save all search this table, so a type without a row
// cannot be read by name or saved with its type.
const struct
{
    const char *name;
    UT_Value::Type type;
} theTypeNames[] = {
    {"float", UT_Value::FLOAT},
    {"int", UT_Value::INT},
    {"string", UT_Value::STRING},
    {"bool", UT_Value::BOOL},
    {"floatvec", UT_Value::FLOATVEC},
    {"intvec", UT_Value::INTVEC},
    {"unknown", UT_Value::UNDEFINED},
};

// The tolerance of float equality: the float nearest 0.00001, compared in
// extended precision.
const long double theTolerance = 0.00001f;

// The caller owns the new[] copy, which release frees with delete[]. Null stays null, distinct
// from an empty text, whose copy is one byte long.
char *
copyText(const char *text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char *copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

// Half-up rounding to int in extended precision. Results beyond the int
// range saturate instead of overflowing the conversion.
int
roundToInt(long double y)
{
    // Adding a half before the floor sends ties upward: 2.5 becomes 3, while -2.5 becomes -2.
    long double r = std::floor(y + 0.5L);
    // The negated test also catches NaN, which fails every ordering comparison and ends as
    // INT_MIN.
    if (!(r >= (long double)INT_MIN))
        return r > 0 ? INT_MAX : INT_MIN;
    if (r > (long double)INT_MAX)
        return INT_MAX;
    return int(r);
}

// Integer sums wrap as the machine does, without signed overflow.
int
wrapAdd(int a, int b)
{
    return int(unsigned(a) + unsigned(b));
}

int
wrapSub(int a, int b)
{
    return int(unsigned(a) - unsigned(b));
}

bool
floatsEqual(float a, float b)
{
    // Widening first keeps the difference from being rounded to float. Both bounds are strict, and
    // a NaN difference fails them.
    long double d = (long double)a - (long double)b;
    return -theTolerance < d && d < theTolerance;
}

// These values index the two message tables below, so the order must match there.
enum { ADD, SUB, MUL, DIV };

// Serves the int cases of arith. Division by zero yields an infinity here, which roundToInt
// saturates: 7 divided by 0 becomes INT_MAX.
long double
apply(int op, long double a, long double x)
{
    switch (op)
    {
    case ADD: return a + x;
    case SUB: return a - x;
    case MUL: return a * x;
    default: return a / x;
    }
}

float
applyFloat(int op, float a, float x)
{
    switch (op)
    {
    case ADD: return a + x;
    case SUB: return a - x;
    case MUL: return a * x;
    default: return a / x;
    }
}

const char *const theStringFailures[] = {
    "Can't add strings", "Can't subtract strings",
    "Can't multiply strings", "Can't divide strings"};
const char *const theBoolFailures[] = {
    "Can't add booleans", "Can't subtract booleans",
    "Can't multiply booleans", "Can't divide booleans"};

} // namespace

UT_Value::UT_Value(Type type) : myType(type)
{
    // A zero word reads as 0, false or a null pointer, so a string or vector built from its type
    // alone owns nothing yet.
    myData.word = 0;
    if (type < FLOAT || type > UNDEFINED)
        OS_NOT_REACHED("%s\n", "Unknown UT_Value type");
}

UT_Value::UT_Value(const char *text) : myType(STRING)
{
    myData.word = 0;
    myData.s = copyText(text);
}

UT_Value::UT_Value(int count, const float *values) : myType(FLOATVEC)
{
    // makeBlock releases the current pointer first, so it must be null before the call.
    myData.word = 0;
    makeBlock(count);
    // A null array leaves the zeros from makeBlock; a negative count gives an empty block and
    // skips the loop.
    for (int i = 0; values && i < count; ++i)
        myData.fv[i + 1] = values[i];
}

UT_Value::UT_Value(int count, const int *values) : myType(INTVEC)
{
    myData.word = 0;
    makeBlock(count);
    for (int i = 0; values && i < count; ++i)
        myData.iv[i + 1] = values[i];
}

// Deep copy. The other value must be a different object, which operator= checks, because the
// string case frees its own text before reading the other's.
void
UT_Value::copyFrom(const UT_Value &other)
{
    if (other.myType != myType)
    {
        // The old data word means nothing to the new type.
        release();
        myData.word = 0;
        myType = other.myType;
    }
    switch (myType)
    {
    case STRING:
        release();
        myData.s = copyText(other.myData.s);
        break;
    case FLOATVEC:
    case INTVEC:
    {
        int n = other.getVectorSize();
        if (n == 0)
        {
            release();
            break;
        }
        // With equal counts the present block is reused and its slot 0 is already right, so only
        // the elements need copying.
        if (getVectorSize() != n)
            makeBlock(n);
        // Elements are 32-bit words in both vector kinds.
        std::memcpy(myData.iv + 1, other.myData.iv + 1, sizeof(int) * n);
        break;
    }
    default:
        myData.word = other.myData.word;
        break;
    }
}

// Frees by the current type code, so it must run before myType changes. Zeroing the word makes a
// second release harmless; scalars keep their data.
void
UT_Value::release()
{
    switch (myType)
    {
    case STRING: delete[] myData.s; break;
    case FLOATVEC: delete[] myData.fv; break;
    case INTVEC: delete[] myData.iv; break;
    default: break;
    }
    if (ownsData())
        myData.word = 0;
}

// Replaces the block with a zeroed one, of floats or ints as myType says, so a vector type must be
// set beforehand. For n = 3 it allocates 4 slots and stores 3 in the first.
void
UT_Value::makeBlock(int n)
{
    if (n < 0)
        n = 0;
    release();
    if (myType == FLOATVEC)
    {
        myData.fv = new float[n + 1]();
        myData.fv[0] = float(n);
    }
    else
    {
        myData.iv = new int[n + 1]();
        myData.iv[0] = n;
    }
}

int
UT_Value::getVectorSize() const
{
    // A missing block counts as size 0, so element loops need no null test of their own.
    if (myType == FLOATVEC)
        return myData.fv ? int(myData.fv[0]) : 0;
    if (myType == INTVEC)
        return myData.iv ? myData.iv[0] : 0;
    return 0;
}

const char *
UT_Value::getTypeName(int type)
{
    for (const auto &row : theTypeNames)
        if (row.type == type)
            return row.name;
    return "unknown";
}

UT_Value::Type
UT_Value::getTypeFromName(const char *name)
{
    if (name)
        for (const auto &row : theTypeNames)
            if (std::strcmp(row.name, name) == 0)
                return row.type;
    return UNDEFINED;
}

void
UT_Value::setString(const char *text)
{
    if (!adopt(STRING))
        return;
    // Copied before the release, since text may point into the string this value already holds.
    char *copy = copyText(text);
    release();
    myData.s = copy;
}

void
UT_Value::growVector(int n)
{
    int old = getVectorSize();
    if (old >= n)
        return;
    // The old block is detached so that the release inside makeBlock does not free it before its
    // elements are copied. Growing from 2 to 5 elements keeps the first two and leaves three
    // zeros.
    uintptr_t oldBlock = myData.word;
    myData.word = 0;
    makeBlock(n);
    if (oldBlock)
    {
        int *src = reinterpret_cast<int *>(oldBlock);
        std::memcpy(myData.iv + 1, src + 1, sizeof(int) * old);
        if (myType == FLOATVEC)
            delete[] reinterpret_cast<float *>(oldBlock);
        else
            delete[] src;
    }
}

void
UT_Value::setFloatElement(float value, int i)
{
    // The index is tested before adopt, so a negative one leaves an undefined value undefined.
    if (i < 0 || !adopt(FLOATVEC))
        return;
    growVector(i + 1);
    myData.fv[i + 1] = value;
}

void
UT_Value::setIntElement(int value, int i)
{
    if (i < 0 || !adopt(INTVEC))
        return;
    growVector(i + 1);
    myData.iv[i + 1] = value;
}

void
UT_Value::setFloatVector(const std::vector<float> &values)
{
    if (!adopt(FLOATVEC))
        return;
    // An unchanged count keeps the old block, which is fine because the loop overwrites every
    // element.
    setVectorSize(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        myData.fv[i + 1] = values[i];
}

void
UT_Value::setIntVector(const std::vector<int> &values)
{
    if (!adopt(INTVEC))
        return;
    setVectorSize(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        myData.iv[i + 1] = values[i];
}

// Changing the count discards the old elements, unlike growVector. An undefined value is left
// alone, as no vector type is adopted here.
void
UT_Value::setVectorSize(int n)
{
    if (!isVector())
        return;
    if (n < 0)
        n = 0;
    if (getVectorSize() == n)
        return;
    makeBlock(n);
}

// Values of different types are left as they are. An int 10 clamped with 7 becomes 7; copying the
// whole word serves both scalar kinds.
void
UT_Value::clampMax(const UT_Value &other)
{
    if (myType != other.myType)
        return;
    if ((myType == FLOAT && other.myData.f < myData.f)
        || (myType == INT && other.myData.i < myData.i))
        myData.word = other.myData.word;
}

void
UT_Value::clampMin(const UT_Value &other)
{
    if (myType != other.myType)
        return;
    if ((myType == FLOAT && other.myData.f > myData.f)
        || (myType == INT && other.myData.i > myData.i))
        myData.word = other.myData.word;
}

// The other value is read through the union member of this value's type, so both must have the
// same type.
UT_Value &
UT_Value::operator+=(const UT_Value &other)
{
    // Vectors combine up to the shorter count: {3 1 2 3} plus {2 10 20} gives {3 11 22 3}.
    int n = std::min(getVectorSize(), other.getVectorSize());
    switch (myType)
    {
    case FLOAT: myData.f += other.myData.f; break;
    case INT: myData.i = wrapAdd(myData.i, other.myData.i); break;
    case FLOATVEC:
        for (int i = 1; i <= n; ++i)
            myData.fv[i] += other.myData.fv[i];
        break;
    case INTVEC:
        for (int i = 1; i <= n; ++i)
            myData.iv[i] = wrapAdd(myData.iv[i], other.myData.iv[i]);
        break;
    case STRING: OS_NOT_REACHED("%s\n", theStringFailures[ADD]);
    case BOOL: OS_NOT_REACHED("%s\n", theBoolFailures[ADD]);
    default: OS_NOT_REACHED("%s\n", "Unknown value type");
    }
    return *this;
}

UT_Value &
UT_Value::operator-=(const UT_Value &other)
{
    int n = std::min(getVectorSize(), other.getVectorSize());
    switch (myType)
    {
    case FLOAT: myData.f -= other.myData.f; break;
    case INT: myData.i = wrapSub(myData.i, other.myData.i); break;
    case FLOATVEC:
        for (int i = 1; i <= n; ++i)
            myData.fv[i] -= other.myData.fv[i];
        break;
    case INTVEC:
        for (int i = 1; i <= n; ++i)
            myData.iv[i] = wrapSub(myData.iv[i], other.myData.iv[i]);
        break;
    case STRING: OS_NOT_REACHED("%s\n", theStringFailures[SUB]);
    case BOOL: OS_NOT_REACHED("%s\n", theBoolFailures[SUB]);
    default: OS_NOT_REACHED("%s\n", "Unknown value type");
    }
    return *this;
}

// Shared body of the four operators that take a float. Floats stay in single precision, while ints
// go through apply and roundToInt: 5 times 0.5 is 2.5 and is stored as 3.
void
UT_Value::arith(int op, float x)
{
    int n = getVectorSize();
    switch (myType)
    {
    case FLOAT: myData.f = applyFloat(op, myData.f, x); break;
    case INT: myData.i = roundToInt(apply(op, myData.i, x)); break;
    case FLOATVEC:
        for (int i = 1; i <= n; ++i)
            myData.fv[i] = applyFloat(op, myData.fv[i], x);
        break;
    case INTVEC:
        for (int i = 1; i <= n; ++i)
            myData.iv[i] = roundToInt(apply(op, myData.iv[i], x));
        break;
    case STRING: OS_NOT_REACHED("%s\n", theStringFailures[op]);
    case BOOL: OS_NOT_REACHED("%s\n", theBoolFailures[op]);
    default: OS_NOT_REACHED("%s\n", "Unknown value type");
    }
}

UT_Value &UT_Value::operator+=(float x) { arith(ADD, x); return *this; }
UT_Value &UT_Value::operator-=(float x) { arith(SUB, x); return *this; }
UT_Value &UT_Value::operator*=(float x) { arith(MUL, x); return *this; }
UT_Value &UT_Value::operator/=(float x) { arith(DIV, x); return *this; }

bool
UT_Value::operator==(const UT_Value &other) const
{
    if (myType != other.myType)
        return false;
    switch (myType)
    {
    case FLOAT: return floatsEqual(myData.f, other.myData.f);
    case INT: return myData.i == other.myData.i;
    case BOOL: return myData.b == other.myData.b;
    case STRING:
        return myData.s && other.myData.s
            && std::strcmp(myData.s, other.myData.s) == 0;
    case FLOATVEC:
    {
        // Two vectors without blocks are unequal although both have size 0; two blocks with a
        // count of 0 are equal.
        if (!myData.fv || !other.myData.fv
            || getVectorSize() != other.getVectorSize())
            return false;
        for (int i = 1, n = getVectorSize(); i <= n; ++i)
            if (!floatsEqual(myData.fv[i], other.myData.fv[i]))
                return false;
        return true;
    }
    case INTVEC:
    {
        if (!myData.iv || !other.myData.iv
            || getVectorSize() != other.getVectorSize())
            return false;
        for (int i = 1, n = getVectorSize(); i <= n; ++i)
            if (myData.iv[i] != other.myData.iv[i])
                return false;
        return true;
    }
    default:
        return false;
    }
}

// Asking for the present type keeps even the data. Otherwise release must run while myType still
// names the old kind.
void
UT_Value::becomeType(Type type)
{
    if (type == myType)
        return;
    release();
    myType = type;
    myData.word = 0;
}

const char *
UT_Value::convertedString() const
{
    if (myType == UNDEFINED)
        return nullptr;
    // A few texts per thread, used in turn, so that two conversions in one
    // expression both stay readable.
    static thread_local UT_CharString theTexts[4];
    static thread_local unsigned theNext = 0;
    // The fifth conversion in a thread overwrites the first text. The unsigned counter wraps at a
    // multiple of 4, so the rotation is never disturbed.
    UT_CharString &text = theTexts[theNext++ % 4];
    text.clear();
    toString(text, false);
    // A null buffer becomes an empty string, so a null result from here means an undefined value.
    return text.buffer() ? text.buffer() : "";
}

void
UT_Value::toString(UT_CharString &out, bool withType) const
{
    if (withType)
    {
        out.append(getTypeName(myType));
        out.append(' ');
    }
    switch (myType)
    {
    case FLOAT: out.append(UTfloatToText(myData.f)); break;
    case INT: out.append(UTintToText(myData.i)); break;
    case BOOL: out.append(UTboolToText(myData.b)); break;
    case STRING:
        if (withType)
            out.append('"');
        out.append(myData.s);
        if (withType)
            out.append('"');
        break;
    case FLOATVEC:
    case INTVEC:
    {
        // Without a block nothing follows the type name, whereas a block with a count of 0 is
        // written as {0 }.
        if (!myData.word)
            break;
        int n = getVectorSize();
        out.append('{');
        out.append(UTintToText(n));
        out.append(' ');
        for (int i = 1; i <= n; ++i)
        {
            if (i > 1)
                out.append(' ');
            out.append(myType == FLOATVEC ? UTfloatToText(myData.fv[i])
                                          : UTintToText(myData.iv[i]));
        }
        out.append('}');
        break;
    }
    default:
        break;
    }
}

// For {3 1 2 4} the inner text splits into four words: the count 3, then three elements. The first
// and last characters are dropped without being examined.
bool
UT_Value::readVector(const char *text)
{
    if (!text)
        return false;
    size_t len = std::strlen(text);
    if (len < 2)
        return false;
    // Drop the braces and split what lies between them.
    char *inner = new char[len - 1];
    std::memcpy(inner, text + 1, len - 2);
    inner[len - 2] = '\0';
    std::vector<char *> words;
    UTsplitWords(inner, words);

    bool ok = true;
    unsigned count = 0;
    // Fewer than two words, as in {0 }, hold no elements, so the read succeeds without making a
    // block.
    if (words.size() >= 2)
    {
        // The sum is taken in 64 bits so that the largest unsigned count cannot wrap to 0 and
        // match wrongly.
        if (!UTparseUInt(words[0], &count, false))
            ok = false;
        else if (count != 0 && uint64_t(count) + 1 == words.size())
        {
            makeBlock(int(count));
            for (unsigned i = 0; ok && i < count; ++i)
            {
                if (myType == FLOATVEC)
                    ok = UTparseFloat(words[i + 1], &myData.fv[i + 1], false);
                else
                    ok = UTparseInt(words[i + 1], &myData.iv[i + 1], false);
            }
        }
    }
    // The words point into this buffer, so it goes only after they are parsed.
    delete[] inner;
    return ok;
}

bool
UT_Value::fromString(const char *text, bool withType)
{
    // The old text or block is gone even if reading then fails, so text must not point into this
    // value's own string.
    release();
    if (withType)
    {
        const char *blank = text ? std::strchr(text, ' ') : nullptr;
        if (!blank)
            return false;
        int type = -1;
        // The length test matters because only the typed characters are compared: without it,
        // "int" would also match the "intvec" row.
        for (const auto &row : theTypeNames)
            if (std::strlen(row.name) == size_t(blank - text)
                && std::strncmp(row.name, text, blank - text) == 0)
                type = row.type;
        if (type < 0)
            return false;
        becomeType(Type(type));
        text = blank + 1;
    }
    // Here the type is settled. An undefined value accepts any text and stays undefined.
    switch (myType)
    {
    case FLOAT: return UTparseFloat(text, &myData.f, false);
    case INT: return UTparseInt(text, &myData.i, false);
    case BOOL: return UTparseBool(text, &myData.b);
    case STRING:
        myData.s = copyText(text);
        return true;
    case FLOATVEC:
    case INTVEC:
        return readVector(text);
    default:
        return true;
    }
}

bool
UT_Value::fromStrings(const std::vector<char *> &words)
{
    if (words.size() != 2 || !words[0])
        return false;
    // UNDEFINED is the answer both for "unknown" and for a name not in the table; the strcmp tells
    // them apart.
    Type type = getTypeFromName(words[0]);
    if (type == UNDEFINED && std::strcmp(words[0], "unknown") != 0)
        return false;
    becomeType(type);
    return fromString(words[1], false);
}

namespace {
// Null or empty text succeeds without touching the stream; a short write is a failure.
bool
put(OS_Stream &stream, const char *text)
{
    int64_t n = text ? int64_t(std::strlen(text)) : 0;
    return n == 0 || stream.write(text, n) == n;
}
} // namespace

bool
UT_Value::save(OS_Stream &stream, bool withType) const
{
    bool ok = true;
    if (withType)
    {
        // Tested before anything is written, because getTypeName also answers "unknown" for a code
        // outside the table.
        bool named = false;
        for (const auto &row : theTypeNames)
            named = named || row.type == myType;
        if (!named)
            return false;
        ok = put(stream, getTypeName(myType)) && put(stream, " ");
    }
    // Each put is guarded by ok, so the first failure stops further output.
    switch (myType)
    {
    case FLOAT: ok = ok && put(stream, UTfloatToTextPrecision(myData.f, 9, true)); break;
    case INT: ok = ok && put(stream, UTintToText(myData.i)); break;
    case BOOL: ok = ok && put(stream, UTboolToText(myData.b)); break;
    case STRING:
    {
        UT_CharString quoted;
        ok = ok && put(stream, UTquoteString(quoted, myData.s));
        break;
    }
    case FLOATVEC:
    case INTVEC:
    {
        if (!myData.word)
            break;
        ok = ok && put(stream, "<");
        // Each element brings its own leading blank: elements 1 and 5 give < 1 5 >, and an empty
        // block gives < >.
        for (int i = 1, n = getVectorSize(); ok && i <= n; ++i)
            ok = put(stream, " ")
                && put(stream, myType == FLOATVEC
                                   ? UTfloatToTextPrecision(myData.fv[i], 9, true)
                                   : UTintToText(myData.iv[i]));
        ok = ok && put(stream, " >");
        break;
    }
    default:
        return false;
    }
    // Complete writes are not enough: an error recorded by the stream also fails the save.
    return ok && stream.getError() == nullptr;
}
