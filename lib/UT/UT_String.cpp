#include "UT_String.h"

#include "OS_Stream.h"
#include "UT_StringChars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
