#ifndef UT_StringChars_h
#define UT_StringChars_h

// The character classes the string functions' source files share.

#include <cctype>

namespace {

// Character classes of the "C" locale, safe for bytes above 127.
inline bool isSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isAlnum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }
inline char upper(char c) { return char(toupper(static_cast<unsigned char>(c))); }

} // namespace

#endif
