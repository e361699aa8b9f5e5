// The bzip2 stream reader: the input is read as compressed data through a
// memory stream, with the transfer buffer and the read pieces the selector
// byte sets. Output is cut off after a megabyte (or 65536 reads), since a
// small input may expand a great deal. Inputs whose selector has its top bit set are
// also compressed and read back, which must give the same bytes.

#include "FuzzSupport.h"
#include "UT_Bzip2Stream.h"
#include "UT_StrStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// Enough to pass several blocks; small pieces stop sooner.
const int64_t theMaxOutput = 1 << 20;
const int64_t theMaxReads = 1 << 16;

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    static const int64_t buffers[] = {1, 7, 100, 4096};
    static const int64_t pieces[] = {1, 13, 1000, 65536};
    const int64_t bufferSize = buffers[in.selector & 3];
    const int64_t piece = pieces[(in.selector >> 2) & 3];

    {
        UT_StrStream packed;
        packed.setData(in.text.data(), int64_t(in.text.size()));
        UT_Bzip2Stream z;
        if (!z.open(&packed, UT_Bzip2Stream::READ, bufferSize))
            abort();
        std::vector<char> out(static_cast<size_t>(piece));
        int64_t total = 0;
        const int64_t limit = std::min(theMaxOutput, piece * theMaxReads);
        for (int64_t got; total < limit && (got = z.read(out.data(), piece)) > 0;)
        {
            if (got > piece)
                abort();
            total += got;
        }
        (void)z.getError();
        z.close();
    }

    if (in.selector & 0x80)
    {
        UT_StrStream packed;
        {
            UT_Bzip2Stream z;
            if (!z.open(&packed, UT_Bzip2Stream::WRITE, bufferSize))
                abort();
            if (z.write(in.text.data(), int64_t(in.text.size())) != int64_t(in.text.size()))
                abort();
            z.close();
            if (z.getError())
                abort();
        }
        packed.rewind();
        UT_Bzip2Stream z;
        if (!z.open(&packed, UT_Bzip2Stream::READ, bufferSize))
            abort();
        std::vector<char> out(in.text.size() + 1);
        int64_t total = 0;
        for (int64_t got; (got = z.read(out.data() + total,
                                        int64_t(out.size()) - total)) > 0;)
            total += got;
        if (total != int64_t(in.text.size()) ||
            std::memcmp(out.data(), in.text.data(), in.text.size()) != 0)
            abort();
    }
    return 0;
}
