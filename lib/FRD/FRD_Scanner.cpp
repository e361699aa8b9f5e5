#include "FRD_Scanner.h"

#include "OS_Signal.h"

#include "FRD_Value.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <cstring>

FRD_Scanner::~FRD_Scanner()
{
    freeValues();
    for (FRD_Value *value : mySpare)
        delete value;
}

namespace
{
// Enough for the values and list elements a statement has open at once.
const size_t theSpareLimit = 64;
const size_t theSpareTextLimit = 256;
// Trees made by the grammar are a few levels deep.
const int theKeepDepth = 4;
}

FRD_Value *
FRD_Scanner::newValue()
{
    FRD_Value *value;
    if (!mySpare.empty())
    {
        value = mySpare.back();
        mySpare.pop_back();
    }
    else
        value = new FRD_Value;
    UT_CharString &text = value->getText();
    if (text.capacity() == 0 && !mySpareTexts.empty())
    {
        text = std::move(mySpareTexts.back());
        mySpareTexts.pop_back();
    }
    myValues.push_back(value);
    return value;
}

void
FRD_Scanner::keepTexts(FRD_Value &value, int depth)
{
    const int n = value.getNumChildren();
    for (int i = 0; i < n && mySpareTexts.size() < theSpareTextLimit; ++i)
    {
        FRD_Value &child = value.getChild(i);
        if (depth < theKeepDepth)
            keepTexts(child, depth + 1);
        if (child.getText().capacity() != 0)
        {
            mySpareTexts.push_back(std::move(child.getText()));
            mySpareTexts.back().clear();
        }
    }
}

void
FRD_Scanner::recycle(FRD_Value *value)
{
    if (mySpare.size() < theSpareLimit)
    {
        keepTexts(*value, 0);
        value->reset();
        mySpare.push_back(value);
    }
    else
        delete value;
}

FRD_Value *
FRD_Scanner::makeValue()
{
    FRD_Value *value = newValue();
    UTunquoteString(value->getText(), getTokenStart(), getTokenLength());
    return value;
}

FRD_Value *
FRD_Scanner::makeRawValue()
{
    FRD_Value *value = newValue();
    value->getText().assign(getTokenStart(), getTokenLength());
    return value;
}

FRD_Value *
FRD_Scanner::makeEmptyValue()
{
    return newValue();
}

void
FRD_Scanner::releaseValues(FRD_Value *a, FRD_Value *b, FRD_Value *c,
                           FRD_Value *d, FRD_Value *e)
{
    for (FRD_Value *value : {a, b, c, d, e})
    {
        if (!value)
            continue;
        if (!myValues.empty() && myValues.back() == value)
        {
            myValues.pop_back();
            recycle(value);
            continue;
        }
        // Keeping the order keeps the search short: the values released
        // are mostly the newest.
        for (size_t i = myValues.size(); i-- > 0;)
        {
            if (myValues[i] == value)
            {
                myValues.erase(myValues.begin() + std::ptrdiff_t(i));
                recycle(value);
                break;
            }
        }
    }
}

void
FRD_Scanner::freeValues(const FRD_Value *keep)
{
    bool kept = false;
    for (FRD_Value *value : myValues)
    {
        if (value == keep)
            kept = true;
        else
            recycle(value);
    }
    myValues.clear();
    if (kept)
        myValues.push_back(const_cast<FRD_Value *>(keep));
}

void
FRD_Scanner::error(const char *message, const char *type, int code)
{
    UT_CharString text("Error on line ");
    text.append(UTuintToText(unsigned(getLine())));
    text.append(" (col ");
    text.append(UTuintToText(unsigned(getColumn())));
    text.append("): ");
    if (message)
        text.append(message);
    UT_ErrorMgr::get()->addAbort(type, code, text.buffer());
}

int
FRD_Scanner::takeUnfinishedDisplays()
{
    int count = myOpenDisplays > myDisplayBlocks ? myOpenDisplays - myDisplayBlocks : 0;
    myOpenDisplays -= count;
    return count;
}

int
FRD_Scanner::takeAllDisplays()
{
    int count = myOpenDisplays;
    myOpenDisplays = 0;
    myDisplayBlocks = 0;
    return count;
}

// The token function. It works on the scanner's buffer in place: at (k)
// gives the byte k places after the cursor, filling the buffer first when
// the byte has not been read yet, so every look-ahead is available. The
// cursor is a reference into the scanner and moves with the buffer.
namespace
{

// Character classes by byte value (at() gives 0..255).
enum
{
    CLASS_BLANK = 1,
    CLASS_DIGIT = 2,
    CLASS_HEX = 4,
    CLASS_NAME_START = 8
};

struct CharClasses
{
    unsigned char bits[256] = {};
    CharClasses()
    {
        for (int c : {' ', '\t', '\v', '\f'})
            bits[c] |= CLASS_BLANK;
        for (int c = '0'; c <= '9'; ++c)
            bits[c] |= CLASS_DIGIT | CLASS_HEX;
        for (int c = 'a'; c <= 'f'; ++c)
            bits[c] |= CLASS_HEX;
        for (int c = 'A'; c <= 'F'; ++c)
            bits[c] |= CLASS_HEX;
        // Names are ASCII; bytes from 0x80 up pass unchanged inside quoted
        // strings, which is how names holding them are written.
        for (int c = 'a'; c <= 'z'; ++c)
            bits[c] |= CLASS_NAME_START;
        for (int c = 'A'; c <= 'Z'; ++c)
            bits[c] |= CLASS_NAME_START;
        bits[int('_')] |= CLASS_NAME_START;
    }
};

const CharClasses theClasses;

bool
isBlank(int c)
{
    return theClasses.bits[c & 0xff] & CLASS_BLANK;
}

bool
isDigit(int c)
{
    return theClasses.bits[c & 0xff] & CLASS_DIGIT;
}

bool
isHexDigit(int c)
{
    return theClasses.bits[c & 0xff] & CLASS_HEX;
}

bool
isNameStart(int c)
{
    return theClasses.bits[c & 0xff] & CLASS_NAME_START;
}

bool
isNameChar(int c)
{
    return theClasses.bits[c & 0xff] & (CLASS_NAME_START | CLASS_DIGIT);
}

bool
isPunctuation(int c)
{
    switch (c)
    {
    case '!': case '(': case ')': case ',': case ':': case ';': case '<':
    case '=': case '>': case '@': case '[': case ']': case '{': case '}':
    case '`':
        return true;
    default:
        return false;
    }
}

class Cursor
{
public:
    explicit Cursor(FRD_Scanner &scanner)
        : myScanner(scanner), myCursor(scanner.getCursorRef()),
          myLimit(scanner.getLimit())
    {
    }

    int at(size_t k)
    {
        if (size_t(myLimit - myCursor) <= k)
            fillFor(k);
        return static_cast<unsigned char>(myCursor[k]);
    }
    // After the scanner has been filled from outside.
    void refresh() { myLimit = myScanner.getLimit(); }
    void advance(size_t n) { myCursor += n; }
    bool matches(size_t k, const char *word)
    {
        for (; *word; ++word, ++k)
        {
            if (at(k) != static_cast<unsigned char>(*word))
                return false;
        }
        return true;
    }

private:
    void fillFor(size_t k)
    {
        while (size_t(myScanner.getLimit() - myCursor) <= k)
            myScanner.fill();
        myLimit = myScanner.getLimit();
    }

    FRD_Scanner &myScanner;
    char *&myCursor;
    // The scanner's limit, read again after each fill.
    const char *myLimit;
};

// A number at the cursor: an optional sign, then digits, a point or a
// hexadecimal integer. Returns the token code and moves the cursor past it.
int
scanNumber(Cursor &in)
{
    size_t i = 0;
    const int first = in.at(0);
    const bool sign = first == '+' || first == '-';
    if (sign)
    {
        i = 1;
        if (!isDigit(in.at(1)) && !(in.at(1) == '.' && isDigit(in.at(2))))
        {
            in.advance(1);
            return FRD_TOKEN_BADCHAR;
        }
    }
    else if (first == '0' && (in.at(1) == 'x' || in.at(1) == 'X'))
    {
        if (!isHexDigit(in.at(2)))
        {
            // "0x" without a digit after it: the integer 0, then the x.
            in.advance(1);
            return FRD_TOKEN_INT;
        }
        i = 2;
        while (isHexDigit(in.at(i)))
            ++i;
        in.advance(i);
        return FRD_TOKEN_INT;
    }

    bool isFloat = false;
    while (isDigit(in.at(i)))
        ++i;
    if (in.at(i) == '.')
    {
        // Digits then a point, or a point then digits (which the callers
        // have checked for when no digit came before it).
        ++i;
        while (isDigit(in.at(i)))
            ++i;
        isFloat = true;
    }
    const int e = in.at(i);
    if (e == 'e' || e == 'E')
    {
        size_t j = i + 1;
        if (in.at(j) == '+' || in.at(j) == '-')
            ++j;
        if (isDigit(in.at(j)))
        {
            while (isDigit(in.at(j)))
                ++j;
            i = j;
            isFloat = true;
        }
    }
    in.advance(i);
    return isFloat ? FRD_TOKEN_FLOAT : FRD_TOKEN_INT;
}

// A quoted string at the cursor. A backslash escapes the character after
// it. A string that ends with a backslash and a quote is also accepted as
// ending at that quote when the line (or the input) ends before another
// closing quote. Returns false when no string is there.
bool
scanString(Cursor &in)
{
    enum { TEXT, ESCAPE, ESCAPED_QUOTE } state = TEXT;
    size_t remembered = 0;
    size_t i = 1;
    for (;;)
    {
        const int c = in.at(i);
        if (c == '\n' || c == 0)
        {
            if (remembered)
            {
                in.advance(remembered);
                return true;
            }
            return false;
        }
        ++i;
        switch (state)
        {
        case TEXT:
            if (c == '"')
            {
                in.advance(i);
                return true;
            }
            if (c == '\\')
                state = ESCAPE;
            break;
        case ESCAPE:
            if (c == '"')
            {
                state = ESCAPED_QUOTE;
                remembered = i;
            }
            else
                state = TEXT;
            break;
        case ESCAPED_QUOTE:
            if (c == '"')
            {
                in.advance(i);
                return true;
            }
            state = c == '\\' ? ESCAPE : TEXT;
            break;
        }
    }
}

// A section marker at the cursor: "%%", blanks, and one of the section
// words. Returns the token code, or 0 when there is no marker.
int
scanMarker(Cursor &in)
{
    if (in.at(1) != '%' || !isBlank(in.at(2)))
        return 0;
    size_t i = 2;
    while (isBlank(in.at(i)))
        ++i;
    static const struct
    {
        const char *word;
        int code;
    } words[] = {
        {"Preferences", FRD_TOKEN_PREFS},
        {"Nodes", FRD_TOKEN_NODES},
        {"Windows", FRD_TOKEN_WINDOWS},
        {"Node Display", FRD_TOKEN_DISPLAY},
        {"Node GUI", FRD_TOKEN_DISPLAY},
    };
    for (const auto &w : words)
    {
        if (in.matches(i, w.word))
        {
            in.advance(i + std::strlen(w.word));
            return w.code;
        }
    }
    return 0;
}

} // namespace

int
FRDscanToken(FRD_Value *&value, FRD_Scanner &scanner)
{
    // A signal that came during a long read ends it here (as the end of the
    // text would), so that the program answers it soon.
    if (OS_Signal::isPending())
    {
        scanner.error("Reading stopped by a signal");
        return FRD_TOKEN_END;
    }
    Cursor in(scanner);
    for (;;)
    {
        scanner.startToken();
        if (scanner.getLimit() - scanner.getCursorRef() < 5)
        {
            scanner.fill();
            in.refresh();
        }

        const int c = in.at(0);
        if (c == 0)
        {
            in.advance(1);
            return FRD_TOKEN_END;
        }
        if (isBlank(c))
        {
            size_t i = 1;
            while (isBlank(in.at(i)))
                ++i;
            in.advance(i);
            continue;
        }
        if (c == '\r')
        {
            in.advance(1);
            continue;
        }
        if (c == '\n')
        {
            in.advance(1);
            scanner.newLine();
            continue;
        }
        if (isNameStart(c))
        {
            size_t i = 1;
            while (isNameChar(in.at(i)))
                ++i;
            in.advance(i);
            value = scanner.makeValue();
            return FRD_TOKEN_NAME;
        }
        if (isDigit(c) || c == '+' || c == '-' ||
            (c == '.' && isDigit(in.at(1))))
        {
            const int code = scanNumber(in);
            if (code != FRD_TOKEN_BADCHAR)
                value = scanner.makeRawValue();
            return code;
        }
        if (c == '"')
        {
            if (scanString(in))
            {
                value = scanner.makeValue();
                return FRD_TOKEN_NAME;
            }
            in.advance(1);
            return FRD_TOKEN_BADCHAR;
        }
        if (c == '%')
        {
            if (const int code = scanMarker(in))
                return code;
            in.advance(1);
            return FRD_TOKEN_BADCHAR;
        }
        if (c == '/')
        {
            const int next = in.at(1);
            if (next == '*')
            {
                in.advance(2);
                for (;;)
                {
                    const int d = in.at(0);
                    if (d == 0)
                    {
                        // Reported on the line where the input ends, at
                        // the column where the comment starts (0 when it
                        // starts on an earlier line).
                        scanner.error("Unterminated comment");
                        in.advance(1);
                        return FRD_TOKEN_END;
                    }
                    if (d == '*' && in.at(1) == '/')
                    {
                        in.advance(2);
                        break;
                    }
                    in.advance(1);
                    if (d == '\n')
                        scanner.newLine();
                }
                continue;
            }
            if (next == '/')
            {
                in.advance(2);
                for (;;)
                {
                    const int d = in.at(0);
                    in.advance(1);
                    if (d == 0)
                        return FRD_TOKEN_END;
                    if (d == '\n')
                    {
                        scanner.newLine();
                        break;
                    }
                }
                continue;
            }
            in.advance(1);
            return FRD_TOKEN_BADCHAR;
        }
        if (c == '.' || isPunctuation(c))
        {
            in.advance(1);
            return c;
        }
        in.advance(1);
        return FRD_TOKEN_BADCHAR;
    }
}
