#ifndef COP_BaseReaderPrivate_h
#define COP_BaseReaderPrivate_h

// The text helpers the project reader's source files share.

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

inline std::string
text(const char *s)
{
    return s ? s : "";
}

inline bool
parseLong(const char *s, long &out)
{
    if (!s || !*s)
        return false;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || !end || *end)
        return false;
    out = v;
    return true;
}

} // namespace

#endif
