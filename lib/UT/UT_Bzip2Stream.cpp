/*
 * Drives libbzip2 between a caller's memory and an inner stream, with one heap buffer that holds
 * the compressed side in either direction. open sets the mode and builds the library state, and
 * read or write then move data through it. close must run for a written stream to be complete, and
 * the destructor calls it if the caller has not. A non-null state pointer marks the object as
 * open, and read, write and close test it first.
 */
#include "UT_Bzip2Stream.h"

#include <bzlib.h>

#include <climits>
#include <cstdlib>

namespace {

// The library counts in unsigned int: larger runs go in pieces of this.
const int64_t theMaxPiece = INT_MAX;

void *
bzAlloc(void *, int count, int size)
{
    return std::malloc(size_t(count) * size_t(size));
}

void
bzFree(void *, void *p)
{
    std::free(p);
}

unsigned
pieceOf(int64_t n)
{
    return unsigned(n < theMaxPiece ? n : theMaxPiece);
}

} // namespace

UT_Bzip2Stream::UT_Bzip2Stream() = default;

UT_Bzip2Stream::~UT_Bzip2Stream()
{
    if (myState)
        close();
}

const char *
UT_Bzip2Stream::getCodeText(int code)
{
    switch (code)
    {
    case BZ_OK: return "ok";
    case BZ_RUN_OK: return "run ok";
    case BZ_FLUSH_OK: return "flush ok";
    case BZ_FINISH_OK: return "finish ok";
    case BZ_STREAM_END: return "stream end";
    case BZ_SEQUENCE_ERROR: return "sequence error";
    case BZ_PARAM_ERROR: return "parameter error";
    case BZ_MEM_ERROR: return "memory error";
    case BZ_DATA_ERROR: return "data error";
    case BZ_DATA_ERROR_MAGIC: return "data error magic";
    case BZ_IO_ERROR: return "i/o error";
    case BZ_UNEXPECTED_EOF: return "unexpected EOF";
    case BZ_OUTBUFF_FULL: return "output buffer full";
    default: return "unknown error";
    }
}

bool
UT_Bzip2Stream::open(OS_Stream *inner, int mode, int64_t bufferSize)
{
    if (!inner || bufferSize <= 0)
        return false;
    // One object serves one open: opening again over a live state would
    // lose that state.
    if (myState)
        return false;
    myInner = inner;
    myMode = mode;
    myBufferSize = bufferSize;
    myInnerEnded = false;
    if (mode != READ && mode != WRITE)
    {
        myError = "Stream must be opened for READ or WRITE";
        return false;
    }

    // The zeroed state starts with avail_in at 0, which makes the first read fetch compressed
    // bytes from the inner stream.
    myState = static_cast<bz_stream *>(std::calloc(1, sizeof(bz_stream)));
    myBuffer = static_cast<char *>(std::malloc(size_t(bufferSize)));
    int code = BZ_MEM_ERROR;
    if (myState && myBuffer)
    {
        myState->bzalloc = bzAlloc;
        myState->bzfree = bzFree;
        myState->opaque = nullptr;
        if (mode == READ)
            code = BZ2_bzDecompressInit(myState, 0, 0);
        else
            code = BZ2_bzCompressInit(myState, 9, 0, 0);
    }
    if (code != BZ_OK)
    {
        // Nothing was set up: keep no half-made state behind.
        setCodeError(code);
        std::free(myState);
        std::free(myBuffer);
        myState = nullptr;
        myBuffer = nullptr;
        return false;
    }
    return true;
}

// Passes n compressed bytes of the buffer on to the inner stream. On a short
// write the own error text is cleared, so getError() shows the inner one.
bool
UT_Bzip2Stream::writeOut(int64_t n)
{
    if (n <= 0)
        return true;
    if (myInner->write(myBuffer, n) != n)
    {
        myError.clear();
        return false;
    }
    return true;
}

void
UT_Bzip2Stream::close()
{
    // A second close, or one after a failed open, ends here and has no effect but to drop the
    // error text.
    if (!myInner || !myState || !myBuffer)
    {
        myError.clear();
        return;
    }
    if (myMode == READ)
        BZ2_bzDecompressEnd(myState);
    else if (myMode == WRITE)
    {
        // No new input is offered: the loop drains what the library still holds, at most one
        // buffer per pass, until it reports the stream end.
        myState->next_in = nullptr;
        myState->avail_in = 0;
        for (;;)
        {
            unsigned room = pieceOf(myBufferSize);
            myState->next_out = myBuffer;
            myState->avail_out = room;
            int code = BZ2_bzCompress(myState, BZ_FINISH);
            if (code != BZ_FINISH_OK && code != BZ_STREAM_END)
            {
                setCodeError(code);
                break;
            }
            // A failed pass leaves the loop but not the method, so the library state and the
            // buffer are still released below.
            if (!writeOut(int64_t(room - myState->avail_out)))
                break;
            if (code == BZ_STREAM_END)
                break;
        }
        BZ2_bzCompressEnd(myState);
    }
    std::free(myState);
    std::free(myBuffer);
    myState = nullptr;
    myBuffer = nullptr;
}

int64_t
UT_Bzip2Stream::write(const void *data, int64_t count)
{
    if (!myInner || !myState)
    {
        myError = "Stream not opened";
        return 0;
    }
    if (myMode != WRITE)
    {
        myError = "Stream not opened for write";
        return 0;
    }
    if (count <= 0 || !data)
        return 0;

    const char *src = static_cast<const char *>(data);
    int64_t left = count;
    while (left > 0)
    {
        unsigned piece = pieceOf(left);
        myState->next_in = const_cast<char *>(src);
        myState->avail_in = piece;
        // One piece can compress to more than a buffer holds, so the output room is renewed until
        // the input is used up. A pass may also yield nothing, as the library collects a block
        // first, and writeOut accepts 0 bytes.
        do
        {
            unsigned room = pieceOf(myBufferSize);
            myState->next_out = myBuffer;
            myState->avail_out = room;
            int code = BZ2_bzCompress(myState, BZ_RUN);
            if (code != BZ_RUN_OK)
            {
                setCodeError(code);
                return 0;
            }
            if (!writeOut(int64_t(room - myState->avail_out)))
                return 0;
        } while (myState->avail_in > 0);
        src += piece;
        left -= piece;
    }
    return count;
}

int64_t
UT_Bzip2Stream::read(void *buffer, int64_t count)
{
    if (!myInner || !myState)
    {
        myError = "Stream not opened";
        return 0;
    }
    if (myMode != READ)
    {
        myError = "Stream not opened for read";
        return 0;
    }
    if (count <= 0 || !buffer)
        return 0;

    char *dst = static_cast<char *>(buffer);
    int64_t left = count;   // caller's space not yet given to the library
    // The library writes straight into the caller's memory. For a count of 3000000000 the first
    // piece is 2147483647 and left becomes 852516353.
    myState->next_out = dst;
    myState->avail_out = pieceOf(left);
    left -= myState->avail_out;
    for (;;)
    {
        // Compressed bytes left from an earlier call are still in the buffer and must be used up
        // before it is refilled.
        if (myState->avail_in == 0)
        {
            int64_t want = myBufferSize < theMaxPiece ? myBufferSize : theMaxPiece;
            int64_t got = myInner->read(myBuffer, want);
            if (got < 0)
                got = 0;
            // Fewer bytes than asked for counts as the end. An inner stream whose length is an
            // exact multiple of the buffer shows it on the next read, with 0 bytes.
            myInnerEnded = got < want;
            if (myInnerEnded)
            {
                if (const char *err = myInner->getError())
                {
                    myError = err;
                    break;
                }
            }
            myState->next_in = myBuffer;
            myState->avail_in = unsigned(got);
        }
        int code = BZ2_bzDecompress(myState);
        if (code == BZ_STREAM_END)
            break;
        if (code != BZ_OK)
        {
            setCodeError(code);
            break;
        }
        if (myState->avail_out == 0 && left > 0)
        {
            // The library filled one piece of a very large request.
            myState->avail_out = pieceOf(left);
            left -= myState->avail_out;
        }
        // Testing for a full request before testing for the end of input keeps a satisfied read
        // from being reported as cut short.
        if (myState->avail_out == 0)
            break;
        if (myInnerEnded && myState->avail_in == 0)
        {
            myError = "Unexpected EOF";
            break;
        }
    }
    // Both kinds of unfilled space are taken off: a request for 100 bytes that stops with 30 free
    // returns 100 - 0 - 30 = 70, also after an error.
    return count - left - int64_t(myState->avail_out);
}

const char *
UT_Bzip2Stream::getError() const
{
    if (!myError.isEmpty())
        return myError.buffer();
    return myInner ? myInner->getError() : nullptr;
}
