// The 6-bit armour reader: the input is read as an armoured text, in pieces
// whose size the selector byte sets. The raw input is also armoured and read
// back, which must give exactly the same bytes.

#include "FuzzSupport.h"
#include "UT_AsciiStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    const int64_t piece = 1 + in.selector % 64;
    std::vector<char> buffer(size_t(piece) + 16);

    UT_AsciiStream reader;
    if (reader.setData(in.text.data(), int64_t(in.text.size())))
    {
        // The header may announce far more bytes than the text holds: the
        // reader must stop where the text ends.
        int64_t total = 0;
        for (;;)
        {
            int64_t got = reader.read(buffer.data(), piece);
            if (got < 0 || got > piece)
                abort();
            if (got == 0)
                break;
            total += got;
            if (total > int64_t(in.text.size()))
                abort();
        }
    }
    (void)reader.getError();

    UT_AsciiStream writer;
    if (writer.write(data, int64_t(size)) != int64_t(size))
        abort();
    writer.flush();
    UT_AsciiStream back;
    if (size > 0)
    {
        if (!back.setText(writer.getText()))
            abort();
        std::vector<uint8_t> out(size + 8);
        int64_t got = 0, n;
        while ((n = back.read(out.data() + got, piece < int64_t(out.size()) - got
                                                      ? piece
                                                      : int64_t(out.size()) - got)) > 0)
            got += n;
        if (got != int64_t(size) || std::memcmp(out.data(), data, size) != 0)
            abort();
    }
    return 0;
}
