#include "FRD_TextCheck.h"

#include <cstring>

namespace {

struct Magic
{
    const char *bytes;
    size_t size;
    const char *what;
};

// The signatures of the compressed streams and archives a project might be
// packed in. Each holds a byte no text of the format begins with, except
// bzip2's, which is matched with the magic of its first block (or of its
// end, for an empty stream) so that no name can be taken for it.
const Magic theMagics[] = {
    {"\x1f\x8b", 2, "begins with gzip-compressed data"},
    {"\x1f\x9d", 2, "begins with compress (.Z) data"},
    {"\xfd" "7zXZ\x00", 6, "begins with xz-compressed data"},
    {"\x28\xb5\x2f\xfd", 4, "begins with zstd-compressed data"},
    {"\x04\x22\x4d\x18", 4, "begins with lz4-compressed data"},
    {"PK\x03\x04", 4, "begins with a zip archive"},
    {"7z\xbc\xaf\x27\x1c", 6, "begins with a 7-zip archive"},
};

bool
isBzip2(const unsigned char *b, size_t n)
{
    if (n < 10 || b[0] != 'B' || b[1] != 'Z' || b[2] != 'h' || b[3] < '1' || b[3] > '9')
        return false;
    static const unsigned char block[] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
    static const unsigned char end[] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};
    return std::memcmp(b + 4, block, 6) == 0 || std::memcmp(b + 4, end, 6) == 0;
}

} // namespace

const char *
FRD_TextCheck::whatIsNotText(const void *bytes, size_t count)
{
    const auto *b = static_cast<const unsigned char *>(bytes);
    if (!b)
        return nullptr;
    for (const Magic &m : theMagics)
        if (count >= m.size && std::memcmp(b, m.bytes, m.size) == 0)
            return m.what;
    if (isBzip2(b, count))
        return "begins with bzip2-compressed data";
    if (std::memchr(b, 0, count))
        return "holds NUL bytes";
    return nullptr;
}
