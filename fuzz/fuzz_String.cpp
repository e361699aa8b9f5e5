// The string utilities that read outside text: unquoting, the word and
// token splitters, the strict number parsers, natural ordering and wildcard
// matching. Quoting any text and unquoting it gives the text back (with
// control bytes other than tab and newline made "_"), so that no value can
// end a statement early or change what follows it.

#include "FuzzSupport.h"
#include "UT_String.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<char>
copyOf(const std::string &text)
{
    std::vector<char> v(text.begin(), text.end());
    v.push_back('\0');
    return v;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    const char *text = in.text.c_str();

    UT_CharString out;
    UTunquoteString(out, text);

    // Quoting round trip.
    UT_CharString quoted, back;
    UTquoteString(quoted, text);
    UTunquoteString(back, quoted.buffer());
    std::string expect;
    for (const char *p = text; *p; ++p)
    {
        unsigned char c = (unsigned char)*p;
        expect += (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f ? '_' : char(c);
    }
    std::string got = back.buffer() ? std::string(back.buffer(), size_t(back.length())) : "";
    if (got != expect)
        abort();

    std::vector<char> a = copyOf(in.text);
    std::vector<char *> words;
    UTsplitWords(a.data(), words);
    for (char *w : words)
        (void)strlen(w);

    // The separators and quote pairs come from the selector.
    static const char *const separators[] = {nullptr, ",", " \t:", ";="};
    std::vector<char> b = copyOf(in.text);
    std::vector<char *> tokens;
    const bool quotes = in.selector & 8;
    UTsplitString(b.data(), tokens, in.selector & 4, separators[in.selector & 3],
                  quotes ? "\"{(" : nullptr, quotes ? "\"})" : nullptr);
    UTremoveEmptyStrings(tokens);
    for (char *t : tokens)
        (void)strlen(t);

    bool flag;
    unsigned u;
    unsigned long ul;
    uint64_t u64;
    int i;
    int64_t i64;
    float f;
    double d;
    const bool trailing = in.selector & 16;
    UTparseBool(text, &flag);
    UTparseUInt(text, &u, trailing);
    UTparseULong(text, &ul, trailing);
    UTparseUInt64(text, &u64, trailing);
    UTparseInt(text, &i, trailing);
    UTparseInt64(text, &i64, trailing);
    UTparseFloat(text, &f, trailing);
    UTparseDouble(text, &d, trailing);

    // Text and pattern: the two halves of the input around its first NUL.
    const size_t cut = strlen(text);
    const char *pattern = cut < in.text.size() ? text + cut + 1 : text;
    UTmatchPattern(text, pattern, in.selector & 32);
    UTmatchPatternList(text, pattern, in.selector & 32, ',');
    UTcompareNatural(text, pattern);
    UTcompareNaturalNoCase(text, pattern);
    (void)UTisIdentifier(text);
    UT_CharString name(text);
    UTmakeIdentifier(name);
    UTincrementName(name);
    return 0;
}
