#ifndef FRD_TextCheck_h
#define FRD_TextCheck_h

#include <cstddef>

// Whether the first bytes of a file can begin a text of the sectioned
// format. A compressed stream, an archive or a NUL byte there means the file
// is something else (a project gzipped by hand, an image, a damaged file),
// which the grammar would otherwise report statement by statement, hundreds
// of lines for one wrong file.
class FRD_TextCheck
{
public:
    // How many bytes at the start of a file the check is given.
    static constexpr size_t theHeadSize = 4096;

    // Null when the bytes can begin a text; else what the file is instead,
    // as words that follow "it ": "begins with gzip-compressed data", "holds
    // NUL bytes".
    static const char *whatIsNotText(const void *bytes, size_t count);
};

#endif
