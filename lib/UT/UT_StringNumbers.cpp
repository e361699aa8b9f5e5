#include "UT_String.h"

#include "UT_StringChars.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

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
