// Reading a pair's motion-vector file back into the analysis.

#include "FM_VectorFile.h"
#include "FM_VectorFilePrivate.h"

#include "FM_Analysis.h"
#include "OS_Printf.h"
#include "OS_SysInfo.h"
#include "PI_Device.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#ifdef __SSE2__

namespace
{
// The reverse of packNodes4. A flag is the low byte of its value truncated
// to an integer, as flagByte takes it: a value the conversion cannot
// represent gives 0x80000000, whose low byte is flagByte's 0.
size_t
unpackNodes4(const unsigned char *in, size_t n, float *h, float *v, uint8_t *fa, uint8_t *fb)
{
    size_t x = 0;
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= n; x += 4, in += 64)
    {
        __m128 a = _mm_castsi128_ps(toFile4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in))));
        __m128 b = _mm_castsi128_ps(toFile4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 16))));
        __m128 c = _mm_castsi128_ps(toFile4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 32))));
        __m128 d = _mm_castsi128_ps(toFile4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 48))));
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(h + x, a);
        _mm_storeu_ps(v + x, b);
        const __m128i flags = _mm_packs_epi32(_mm_and_si128(_mm_cvttps_epi32(c), low),
                                              _mm_and_si128(_mm_cvttps_epi32(d), low));
        unsigned char both[8];
        _mm_storel_epi64(reinterpret_cast<__m128i *>(both), _mm_packus_epi16(flags, flags));
        memcpy(fa + x, both, 4);
        memcpy(fb + x, both + 4, 4);
    }
    return x;
}

} // namespace

#endif

namespace
{
// The file's modification time in seconds as its file manager reports it;
// false when the manager gives none.
bool
modificationTime(const char *fileMgr, const char *path, int64_t &when)
{
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    if (!path || !*path || !plugins || !plugins->findFileManager(fileMgr))
        return false;
    PI_FileMgr fm(fileMgr);
    PI_Metadata *info = fm.getFileInfo(path);
    const bool known = info && FMfileTime(info, when);
    fpiDeleteMetadata(info);
    return known;
}

// A file's bytes, either where the device maps the whole file or taken
// from the stream through a buffer. Each refill asks for as many bytes as
// the buffer holds, so a file the buffer fits arrives in one read of the
// device; either way the bytes are converted where they are.
class FileInput
{
public:
    FileInput(const unsigned char *mapped, size_t size)
        : myData(mapped), myEnd(size), myAtEnd(true)
    {
    }
    FileInput(OS_Stream &in, unsigned char *buffer, size_t capacity)
        : myIn(&in), myBuffer(buffer), myData(buffer), myCapacity(capacity)
    {
    }

    // The next count bytes (at most a buffer's capacity), consumed; got
    // tells how many there are, fewer only where the file ends.
    const unsigned char *take(size_t count, size_t &got)
    {
        if (myEnd - myPos < count)
            refill();
        got = std::min(count, myEnd - myPos);
        const unsigned char *at = myData + myPos;
        myPos += got;
        return at;
    }
    bool takeAll(void *out, size_t count)
    {
        size_t got;
        const unsigned char *at = take(count, got);
        memcpy(out, at, got);
        return got == count;
    }
    // Takes a NUL-terminated name.
    bool takeName(std::string &name)
    {
        name.clear();
        for (;;)
        {
            const void *nul = memchr(myData + myPos, 0, myEnd - myPos);
            const size_t end =
                nul ? size_t(static_cast<const unsigned char *>(nul) - myData) : myEnd;
            name.append(reinterpret_cast<const char *>(myData + myPos), end - myPos);
            if (nul)
            {
                myPos = end + 1;
                return true;
            }
            myPos = myEnd;
            if (myAtEnd)
                return false;
            refill();
        }
    }

private:
    // Moves the bytes not yet taken to the start of the buffer and fills
    // the rest.
    void refill()
    {
        if (myAtEnd)
            return;
        if (myPos > 0)
        {
            memmove(myBuffer, myBuffer + myPos, myEnd - myPos);
            myEnd -= myPos;
            myPos = 0;
        }
        const size_t wanted = myCapacity - myEnd;
        const size_t got = readSome(*myIn, myBuffer + myEnd, wanted);
        myEnd += got;
        myAtEnd = got < wanted;
    }

    OS_Stream *myIn = nullptr;
    unsigned char *myBuffer = nullptr;
    const unsigned char *myData;
    size_t myCapacity = 0;
    size_t myPos = 0, myEnd = 0;
    bool myAtEnd = false;
};

// Converts rows of file words (per node dgn values) into rows y0 on of a
// block's vectors and flags; the values the node lacks keep the records'
// contents.
void
unpackRows(FM_State &st, int block, int y0, int count, const unsigned char *in)
{
    const FM_Engine &e = st.engine;
    const size_t nh = size_t(e.nh), dgn = size_t(e.dgn), nfl = size_t(e.nfl);
    const size_t first = size_t(block) * nfl;
    const size_t n0 = size_t(y0) * nh + 1, nodes = size_t(count) * nh, stride = 4 * dgn;
    for (size_t f = 0; f < nfl; ++f)
    {
        FM_ArsData &a = st.arsd[first + f];
        const size_t kv = 2 * f, kf = 2 * nfl + 2 * f;
        float *__restrict h = a.avh + n0;
        float *__restrict v = a.avv + n0;
        uint8_t *__restrict fa = a.thwd[0]->flga + n0;
        uint8_t *__restrict fb = a.thwd[0]->flgb + n0;
        if (kf + 1 < dgn)
        {
            // Both the vector and the flags of the layer are there.
            const unsigned char *__restrict p = in + 4 * kv;
            const unsigned char *__restrict q = in + 4 * kf;
            size_t x = 0;
#ifdef __SSE2__
            if (nfl == 1 && dgn == 4)
            {
                x = unpackNodes4(in, nodes, h, v, fa, fb);
                p += x * stride;
                q += x * stride;
            }
#endif
            for (; x < nodes; ++x, p += stride, q += stride)
            {
                h[x] = getFloat(p);
                v[x] = getFloat(p + 4);
                fa[x] = flagByte(getFloat(q));
                fb[x] = flagByte(getFloat(q + 4));
            }
            continue;
        }
        const unsigned char *p = in;
        for (size_t x = 0; x < nodes; ++x, p += stride)
        {
            if (kv < dgn)
                h[x] = getFloat(p + 4 * kv);
            if (kv + 1 < dgn)
                v[x] = getFloat(p + 4 * kv + 4);
            if (kf < dgn)
                fa[x] = flagByte(getFloat(p + 4 * kf));
        }
    }
}

} // namespace

int
rddtfl(FM_Analysis &analysis, int kcm, int kcp)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const FM_ImgData &m = st.imgd[size_t(kcm)];
    const FM_ImgData &p = st.imgd[size_t(kcp)];
    const char *path = text(m.vectorPath);

    PI_FileStream stream;
    if (!stream.openRead(path, managerName(analysis.getVectorFileMgr())))
    {
        OSprintf("Can't open file %s\n", path);
        return 1;
    }
    size_t rowsBytes = 0, rowBytes = 0;
    const bool fits = blockBytes(e, rowsBytes, rowBytes);
    // A file the device maps is read where it lies. Otherwise the buffer
    // holds the whole file the analysis expects, with room for long names;
    // a larger file is taken in pieces of whole rows.
    int64_t mappedSize = 0;
    const void *mapped = PImapFile(stream.getDevice()->getOpenFile(), &mappedSize);
    const size_t nameRoom = 4096;
    size_t capacity = mapped ? size_t(mappedSize) : 0;
    unsigned char *buffer = nullptr;
    if (!mapped)
    {
        const size_t nsp = size_t(std::max(e.nsp, 0)), nop = size_t(std::max(e.nop, 0));
        const size_t mostAtOnce = size_t(64) << 20;
        capacity = mostAtOnce;
        if (fits && rowsBytes <= mostAtOnce && nop <= mostAtOnce / 28 && nsp <= 64)
            capacity = std::min(mostAtOnce, theHeaderBytes + nsp * (nameRoom + 28 * nop + rowsBytes));
        capacity = std::max({capacity, rowBytes + nameRoom, theHeaderBytes + 28});
        buffer = fits ? analysis.fileBuffer(capacity) : nullptr;
        if (!buffer)
        {
            OSprintf("Couldn't allocate memory for bufferf\n");
            return 4;
        }
    }
    FileInput in = mapped ? FileInput(static_cast<const unsigned char *>(mapped), capacity)
                          : FileInput(stream, buffer, capacity);
    // A file that ends early is named; which of its parts is missing is
    // nothing a user can act on.
    auto truncated = [path](int code) {
        OSprintf("The vector file %s is truncated\n", path);
        return code;
    };
    size_t got = 0;
    const unsigned char *b = in.take(4, got);
    if (got < 4)
        return truncated(1);
    char version[9];
    if (getInt(b) != FM_MOTION_MAGIC)
    {
        OSprintf("The file %s is no vector file\n", path);
        return 1;
    }
    if (!in.takeAll(version, 8))
        return truncated(1);
    version[8] = '\0';
    const bool hasExtents = strncmp(version, "1.0", 3) != 0;

    // The header fields in file order: each is read, then checked.
    b = in.take(4 * theHeaderFields, got);
    const int32_t want[theHeaderFields] = {e.dgn, e.nh, e.nv, m.ic, m.jc, p.ic, p.jc, e.rho,
                                           0,     0,    e.nop, e.nsp, e.nfl};
    const char *const wrong[theHeaderFields] = {
        "dgn", "nh", "nv", "imgd[kcm].ic", "imgd[kcm].jc", "imgd[kcp].ic", "imgd[kcp].jc",
        "rho", "tau", "tav", "nop", "nsp", "nfl"};
    for (int i = 0; i < theHeaderFields; ++i)
    {
        if (got < size_t(4 * (i + 1)))
            return truncated(2);
        bool same;
        if (i == 8 || i == 9)
        {
            // No analysis writes a spacing that is no number, none or
            // beyond any frame.
            const float value = getFloat(b + 4 * i);
            if (!(value > 0.0f && value <= 65536.0f))
                return FM_VECTORS_DAMAGED;
            const float mine = i == 8 ? e.tau[0] : e.tav[0];
            same = std::fabs(value - mine) < 0.00001f;
        }
        else
            same = getInt(b + 4 * i) == want[i];
        if (!same)
        {
            OSprintf("rddtfl: %s has a wrong value\n", wrong[i]);
            return 3;
        }
    }
    // Values no analysis writes: the file was damaged after it was written.
    const float limit = vectorLimit(e.nh, e.nv, e.rho, e.tau[0], e.tav[0]);
    if (hasExtents)
    {
        // The extents are not taken back, but the interpolation reads them.
        b = in.take(16, got);
        if (got < 16)
            return truncated(2);
        if (!extentsSound(b, limit))
            return FM_VECTORS_DAMAGED;
    }
    if (int64_t(e.dgn) > 7 * int64_t(e.nop) + 8 * int64_t(e.nfl))
    {
        OSprintf("The value of dgn = %d is too large,", e.dgn);
        OSprintf(" it should not be greater than %d.\n", 7 * e.nop + 8 * e.nfl);
        return 4;
    }
    if (!fits)
    {
        OSprintf("Couldn't allocate memory for bufferf\n");
        return 4;
    }
    // A mapped file is converted in one piece per block.
    const size_t chunk = mapped || !rowBytes ? size_t(std::max(e.nv, 1))
                                             : std::max<size_t>((capacity - nameRoom) / rowBytes, 1);
    std::string names[2];
    for (int s = 0; s < e.nsp; ++s)
    {
        const size_t first = size_t(s) * size_t(e.nfl);
        if (!in.takeName(names[s < 2 ? s : 1]))
            return truncated(2);
        for (int i = 0; i < e.nop; ++i)
        {
            float mine[7];
            timesOf(st.arsd[first].optf[i], mine);
            b = in.take(28, got);
            for (int j = 0; j < 7; ++j)
            {
                if (got < size_t(4 * (j + 1)))
                    return truncated(2);
                const float time = getFloat(b + 4 * j);
                if (!(std::fabs(time) <= 64.0f))
                    return FM_VECTORS_DAMAGED;
                if (time != mine[j])
                {
                    OSprintf("rddtfl: arsd[%d * nfl].optf[%d].%s is wrong\n", s, i, theTimeNames[j]);
                    return 3;
                }
            }
        }
        for (int y0 = 0; rowBytes > 0 && y0 < e.nv; y0 += int(chunk))
        {
            const size_t wanted = std::min<size_t>(chunk, size_t(e.nv - y0));
            b = in.take(rowBytes * wanted, got);
            // The rows that arrived whole are kept, even when the file ends
            // inside them; every value of them is checked first.
            const size_t whole = got / rowBytes;
            if (!nodesSound(b, whole * size_t(e.nh), size_t(e.dgn), size_t(e.nfl), limit))
                return FM_VECTORS_DAMAGED;
            unpackRows(st, s, y0, int(whole), b);
            if (got < rowBytes * wanted)
                return truncated(1);
        }
    }
    // Vectors measured between other frames, or between these frames
    // before they last changed, are not this pair's.
    if (names[0] != text(m.sourcePath) || (e.nsp > 1 && names[1] != text(p.sourcePath)))
        return FM_VECTORS_STALE;
    int64_t written = 0;
    if (modificationTime(managerName(analysis.getVectorFileMgr()), path, written))
        for (const FM_ImgData *frame : {&m, &p})
        {
            int64_t changed = 0;
            if (modificationTime(managerName(analysis.getSourceFileMgr()), text(frame->sourcePath),
                                 changed) &&
                changed > written)
                return FM_VECTORS_STALE;
        }
    return 0;
}
