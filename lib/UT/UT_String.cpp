#include "UT_String.h"

#include "OS_Stream.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>
#include <type_traits>

namespace {

// Character classes of the "C" locale, safe for bytes above 127.
inline bool isSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isAlnum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }
inline char upper(char c) { return char(toupper(static_cast<unsigned char>(c))); }

// Reads [white space][sign]digits. The magnitude must not pass posLimit, or
// negLimit after a "-".
bool
scanInteger(const char *text, bool allowSign, bool allowTrailing, uint64_t posLimit,
            uint64_t negLimit, uint64_t &magnitude, bool &negative)
{
    if (!text || !*text)
        return false;
    const char *p = text;
    while (isSpace(*p))
        ++p;
    negative = false;
    if (allowSign && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (!isDigit(*p))
        return false;
    uint64_t limit = negative ? negLimit : posLimit;
    uint64_t v = 0;
    for (; isDigit(*p); ++p)
    {
        unsigned d = unsigned(*p - '0');
        if (v > (limit - d) / 10)
            return false;
        v = v * 10 + d;
    }
    if (!allowTrailing && *p)
        return false;
    magnitude = v;
    return true;
}

template <typename U>
bool
parseUnsigned(const char *text, U *out, bool allowTrailing)
{
    uint64_t v;
    bool neg;
    if (!scanInteger(text, false, allowTrailing, std::numeric_limits<U>::max(), 0, v, neg))
        return false;
    *out = U(v);
    return true;
}

template <typename S>
bool
parseSigned(const char *text, S *out, bool allowTrailing)
{
    using U = std::make_unsigned_t<S>;
    uint64_t v;
    bool neg;
    uint64_t max = uint64_t(std::numeric_limits<S>::max());
    if (!scanInteger(text, true, allowTrailing, max, max + 1, v, neg))
        return false;
    // Two's complement negation in the unsigned type covers the minimum.
    *out = S(neg ? U(0) - U(v) : U(v));
    return true;
}

bool
parseReal(const char *text, double &value, bool allowTrailing)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    double v = strtod(text, &end);
    if (end == text || (!allowTrailing && *end))
        return false;
    value = v;
    return true;
}

// The buffer of one floating-point converter family.
enum FloatFamily { FLOAT_G, DOUBLE_G, FLOAT_PRECISION, DOUBLE_PRECISION };
constexpr int theBufferSize = 30;

template <FloatFamily F>
char *
floatBuffer()
{
    thread_local char buf[theBufferSize];
    return buf;
}

// "%.<digits>g" of a float without printf, for the values a saved file is
// full of: zero, and magnitudes from 1e-4 up to (not including)
// 10^digits, which "%g" writes without an exponent. The float's exact
// value m * 2^x is scaled by a power of ten in 64-bit integers and rounded
// half to even, as printf rounds; false leaves every other value (and
// digits outside 1..9) to printf.
bool
formatGeneralFloat(float value, int digits, char *buf)
{
    static const uint64_t powers[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull};
    if (digits < 1 || digits > 9 || !std::isfinite(value))
        return false;
    char *out = buf;
    if (std::signbit(value))
        *out++ = '-';
    if (value == 0.0f)
    {
        out[0] = '0';
        out[1] = 0;
        return true;
    }
    double a = std::fabs(double(value));
    if (a < 1e-4 || a >= double(powers[digits]))
        return false;
    if (a < 16777216.0 && a == std::floor(a))
    {
        // A whole number below 10^digits: its digits alone.
        uint32_t whole = uint32_t(a);
        char tmp[12];
        int len = 0;
        do
        {
            tmp[len++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole);
        while (len > 0)
            *out++ = tmp[--len];
        *out = 0;
        return true;
    }
    // The decimal exponent e: 10^e <= a < 10^(e+1), from -4 up to digits - 1.
    int e = digits - 1;
    while (e >= 0 && a < double(powers[e]))
        --e;
    if (e < 0)
    {
        e = -1;
        while (e > -4 && a * double(powers[-e]) < 1.0)
            --e;
    }
    // a = m * 2^x exactly, m below 2^24.
    int x = 0;
    double f = std::frexp(a, &x);
    uint64_t m = uint64_t(std::ldexp(f, 24));
    x -= 24;
    // n = a * 10^k rounded: the digits as an integer, k of them after the
    // point. k is at most 8 + 4, so m * 10^k stays below 2^64.
    int k = digits - 1 - e;
    uint64_t n = m * powers[k];
    if (x >= 0)
        n <<= x;
    else
    {
        int shift = -x;
        if (shift >= 64)
            return false;
        uint64_t q = n >> shift;
        uint64_t rest = n - (q << shift);
        uint64_t half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (q & 1)))
            ++q;
        n = q;
    }
    if (n >= powers[digits])
    {
        // Rounding reached the next power of ten: one digit fewer after
        // the point, or the exponent form printf writes.
        if (k == 0)
            return false;
        n /= 10;
        --k;
    }
    // Trailing zeros of the fraction are dropped, and the point with them.
    while (k > 0 && n % 10 == 0)
    {
        n /= 10;
        --k;
    }
    char tmp[24];
    int len = 0;
    do
    {
        tmp[len++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    // At least one digit before the point.
    while (len <= k)
        tmp[len++] = '0';
    for (int i = len - 1; i >= 0; --i)
    {
        *out++ = tmp[i];
        if (i == k && k > 0)
            *out++ = '.';
    }
    *out = 0;
    return true;
}

} // namespace

//---------------------------------------------------------------------------
// Parsing

bool
UTparseBool(const char *text, bool *out)
{
    if (!text || !*text)
        return false;
    const char *t = text;
    while (isSpace(*t))
        ++t;
    size_t n = strlen(t);
    if (n == 0)
        return false;
    bool value;
    if (strcmp(t, "0") == 0)
        value = false;
    else if (strcmp(t, "1") == 0)
        value = true;
    else if (strncmp(t, "false", n) == 0)
        value = false;
    else if (strncasecmp(t, "true", n) == 0)
        value = true;
    else if (strncasecmp(t, "no", n) == 0)
        value = false;
    else if (strncasecmp(t, "yes", n) == 0)
        value = true;
    else if (strcasecmp(t, "off") == 0)
        value = false;
    else if (strcasecmp(t, "on") == 0)
        value = true;
    else
        return false;
    *out = value;
    return true;
}

bool UTparseUInt(const char *t, unsigned *o, bool a) { return parseUnsigned(t, o, a); }
bool UTparseULong(const char *t, unsigned long *o, bool a) { return parseUnsigned(t, o, a); }
bool UTparseUInt64(const char *t, uint64_t *o, bool a) { return parseUnsigned(t, o, a); }
bool UTparseInt(const char *t, int *o, bool a) { return parseSigned(t, o, a); }
bool UTparseInt64(const char *t, int64_t *o, bool a) { return parseSigned(t, o, a); }

bool
UTparseFloat(const char *text, float *out, bool allowTrailing)
{
    double v;
    if (!parseReal(text, v, allowTrailing))
        return false;
    // Beyond the float range the value becomes an infinity (a plain cast
    // would be undefined there).
    if (v > FLT_MAX)
        *out = HUGE_VALF;
    else if (v < -FLT_MAX)
        *out = -HUGE_VALF;
    else
        *out = float(v);
    return true;
}

bool
UTparseDouble(const char *text, double *out, bool allowTrailing)
{
    double v;
    if (!parseReal(text, v, allowTrailing))
        return false;
    *out = v;
    return true;
}

//---------------------------------------------------------------------------
// Numbers to text

template <typename T, UT_NumberFamily F>
const char *
UTnumberToText(T value, int width)
{
    using U = std::make_unsigned_t<T>;
    thread_local char buf[theBufferSize];
    // Filled from the end: terminator, digits, padding zeros, sign.
    char *p = buf + theBufferSize - 1;
    *p = '\0';
    bool negative = value < T(0);
    U magnitude = negative ? U(U(0) - U(value)) : U(value);
    int digits = 0;
    do
    {
        *--p = char('0' + int(magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude);
    int room = theBufferSize - 1 - (negative ? 1 : 0);
    width = std::min(width, room);
    for (; digits < width; ++digits)
        *--p = '0';
    if (negative)
        *--p = '-';
    return p;
}

template const char *UTnumberToText<unsigned, UT_FAMILY_UINT>(unsigned, int);
template const char *UTnumberToText<unsigned long, UT_FAMILY_ULONG>(unsigned long, int);
template const char *UTnumberToText<uint64_t, UT_FAMILY_UINT64>(uint64_t, int);
template const char *UTnumberToText<int, UT_FAMILY_INT>(int, int);
template const char *UTnumberToText<int64_t, UT_FAMILY_INT64>(int64_t, int);

const char *UTuintToText(unsigned v) { return UTnumberToText<unsigned, UT_FAMILY_UINT>(v); }
const char *UTulongToText(unsigned long v) { return UTnumberToText<unsigned long, UT_FAMILY_ULONG>(v); }
const char *UTuint64ToText(uint64_t v) { return UTnumberToText<uint64_t, UT_FAMILY_UINT64>(v); }
const char *UTintToText(int v) { return UTnumberToText<int, UT_FAMILY_INT>(v); }
const char *UTint64ToText(int64_t v) { return UTnumberToText<int64_t, UT_FAMILY_INT64>(v); }

const char *
UTuintToTextPadded(unsigned v, int w)
{
    return UTnumberToText<unsigned, UT_FAMILY_UINT>(v, w);
}

const char *
UTulongToTextPadded(unsigned long v, int w)
{
    return UTnumberToText<unsigned long, UT_FAMILY_ULONG>(v, w);
}

const char *
UTuint64ToTextPadded(uint64_t v, int w)
{
    return UTnumberToText<uint64_t, UT_FAMILY_UINT64>(v, w);
}

const char *
UTintToTextPadded(int v, int w)
{
    return UTnumberToText<int, UT_FAMILY_INT>(v, w);
}

const char *
UTint64ToTextPadded(int64_t v, int w)
{
    return UTnumberToText<int64_t, UT_FAMILY_INT64>(v, w);
}

const char *
UTfloatToText(float value)
{
    char *buf = floatBuffer<FLOAT_G>();
    if (!formatGeneralFloat(value, 6, buf))
        snprintf(buf, theBufferSize, "%g", double(value));
    return buf;
}

const char *
UTdoubleToText(double value)
{
    char *buf = floatBuffer<DOUBLE_G>();
    snprintf(buf, theBufferSize, "%g", value);
    return buf;
}

const char *
UTfloatToTextPrecision(float value, int digits, bool general)
{
    char *buf = floatBuffer<FLOAT_PRECISION>();
    if (!general || !formatGeneralFloat(value, digits, buf))
        snprintf(buf, theBufferSize, general ? "%.*g" : "%.*f", digits, double(value));
    return buf;
}

const char *
UTdoubleToTextPrecision(double value, int digits, bool general)
{
    char *buf = floatBuffer<DOUBLE_PRECISION>();
    snprintf(buf, theBufferSize, general ? "%.*g" : "%.*f", digits, value);
    return buf;
}

const char *
UTboolToText(bool value)
{
    return value ? "true" : "false";
}

void
UTformatSize(int64_t bytes, UT_CharString &out)
{
    // A local buffer, so that no converter's result is overwritten.
    char buf[64];
    if (bytes < 1048576)
        snprintf(buf, sizeof(buf), "%lldK", (long long)((bytes + 512) / 1024));
    else if (bytes < 1073741824)
        snprintf(buf, sizeof(buf), "%lldM", (long long)((bytes + 524288) / 1048576));
    else
        snprintf(buf, sizeof(buf), "%.1fG", double(bytes) / 1073741824.0);
    out.append(buf);
}

//---------------------------------------------------------------------------
// Names, identifiers and quoting

bool
UTisIdentifier(const char *text)
{
    if (!text)
        return false;
    for (const char *p = text; *p; ++p)
        if (!(isAsciiLetter(*p) || *p == '_' || (p != text && isDigit(*p))))
            return false;
    return true;
}

void
UTmakeIdentifier(UT_CharString &name)
{
    int n = name.length();
    for (int i = 0; i < n; ++i)
    {
        char c = name[i];
        if (!(isAsciiLetter(c) || c == '_' || (i > 0 && isDigit(c))))
            name[i] = '_';
    }
}

void
UTincrementName(UT_CharString &name)
{
    int n = name.length();
    if (n == 0)
    {
        name = "1";
        return;
    }
    int start = n;
    while (start > 0 && isDigit(name[start - 1]))
        --start;
    int value;
    if (UTparseInt(name.buffer(start), &value))
    {
        // Computed in 64 bits: the largest int still gets its successor.
        char buf[32];
        snprintf(buf, sizeof(buf), "%lld", (long long)value + 1);
        name.erase(start, n - start);
        name.append(buf);
    }
    else
        name.append("1");
}

// The end of the leading part of text that UTquoteString keeps as it is
// when the whole text is such a name: a letter or '_', then letters,
// digits and '_'.
static const char *
plainNameEnd(const char *text)
{
    const char *p = text;
    if (isAsciiLetter(*p) || *p == '_')
        for (++p; isAsciiLetter(*p) || *p == '_' || isDigit(*p); ++p)
            ;
    return p;
}

OS_Stream &
UTwriteQuoted(OS_Stream &os, const char *text)
{
    if (text && *text)
    {
        const char *end = plainNameEnd(text);
        if (!*end)
        {
            os.write(text, int64_t(end - text));
            return os;
        }
    }
    UT_CharString quoted;
    return os << UTquoteString(quoted, text);
}

const char *
UTquoteString(UT_CharString &out, const char *text)
{
    if (!text || !*text)
    {
        out = "\"\"";
        return out.buffer();
    }
    // Most texts are names that need neither quotes nor escapes: copied as
    // they are (assign copes with a text inside out).
    const char *p = plainNameEnd(text);
    if (!*p)
    {
        if (text != out.buffer())
            out.assign(text, int(p - text));
        return out.buffer();
    }
    // Built apart from out, since the text may lie inside out.
    UT_CharString result;
    bool quoted = false;
    for (const char *p = text; *p; ++p)
    {
        char c = *p;
        unsigned char u = static_cast<unsigned char>(c);
        if (isAsciiLetter(c) || c == '_' || (p != text && isDigit(c)))
            result.append(c);
        else if (c == '\t' || c == '\n' || c == '"' || c == '\\')
        {
            result.append('\\');
            result.append(c == '\t' ? 't' : c == '\n' ? 'n' : c);
            quoted = true;
        }
        else if ((u >= ' ' && u <= '~') || u >= 0x80)
        {
            // Bytes from 0x80 up are kept so that UTF-8 text survives; the
            // scanner takes them only inside quotes.
            result.append(c);
            quoted = true;
        }
        else
            result.append('_');
    }
    if (quoted)
    {
        result.insert(0, '"');
        result.append('"');
    }
    out = std::move(result);
    return out.buffer();
}

const char *
UTunquoteString(UT_CharString &out, const char *text)
{
    return UTunquoteString(out, text, text ? int(std::strlen(text)) : 0);
}

const char *
UTunquoteString(UT_CharString &out, const char *text, int length)
{
    if (!text)
    {
        out = text;
        return out.buffer();
    }
    if (length <= 0 || text[0] != '"')
    {
        // Copied as it is; the empty text stays a terminated empty string.
        if (length > 0)
            out.assign(text, length);
        else
            out = "";
        return out.buffer();
    }
    // The result is never longer than the text; it is built apart from out
    // (the text may lie inside out) and stored in one step. Short texts, the
    // usual case, need no buffer from the heap.
    const size_t size = size_t(length);
    char local[256];
    std::vector<char> heap;
    char *result = local;
    if (size > sizeof(local))
    {
        heap.resize(size);
        result = heap.data();
    }
    size_t n = 0;
    const char *end = text + size;
    for (const char *p = text + 1; p < end && *p; ++p)
    {
        char c = *p;
        unsigned char u = static_cast<unsigned char>(c);
        const bool last = p + 1 == end || !p[1];
        if (c == '\\')
        {
            if (last)
                break;
            ++p;
            result[n++] = *p == 'n' ? '\n' : *p == 't' ? '\t' : *p;
        }
        else if (c == '"' && last)
            break;
        else if ((u >= ' ' && u <= '~') || u >= 0x80)
            result[n++] = c;
        else
            result[n++] = '_';
    }
    // Nothing between the quotes leaves out unterminated.
    out.assign(result, int(n));
    return out.buffer();
}

void
UTappendBracedWord(const char *text, UT_CharString &out)
{
    if (!text)
        return;
    bool braces = false;
    for (const char *p = text; *p && !braces; ++p)
        braces = !(isAlnum(*p) || *p == '_');
    if (braces)
        out.append('{');
    out.append(text);
    if (braces)
        out.append('}');
}

//---------------------------------------------------------------------------
// Splitting and copying

void
UTsplitWords(char *text, std::vector<char *> &words)
{
    words.clear();
    if (!text)
        return;
    char *p = text;
    while (*p)
    {
        while (isSpace(*p))
            ++p;
        if (!*p)
            break;
        char *start;
        if (*p == '"')
        {
            start = ++p;
            while (*p && *p != '"')
                ++p;
        }
        else if (*p == '{')
        {
            start = ++p;
            int depth = 1;
            for (; *p; ++p)
            {
                if (*p == '{')
                    ++depth;
                else if (*p == '}' && --depth == 0)
                    break;
            }
        }
        else
        {
            start = p;
            while (*p && !isSpace(*p))
                ++p;
        }
        words.push_back(start);
        if (*p)
            *p++ = '\0';
    }
}

void
UTsplitString(char *text, std::vector<char *> &tokens, bool skipLeadingSpace,
              const char *separators, const char *openQuotes, const char *closeQuotes)
{
    if (!text)
        return;
    size_t closeCount = closeQuotes ? strlen(closeQuotes) : 0;
    auto isSeparator = [separators](char c) {
        return separators ? strchr(separators, c) != nullptr : isSpace(c);
    };
    char *p = text;
    while (*p)
    {
        if (skipLeadingSpace)
        {
            while (isSpace(*p))
                ++p;
            if (!*p)
                break;
        }
        const char *open = openQuotes ? strchr(openQuotes, *p) : nullptr;
        if (open)
        {
            // The closer at the opener's position; without one the token
            // runs to the end.
            size_t index = size_t(open - openQuotes);
            char closer = index < closeCount ? closeQuotes[index] : '\0';
            char *start = ++p;
            if (closer)
                while (*p && *p != closer)
                    ++p;
            else
                p += strlen(p);
            tokens.push_back(start);
            if (*p)
                *p++ = '\0';
            continue;
        }
        char *start = p;
        while (*p && !isSeparator(*p))
            ++p;
        tokens.push_back(start);
        if (!*p)
            break;
        *p++ = '\0';
    }
}

void
UTremoveEmptyStrings(std::vector<char *> &strings)
{
    strings.erase(std::remove_if(strings.begin(), strings.end(),
                                 [](const char *s) { return !s || !*s; }),
                  strings.end());
}

int
UTfindFirstOf(const char *text, const char *chars)
{
    if (!text || !chars)
        return 0;
    size_t n = strcspn(text, chars);
    return text[n] ? int(n) : 0;
}

char *
UTstrdup(const char *text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char *copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

//---------------------------------------------------------------------------
// Comparing and matching

namespace {

int
compareNatural(const char *a, const char *b, bool noCase)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (;;)
    {
        while (*a && *a == *b && !isDigit(*a))
        {
            ++a;
            ++b;
        }
        if (!*a)
            return *b ? -1 : 0;
        if (!*b)
            return 1;
        if (!(isDigit(*a) && isDigit(*b)))
        {
            if (noCase)
                return strcasecmp(a, b);
            return static_cast<signed char>(*a) < static_cast<signed char>(*b) ? -1 : 1;
        }
        // Digit runs compare by value, for runs of any length: without their
        // leading zeros the longer run is the larger, and runs of one length
        // compare digit by digit.
        const char *runA = a, *runB = b;
        while (isDigit(*a))
            ++a;
        while (isDigit(*b))
            ++b;
        const char *sigA = runA, *sigB = runB;
        while (sigA < a && *sigA == '0')
            ++sigA;
        while (sigB < b && *sigB == '0')
            ++sigB;
        long lenA = long(a - sigA), lenB = long(b - sigB);
        if (lenA != lenB)
            return lenA < lenB ? -1 : 1;
        int c = memcmp(sigA, sigB, size_t(lenA));
        if (c != 0)
            return c < 0 ? -1 : 1;
        if (!*a && !*b)
        {
            long runLenA = long(a - runA), runLenB = long(b - runB);
            if (runLenA == runLenB)
                return 0;
            return runLenA < runLenB ? 1 : -1;
        }
    }
}

// Wildcard matching where sep (when not NUL) ends the pattern and the text
// like the end of the string. Iterative, remembering only the last star: a
// later star can cover whatever an earlier one could, so this gives the same
// answers as trying every position, in time bounded by text x pattern.
bool
matchWildcards(const char *t, const char *p, bool caseSensitive, char sep)
{
    auto atEnd = [sep](char c) { return c == '\0' || (sep && c == sep); };
    auto same = [caseSensitive](char x, char y) {
        return caseSensitive ? x == y : upper(x) == upper(y);
    };
    const char *starP = nullptr, *starT = nullptr;
    for (;;)
    {
        if (atEnd(*t))
        {
            while (*p == '*')
                ++p;
            return atEnd(*p);
        }
        if (*p == '*')
        {
            while (*p == '*')
                ++p;
            if (atEnd(*p))
                return true;
            starP = p;
            starT = t;
            continue;
        }
        bool ok = false;
        const char *next = p + 1;
        if (atEnd(*p))
            ok = false;
        else if (*p == '?')
            ok = true;
        else if (*p == '[')
        {
            const char *q = p + 1;
            while (!atEnd(*q) && *q != ']')
                ++q;
            if (*q == ']')
            {
                for (const char *s = p + 1; s < q && !ok; ++s)
                    ok = same(*s, *t);
                next = q + 1;
            }
        }
        else
            ok = same(*p, *t);
        if (ok)
        {
            p = next;
            ++t;
        }
        else if (starP)
        {
            p = starP;
            t = ++starT;
        }
        else
            return false;
    }
}

} // namespace

int
UTcompareNatural(const char *a, const char *b)
{
    return compareNatural(a, b, false);
}

int
UTcompareNaturalNoCase(const char *a, const char *b)
{
    return compareNatural(a, b, true);
}

bool
UTmatchPattern(const char *text, const char *pattern, bool caseSensitive)
{
    if (!text || !pattern)
        return false;
    return matchWildcards(text, pattern, caseSensitive, '\0');
}

bool
UTmatchPatternList(const char *text, const char *patterns, bool caseSensitive, char separator)
{
    if (!text || !patterns)
        return false;
    for (const char *p = patterns; *p;)
    {
        if (matchWildcards(text, p, caseSensitive, separator))
            return true;
        while (*p && *p != separator)
            ++p;
        if (*p)
            ++p;
    }
    return false;
}

bool
UThasWildcards(const char *text)
{
    return text && strpbrk(text, "*?[") != nullptr;
}

int
UTfilterByPattern(std::vector<UT_CharString> &strings, const char *pattern)
{
    strings.erase(std::remove_if(strings.begin(), strings.end(),
                                 [pattern](const UT_CharString &s) {
                                     return !s.isTerminated() ||
                                            !UTmatchPattern(s.buffer(), pattern, true);
                                 }),
                  strings.end());
    return int(strings.size());
}
