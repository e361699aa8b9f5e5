#ifndef UT_String_h
#define UT_String_h

#include <cstdint>
#include <vector>

#include "UT_CharString.h"

class OS_Stream;

// Free functions for reading and writing text: strict number and boolean
// parsers, number-to-text converters, quoting of names for the text file
// formats, splitting into words, natural ordering, wildcard matching, and
// making names valid or unique. Character classes are those of the "C" locale.

// --- Parsing -------------------------------------------------------------
// Each returns true when it stored a value; on false the output is untouched.
// Null or empty text gives false. Leading white space is skipped, then one or
// more decimal digits are required (a "+" or "-" may stand right before them
// for the signed types); unless allowTrailing, nothing may follow them. A
// value that does not fit the type gives false.
bool UTparseBool(const char *text, bool *out);
bool UTparseUInt(const char *text, unsigned *out, bool allowTrailing = false);
bool UTparseULong(const char *text, unsigned long *out, bool allowTrailing = false);
bool UTparseUInt64(const char *text, uint64_t *out, bool allowTrailing = false);
bool UTparseInt(const char *text, int *out, bool allowTrailing = false);
bool UTparseInt64(const char *text, int64_t *out, bool allowTrailing = false);
// strtod reads the number; it must consume at least one character and,
// unless allowTrailing, the whole text.
bool UTparseFloat(const char *text, float *out, bool allowTrailing = false);
bool UTparseDouble(const char *text, double *out, bool allowTrailing = false);

// --- Numbers to text -----------------------------------------------------
// The results point into buffers of the calling thread, one per converter
// family, valid until the next call of the same family: copy them at once.
// A result holds at most 29 characters; longer ones are cut.
//
// The integer converters: the value in decimal; the padded forms put zeros in
// front until there are at least width digits, with a "-" before the zeros
// that does not count in the width (-5 with width 3 gives "-005").
enum UT_NumberFamily
{
    UT_FAMILY_UINT, UT_FAMILY_ULONG, UT_FAMILY_UINT64, UT_FAMILY_INT, UT_FAMILY_INT64
};
template <typename T, UT_NumberFamily F> const char *UTnumberToText(T value, int width = 0);

const char *UTuintToText(unsigned value);
const char *UTulongToText(unsigned long value);
const char *UTuint64ToText(uint64_t value);
const char *UTintToText(int value);
const char *UTint64ToText(int64_t value);
const char *UTuintToTextPadded(unsigned value, int width);
const char *UTulongToTextPadded(unsigned long value, int width);
const char *UTuint64ToTextPadded(uint64_t value, int width);
const char *UTintToTextPadded(int value, int width);
const char *UTint64ToTextPadded(int64_t value, int width);
// "%g".
const char *UTfloatToText(float value);
const char *UTdoubleToText(double value);
// "%.*g" with digits when general, else "%.*f".
const char *UTfloatToTextPrecision(float value, int digits, bool general);
const char *UTdoubleToTextPrecision(double value, int digits, bool general);
// "true" or "false".
const char *UTboolToText(bool value);
// Appends a size: below 1M as rounded kilobytes ("2K"), below 1G as rounded
// megabytes ("3M"), else gigabytes with one decimal ("1.5G").
void UTformatSize(int64_t bytes, UT_CharString &out);

// --- Names, identifiers and quoting --------------------------------------
// True when every character is an ASCII letter, "_" or (not first) a digit;
// the empty text is true, null false.
bool UTisIdentifier(const char *text);
// Replaces every character that may not stand in an identifier by "_".
void UTmakeIdentifier(UT_CharString &name);
// Gives the name a numeric suffix or raises it by one: "" -> "1",
// "name" -> "name1", "name09" -> "name10", "007" -> "8".
void UTincrementName(UT_CharString &name);
// Writes text into out in the quoted form of the text file formats (out's old
// contents are replaced) and returns out's C string. Identifiers stay bare;
// anything else goes in double quotes with tab, newline, double quote and
// backslash escaped. Bytes 0x80 to 0xFF (UTF-8) are kept and quoted; other
// control bytes become "_". Null or empty text gives two double quotes.
const char *UTquoteString(UT_CharString &out, const char *text);
// Writes text to the stream as UTquoteString gives it; a name that needs
// neither quotes nor escapes goes out as it is, without a copy.
OS_Stream &UTwriteQuoted(OS_Stream &os, const char *text);
// The reverse: a text that does not begin with a double quote is copied as it
// is; otherwise the escapes are resolved up to the closing quote. Two double
// quotes alone give an empty, unterminated out, whose C string is null.
const char *UTunquoteString(UT_CharString &out, const char *text);
// The same for the first length bytes of text (no NUL needed after them).
const char *UTunquoteString(UT_CharString &out, const char *text, int length);
// Appends the text, in braces when any character is neither alphanumeric nor
// "_".
void UTappendBracedWord(const char *text, UT_CharString &out);

// --- Splitting and copying -----------------------------------------------
// Clears words and splits text in place into words separated by white space;
// a word may be a double-quoted text (no escapes) or a braced text with
// nested braces. The pointers point into text, which gets NUL bytes at the
// word ends.
void UTsplitWords(char *text, std::vector<char *> &words);
// Splits text in place into tokens at separator characters (white space when
// separators is null), appending to tokens. A token that begins with a
// character of openQuotes ends at the character of closeQuotes at the same
// position. Adjacent separators give empty tokens.
void UTsplitString(char *text, std::vector<char *> &tokens, bool skipLeadingSpace,
                   const char *separators, const char *openQuotes = nullptr,
                   const char *closeQuotes = nullptr);
// Removes every null or empty entry, keeping the order of the rest.
void UTremoveEmptyStrings(std::vector<char *> &strings);
// The offset of the first character of text that is one of chars; 0 when
// there is none or text is null.
int UTfindFirstOf(const char *text, const char *chars);
// A copy in a block from new[] (release with delete[]); null gives null.
char *UTstrdup(const char *text);

// --- Comparing and matching ----------------------------------------------
// Three-way comparison in which runs of digits compare by value, however
// long: "a2" < "a10", "a01" < "a1", "x1y" == "x01y".
int UTcompareNatural(const char *a, const char *b);
// The same, but where the first differing characters are not both digits the
// result is strcasecmp of the two remainders.
int UTcompareNaturalNoCase(const char *a, const char *b);
// True when the whole text matches the wildcard pattern: "?" one character,
// "*" any run, "[abc]" one of the characters (no ranges, no negation; "[]"
// and an unclosed set match nothing). False when either is null.
bool UTmatchPattern(const char *text, const char *pattern, bool caseSensitive = true);
// True when the text matches any pattern of a list in which the separator
// ends each pattern; in the text the separator also counts as its end.
bool UTmatchPatternList(const char *text, const char *patterns, bool caseSensitive,
                        char separator);
// True when the text contains "*", "?" or "["; null gives false.
bool UThasWildcards(const char *text);
// Removes every entry that does not match the pattern case-sensitively (an
// unterminated entry never matches); returns the number left.
int UTfilterByPattern(std::vector<UT_CharString> &strings, const char *pattern);

#endif
