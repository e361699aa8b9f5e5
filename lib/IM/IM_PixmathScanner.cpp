/*
 * Splits an expression's text into tokens, one per call. Position, line count, flags and text
 * buffer are static, so one input is scanned at a time: setInput() comes first, nextToken() then
 * returns a code and leaves the token's text in the shared buffer, and cleanup() releases that
 * buffer. Code 0 means the end of the input or a failed allocation, which the failure flag tells
 * apart. Operators of one character and the one-letter variables are their own codes.
 */
#include "IM_PixmathScanner.h"

#include "IM_PixmathToken.h"
#include "UT_String.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Borrowed, not copied: the caller's text has to stay alive and unchanged while tokens are read.
const char *IM_PixmathScanner::theInput = "";
size_t IM_PixmathScanner::theLength = 0;
size_t IM_PixmathScanner::thePos = 0;
size_t IM_PixmathScanner::theTokenStart = 0;
int IM_PixmathScanner::theLine = 1;
char *IM_PixmathScanner::theBuffer = nullptr;
size_t IM_PixmathScanner::theCapacity = 0;
// Copy of the last string token, made with UTstrdup. The next string overwrites the pointer
// without freeing it, so the copy has to be taken over before then.
char *IM_PixmathScanner::theValue = nullptr;
bool IM_PixmathScanner::theFailed = false;
bool IM_PixmathScanner::theEnded = false;
// Upper bound for the token buffer's capacity in bytes; the default sets no bound.
size_t IM_PixmathScanner::theMemoryLimit = SIZE_MAX;

namespace {

const size_t theInitialBuffer = 16384;

// Unlike the ctype functions, these tests do not depend on the locale.
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool isSpace(unsigned char c) { return isBlank(c) || c == '\n' || c == '\r'; }

struct Keyword
{
    const char *text;
    int code;
};

// Words are matched whole and by case: radius and RADIUS are different tokens, and sinx is no
// keyword.
const Keyword theKeywords[] = {
    {"abs", IM_PixmathToken::ABS},       {"angle", IM_PixmathToken::ANGLE},
    {"atan", IM_PixmathToken::ATAN},     {"clamp", IM_PixmathToken::CLAMP},
    {"cos", IM_PixmathToken::COS},       {"hypot", IM_PixmathToken::HYPOT},
    {"log", IM_PixmathToken::LOG},       {"max", IM_PixmathToken::MAX},
    {"min", IM_PixmathToken::MIN},       {"prm", IM_PixmathToken::PRM},
    {"rand", IM_PixmathToken::RAND},     {"sign", IM_PixmathToken::SIGN},
    {"sin", IM_PixmathToken::SIN},       {"sqrt", IM_PixmathToken::SQRT},
    {"tan", IM_PixmathToken::TAN},       {"asin", IM_PixmathToken::ASIN},
    {"acos", IM_PixmathToken::ACOS},     {"deg", IM_PixmathToken::DEG},
    {"rad", IM_PixmathToken::RAD},       {"round", IM_PixmathToken::ROUND},
    {"if", IM_PixmathToken::IF},         {"pow", IM_PixmathToken::POW},
    {"wrap", IM_PixmathToken::WRAP},     {"odd", IM_PixmathToken::ODD},
    {"even", IM_PixmathToken::EVEN},     {"radius", IM_PixmathToken::RADIUS},
    {"RADIUS", IM_PixmathToken::MAX_RADIUS},
};

// The length of an exponent (e or E, an optional sign, one or more digits)
// at p, or 0.
size_t exponentLength(const char *p, size_t n)
{
    // "e+5" gives 3, but "e+" gives 0, so the number in "2e+" ends after the 2 and stays an
    // integer.
    if (n == 0 || (p[0] != 'e' && p[0] != 'E'))
        return 0;
    size_t i = 1;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        ++i;
    size_t d = 0;
    while (i + d < n && isDigit(p[i + d]))
        ++d;
    return d ? i + d : 0;
}

// The longest number token at p (n bytes available), its code in code.
size_t numberLength(const char *p, size_t n, int &code)
{
    // The possible forms are measured in turn and the longest wins: 0x1F is an integer of 4
    // characters, 0x without a digit stops after the 0, and 1.5e3 is a float of 5.
    size_t digits = 0;
    while (digits < n && isDigit(p[digits]))
        ++digits;
    size_t best = 0;
    code = IM_PixmathToken::INTEGER;
    // Hexadecimal: "0x" and one or more hexadecimal digits.
    if (n > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isHexDigit(p[2]))
    {
        best = 3;
        while (best < n && isHexDigit(p[best]))
            ++best;
    }
    // Decimal digits.
    if (digits > best)
        best = digits;
    // Digits with an exponent.
    if (digits)
    {
        size_t e = exponentLength(p + digits, n - digits);
        if (e && digits + e > best)
        {
            best = digits + e;
            code = IM_PixmathToken::FLOAT;
        }
    }
    // A decimal point: digits after it (any before it), or digits before it
    // and none after.
    if (digits < n && p[digits] == '.')
    {
        size_t fraction = 0;
        while (digits + 1 + fraction < n && isDigit(p[digits + 1 + fraction]))
            ++fraction;
        if (fraction || digits)
        {
            size_t len = digits + 1 + fraction;
            len += exponentLength(p + len, n - len);
            if (len > best)
            {
                best = len;
                code = IM_PixmathToken::FLOAT;
            }
        }
    }
    return best;
}

} // namespace

void
IM_PixmathScanner::setInput(const char *text)
{
    theInput = text ? text : "";
    theLength = std::strlen(theInput);
    thePos = 0;
    theTokenStart = 0;
    theLine = 1;
    theFailed = false;
    theEnded = false;
    // A buffer left from an earlier input is kept for reuse and just emptied.
    if (theBuffer)
        theBuffer[0] = '\0';
}

const char *
IM_PixmathScanner::getText()
{
    // The pointer holds until the next token, which may overwrite or move the buffer.
    return theBuffer ? theBuffer : "";
}

bool
IM_PixmathScanner::setText(size_t start, size_t length)
{
    // Set before anything can fail, so the token's offset is right even when its text cannot be
    // stored.
    theTokenStart = start;
    size_t need = length + 1;
    if (!theBuffer || need > theCapacity)
    {
        // Capacity grows by doubling: a token of 20000 characters needs 20001 bytes with its
        // terminator, which takes 16384 to 32768.
        size_t capacity = theCapacity ? theCapacity : theInitialBuffer;
        while (capacity < need)
            capacity *= 2;
        // A failed realloc leaves the old block valid, so the result is held apart until it is
        // known to be non-null. Going over the limit takes the same path as running out of memory.
        char *grown = capacity <= theMemoryLimit
                    ? static_cast<char *>(std::realloc(theBuffer, capacity)) : nullptr;
        if (!grown)
        {
            // No memory for the token: the input ends here and the compile
            // fails; the program goes on.
            theFailed = true;
            theEnded = true;
            if (theBuffer)
                theBuffer[0] = '\0';
            return false;
        }
        theBuffer = grown;
        theCapacity = capacity;
    }
    std::memcpy(theBuffer, theInput + start, length);
    theBuffer[length] = '\0';
    return true;
}

void
IM_PixmathScanner::skipComment()
{
    // Up to and including the next line feed, or to the end of the input.
    while (thePos < theLength)
    {
        char c = theInput[thePos++];
        if (c == '\n')
        {
            ++theLine;
            return;
        }
    }
}

void
IM_PixmathScanner::skipSeparators()
{
    // A run of semicolons, white space and comments folds into the one ';' that nextToken()
    // returns, so "x; ;y" gives x, ; and y.
    while (thePos < theLength)
    {
        char c = theInput[thePos];
        if (c == '#')
        {
            ++thePos;
            skipComment();
        }
        else if (c == ';' || isSpace(static_cast<unsigned char>(c)))
        {
            if (c == '\n')
                ++theLine;
            ++thePos;
        }
        else
            return;
    }
}


int
IM_PixmathScanner::nextToken()
{
    for (;;)
    {
        if (theEnded || thePos >= theLength)
        {
            // The end state lasts until setInput(), so further calls return 0 again. The token
            // start moves to the end of the input, where an error at the end belongs.
            theEnded = true;
            theTokenStart = theLength;
            if (theBuffer)
                theBuffer[0] = '\0';
            return 0;
        }
        const char *p = theInput + thePos;
        size_t n = theLength - thePos;
        unsigned char c = static_cast<unsigned char>(p[0]);
        size_t start = thePos;

        if (isBlank(c))
        {
            ++thePos;
            continue;
        }
        if (c == '\n' || c == '\r')
        {
            ++theLine;
            ++thePos;
            continue;
        }
        if (c == '#')
        {
            ++thePos;
            skipComment();
            continue;
        }
        if (c == ';')
        {
            ++thePos;
            skipSeparators();
            // The input "x;" gives x, then ';' with an empty text, then 0 on the call after that.
            if (thePos >= theLength)
            {
                // The run reached the end: the token text is empty.
                theEnded = true;
                if (!setText(start, 0))
                    return 0;
                return ';';
            }
            return setText(start, 1) ? ';' : 0;
        }

        int code = IM_PixmathToken::STRAY;
        size_t length = 1;
        if (isLetter(c))
        {
            // The whole run of letters is taken before it is looked up, so "xy" is one stray token
            // and not x followed by y, while "x2" is x and then the integer 2.
            while (length < n && isLetter(static_cast<unsigned char>(p[length])))
                ++length;
            if (length == 1 && std::strchr("CXYZcxy", c))
                code = c;
            else if (length == 2 && p[0] == 'S' && (p[1] == 'X' || p[1] == 'Y'))
                code = p[1] == 'X' ? IM_PixmathToken::SCALE_X : IM_PixmathToken::SCALE_Y;
            else
            {
                for (const Keyword &k : theKeywords)
                {
                    if (std::strlen(k.text) == length && std::memcmp(k.text, p, length) == 0)
                    {
                        code = k.code;
                        break;
                    }
                }
            }
        }
        else if (isDigit(c) || (c == '.' && n > 1 && isDigit(static_cast<unsigned char>(p[1]))))
            length = numberLength(p, n, code);
        else if (c == '"')
        {
            size_t i = 1;
            while (i < n && (isLetter(static_cast<unsigned char>(p[i])) ||
                             isDigit(static_cast<unsigned char>(p[i])) || p[i] == '.' || p[i] == '_'))
                ++i;
            // Without a closing quote, or with a character other than a letter, digit, '.' or '_'
            // before it, just the opening quote is consumed, as a stray token.
            if (i < n && p[i] == '"')
            {
                length = i + 1;
                code = IM_PixmathToken::STRING;
            }
        }
        else
        {
            static const struct { char first, second; int code; } thePairs[] = {
                {'*', '*', IM_PixmathToken::POWER}, {'&', '&', IM_PixmathToken::AND},
                {'|', '|', IM_PixmathToken::OR},    {'>', '=', IM_PixmathToken::GE},
                {'<', '=', IM_PixmathToken::LE},    {'=', '=', IM_PixmathToken::EQ},
                {'!', '=', IM_PixmathToken::NE}};
            bool paired = false;
            if (n > 1)
            {
                // Pairs are tried before single characters, or >= would split into > and =. A lone
                // &, | or ! has no code of its own and stays stray.
                for (const auto &pair : thePairs)
                {
                    if (p[0] == pair.first && p[1] == pair.second)
                    {
                        code = pair.code;
                        length = 2;
                        paired = true;
                        break;
                    }
                }
            }
            // strchr also finds the terminating null of its string, hence the test of c itself.
            if (!paired && c && std::strchr("%()*+,-/:<=>?[]{}", c))
                code = c;
        }

        thePos += length;
        if (!setText(start, length))
            return 0;
        if (code == IM_PixmathToken::STRING)
        {
            // The copy includes both quotes, as the token text does.
            theValue = UTstrdup(theBuffer);
            if (!theValue)
            {
                theFailed = true;
                theEnded = true;
                return 0;
            }
        }
        return code;
    }
}

void
IM_PixmathScanner::cleanup()
{
    // With the pointer null and the capacity 0, the next token allocates a new buffer, so scanning
    // can go on after a cleanup. theValue is left alone.
    std::free(theBuffer);
    theBuffer = nullptr;
    theCapacity = 0;
}
