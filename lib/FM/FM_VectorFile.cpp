#include "FM_VectorFile.h"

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

namespace
{
const char theVersion[8] = {'1', '.', '1', 0, 0, 0, 0, 0};
const int theHeaderFields = 13; // dgn to nfl

// Every 4-byte value of a file is big-endian; each is reversed on its own
// on a little-endian machine.
const bool theLittleEndian = OSisLittleEndian();

inline bool
swapBytes()
{
    return theLittleEndian;
}

inline uint32_t
toFile(uint32_t v)
{
    return swapBytes() ? __builtin_bswap32(v) : v;
}

inline void
putInt(unsigned char *at, int32_t v)
{
    uint32_t u = toFile(uint32_t(v));
    memcpy(at, &u, 4);
}

inline void
putFloat(unsigned char *at, float v)
{
    uint32_t u;
    memcpy(&u, &v, 4);
    u = toFile(u);
    memcpy(at, &u, 4);
}

inline int32_t
getInt(const unsigned char *at)
{
    uint32_t u;
    memcpy(&u, at, 4);
    return int32_t(toFile(u));
}

inline float
getFloat(const unsigned char *at)
{
    uint32_t u;
    memcpy(&u, at, 4);
    u = toFile(u);
    float v;
    memcpy(&v, &u, 4);
    return v;
}

// Reverses a run of 4-byte words in place when the machine needs it.
void
swapWords(uint32_t *words, size_t count)
{
    if (!swapBytes())
        return;
    for (size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap32(words[i]);
}

// Reads up to count bytes; answers how many arrived.
size_t
readSome(OS_Stream &in, void *buffer, size_t count)
{
    size_t got = 0;
    while (got < count)
    {
        int64_t n = in.read(static_cast<char *>(buffer) + got, int64_t(count - got));
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got;
}

bool
readAll(OS_Stream &in, void *buffer, size_t count)
{
    return readSome(in, buffer, count) == count;
}

// Reads a NUL-terminated name and drops it.
bool
skipName(OS_Stream &in)
{
    char c;
    do
    {
        if (in.read(&c, 1) != 1)
            return false;
    } while (c != '\0');
    return true;
}

// The file words of the 256 flag values, as floats in file byte order.
struct FlagWords
{
    uint32_t words[256];
    FlagWords()
    {
        for (int i = 0; i < 256; ++i)
        {
            float v = float(i);
            uint32_t u;
            memcpy(&u, &v, 4);
            words[i] = toFile(u);
        }
    }
    uint32_t operator[](size_t i) const { return words[i]; }
};
const FlagWords theFlagWords;

// A flag value of a file as the byte it stands for: the value truncated to
// an integer, whose low byte is kept. What is no integer at all is 0.
uint8_t
flagByte(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return uint8_t(uint32_t(int32_t(v)));
}

#ifdef __SSE2__
// Reverses the bytes of each 4-byte word.
inline __m128i
swapWords4(__m128i x)
{
    x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);
}

inline __m128i
toFile4(__m128i x)
{
    return swapBytes() ? swapWords4(x) : x;
}

// Writes the nodes of a block of one layer in the analysis' own layout
// (vector, then flags: 16 bytes a node), four at a time; answers how many
// were written, leaving the rest to the caller's plain loop.
size_t
packNodes4(const float *h, const float *v, const uint8_t *fa, const uint8_t *fb, size_t n,
           unsigned char *out)
{
    size_t x = 0;
    for (; x + 4 <= n; x += 4, out += 64)
    {
        __m128 a = _mm_loadu_ps(h + x), b = _mm_loadu_ps(v + x);
        uint32_t wa, wb;
        memcpy(&wa, fa + x, 4);
        memcpy(&wb, fb + x, 4);
        const __m128i zero = _mm_setzero_si128();
        __m128 c = _mm_cvtepi32_ps(_mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(wa)), zero), zero));
        __m128 d = _mm_cvtepi32_ps(_mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(wb)), zero), zero));
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), toFile4(_mm_castps_si128(a)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), toFile4(_mm_castps_si128(b)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 32), toFile4(_mm_castps_si128(c)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 48), toFile4(_mm_castps_si128(d)));
    }
    return x;
}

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
#endif

// The longest vector component a file may hold, in units of rho: 64 times
// the larger side of the analysed frame. A longer one, or one that is not
// finite, is damage; no analysis measures it.
float
vectorLimit(int nh, int nv, int rho, float tau, float tav)
{
    const double across = double(rho) * double(nh - 1) * double(tau) + 1.5;
    const double down = double(rho) * double(nv - 1) * double(tav) + 1.5;
    const double limit = 64.0 * std::max(across, down) / double(std::max(rho, 1));
    return std::isfinite(limit) && limit < 1e30 ? float(limit) : 0.0f;
}

// True when every value lies within +-limit (a NaN does not).
bool
vectorsInRange(const float *values, size_t count, float limit)
{
    bool ok = true;
    for (size_t k = 0; k < count; ++k)
        ok &= std::fabs(values[k]) <= limit;
    return ok;
}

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

} // namespace

bool
FMfileTime(PI_Metadata *info, int64_t &when)
{
    static const char *const keys[6] = {"LASTMOD_YEAR", "LASTMOD_MONTH", "LASTMOD_DAY",
                                        "LASTMOD_HOUR", "LASTMOD_MINUTE", "LASTMOD_SECONDS"};
    int v[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!info || !fpiGetMetaInt32(info, keys[i], &v[i]))
            return false;
    int dst = -1;
    if (!fpiGetMetaInt32(info, "LASTMOD_IS_DST", &dst))
        dst = -1;
    struct tm t = {};
    t.tm_year = v[0] - 1900;
    t.tm_mon = v[1];
    t.tm_mday = v[2];
    t.tm_hour = v[3];
    t.tm_min = v[4];
    t.tm_sec = v[5];
    t.tm_isdst = dst;
    const time_t seconds = mktime(&t);
    if (seconds == time_t(-1))
        return false;
    when = int64_t(seconds);
    return true;
}

namespace
{

const char *const theHeaderNames[theHeaderFields] = {
    "dgn", "nh", "nv", "imgd.ic", "imgd.jc", "imgd.ic", "imgd.jc",
    "rho", "tau", "tav", "nop", "nsp", "nfl"};
// A header field's name in the messages, with the frame it belongs to.
std::string
fieldName(int field, int kcm, int kcp)
{
    if (field < 3 || field > 6)
        return theHeaderNames[field];
    char name[32];
    snprintf(name, sizeof name, "imgd[%d].%s", field < 5 ? kcm : kcp,
             field % 2 ? "ic" : "jc");
    return name;
}

const char *const theExtentNames[4] = {"minimum horizontal vector", "maximum horizontal vector",
                                       "minimum vertical vector", "maximum vertical vector"};
const char *const theTimeNames[7] = {"dtc", "dtm", "dtp", "dhm", "dvm", "dhp", "dvp"};

// The seven times of an optf record in file order.
void
timesOf(const FM_OptFlow &o, float out[7])
{
    out[0] = o.dtc;
    out[1] = o.dtm;
    out[2] = o.dtp;
    out[3] = o.dhm;
    out[4] = o.dvm;
    out[5] = o.dhp;
    out[6] = o.dvp;
}

// The file manager's name as the file layer takes it.
const char *
managerName(const UT_CharString &name)
{
    return name.buffer() ? name.buffer() : "";
}

const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}
} // namespace

namespace
{
const size_t theHeaderBytes = 80;

// The header of the pair in file order.
void
fillHeader(const FM_State &st, int kcm, int kcp, unsigned char *h)
{
    const FM_Engine &e = st.engine;
    const FM_ImgData &m = st.imgd[size_t(kcm)];
    const FM_ImgData &p = st.imgd[size_t(kcp)];
    putInt(h, FM_MOTION_MAGIC);
    memcpy(h + 4, theVersion, 8);
    const int32_t ints[] = {e.dgn, e.nh, e.nv, m.ic, m.jc, p.ic, p.jc, e.rho};
    for (int i = 0; i < 8; ++i)
        putInt(h + 12 + 4 * i, ints[i]);
    putFloat(h + 44, e.tau[0]);
    putFloat(h + 48, e.tav[0]);
    putInt(h + 52, e.nop);
    putInt(h + 56, e.nsp);
    putInt(h + 60, e.nfl);
    putFloat(h + 64, e.minH);
    putFloat(h + 68, e.maxH);
    putFloat(h + 72, e.minV);
    putFloat(h + 76, e.maxV);
}

// Names the header field a write stopped in after at bytes.
void
reportShortHeader(size_t at, int kcm, int kcp)
{
    if (at < 4)
        OSprintf("Error writing magic number\n");
    else if (at < 12)
        OSprintf("Error writing version number\n");
    else if (at < 64)
    {
        const int field = int(at - 12) / 4;
        OSprintf("Error writing %s\n", fieldName(field, kcm, kcp).c_str());
    }
    else
        OSprintf("Error writing %s\n", theExtentNames[(at - 64) / 4]);
}

// The seven times of an optf record as file words.
void
fillTimes(const FM_OptFlow &o, unsigned char *b)
{
    float t[7];
    timesOf(o, t);
    for (int j = 0; j < 7; ++j)
        putFloat(b + 4 * j, t[j]);
}

// Converts rows y0 to y0 + count - 1 of a block into file words at out:
// per node dgn values, the layers' vectors, then their flags, then the
// optf records' pairs, cut to dgn or padded with zeros.
void
packRows(const FM_State &st, int block, int y0, int count, unsigned char *out)
{
    const FM_Engine &e = st.engine;
    const size_t nh = size_t(e.nh), dgn = size_t(e.dgn), nfl = size_t(e.nfl);
    const size_t first = size_t(block) * nfl;
    if (dgn == 4 * nfl)
    {
        // The analysis' own layout: each layer's vector, then each layer's
        // flags, whose file words come from a table.
        const size_t stride = 4 * dgn;
        for (size_t f = 0; f < nfl; ++f)
        {
            const FM_ArsData &a = st.arsd[first + f];
            const size_t n0 = size_t(y0) * nh + 1, n = size_t(count) * nh;
            const float *__restrict h = a.avh + n0;
            const float *__restrict v = a.avv + n0;
            const uint8_t *__restrict fa = a.thwd[0]->flga + n0;
            const uint8_t *__restrict fb = a.thwd[0]->flgb + n0;
            unsigned char *__restrict o = out + 8 * f;
            unsigned char *__restrict of = out + 8 * (nfl + f);
            size_t x = 0;
#ifdef __SSE2__
            if (nfl == 1)
            {
                x = packNodes4(h, v, fa, fb, n, out);
                o += x * stride;
                of += x * stride;
            }
#endif
            for (; x < n; ++x, o += stride, of += stride)
            {
                uint32_t w[2];
                memcpy(&w[0], h + x, 4);
                memcpy(&w[1], v + x, 4);
                w[0] = toFile(w[0]);
                w[1] = toFile(w[1]);
                memcpy(o, w, 8);
                w[0] = theFlagWords[fa[x]];
                w[1] = theFlagWords[fb[x]];
                memcpy(of, w, 8);
            }
        }
        return;
    }
    const FM_ArsData &a0 = st.arsd[first];
    for (size_t y = size_t(y0); y < size_t(y0) + size_t(count); ++y)
        for (size_t x = 0; x < nh; ++x)
        {
            const size_t n = y * nh + x + 1;
            size_t k = 0;
            auto put = [&](float value) {
                if (k < dgn)
                    putFloat(out + 4 * k++, value);
            };
            for (size_t f = 0; f < nfl && k < dgn; ++f)
            {
                put(st.arsd[first + f].avh[n]);
                put(st.arsd[first + f].avv[n]);
            }
            for (size_t f = 0; f < nfl && k < dgn; ++f)
            {
                const FM_ThreadData &t = *st.arsd[first + f].thwd[0];
                put(float(t.flga[n]));
                put(float(t.flgb[n]));
            }
            for (int i = 0; i < e.nop && k < dgn; ++i)
            {
                put(a0.optf[i].arrays[FM_OPA][n]);
                put(a0.optf[i].arrays[FM_OPB][n]);
            }
            while (k < dgn)
                put(0.0f);
            out += 4 * dgn;
        }
}

// The bytes of a block's rows and of one row; false when they could not
// be held in memory at all.
bool
blockBytes(const FM_Engine &e, size_t &bytes, size_t &rowBytes)
{
    const unsigned __int128 row =
        (unsigned __int128)uint64_t(std::max(e.nh, 0)) * uint64_t(std::max(e.dgn, 0)) * 4;
    const unsigned __int128 all = row * uint64_t(std::max(e.nv, 0));
    const unsigned __int128 most = std::numeric_limits<size_t>::max() >> 2;
    rowBytes = size_t(row);
    bytes = size_t(all);
    return row <= most && all <= most;
}
} // namespace

int
writeVectorHeader(FM_Analysis &analysis, OS_Stream &stream, int kcm, int kcp)
{
    unsigned char h[theHeaderBytes];
    fillHeader(analysis.state(), kcm, kcp, h);
    int64_t n = stream.write(h, sizeof h);
    if (n == int64_t(sizeof h))
        return 0;
    reportShortHeader(n < 0 ? 0 : size_t(n), kcm, kcp);
    return 1;
}

int
writeVectorBuffer(FM_Analysis &analysis, OS_Stream &stream, int block)
{
    const FM_State &st = analysis.state();
    size_t bytes = 0, rowBytes = 0;
    unsigned char *rows = blockBytes(st.engine, bytes, rowBytes) ? analysis.fileBuffer(bytes) : nullptr;
    if (!rows)
    {
        OSprintf("Couldn't allocate memory for bufferf\n");
        return 1;
    }
    packRows(st, block, 0, st.engine.nv, rows);
    if (stream.write(rows, int64_t(bytes)) != int64_t(bytes))
    {
        OSprintf("Error writing bufferf\n");
        return 1;
    }
    return 0;
}

int
writeVectorFile(FM_Analysis &analysis, int kcm, int kcp)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const int most = 7 * e.nop + 8;
    if (e.dgn > most)
    {
        OSprintf("The value of dgn = %d is too large,", e.dgn);
        OSprintf(" it should not be greater than %d.\n", most);
        return 1;
    }
    const char *path = text(st.imgd[size_t(kcm)].vectorPath);
    const char *fmName = managerName(analysis.getVectorFileMgr());

    // The whole file is built in the analysis' buffer first, so that it
    // reaches the device in one write and nothing can fail once the new
    // file exists but the write.
    size_t rowsBytes = 0, rowBytes = 0;
    const bool fits = blockBytes(e, rowsBytes, rowBytes);
    const size_t nop = size_t(std::max(e.nop, 0));
    size_t total = theHeaderBytes;
    for (int s = 0; s < e.nsp; ++s)
        total += strlen(text(st.arsd[size_t(s) * size_t(e.nfl)].name)) + 1 + 28 * nop + rowsBytes;
    unsigned char *file = fits ? analysis.fileBuffer(total) : nullptr;
    if (!file)
    {
        OSprintf("Couldn't allocate memory for bufferf\n");
        return 1;
    }
    fillHeader(st, kcm, kcp, file);
    size_t at = theHeaderBytes;
    for (int s = 0; s < e.nsp; ++s)
    {
        const FM_ArsData &a = st.arsd[size_t(s) * size_t(e.nfl)];
        const char *name = text(a.name);
        const size_t length = strlen(name) + 1;
        memcpy(file + at, name, length);
        at += length;
        for (size_t i = 0; i < nop; ++i, at += 28)
            fillTimes(a.optf[i], file + at);
        packRows(st, s, 0, e.nv, file + at);
        at += rowsBytes;
    }

    // The file is written under a new name beside the target and takes the
    // target's name only once every byte is written.
    PI_FileMgr fm(fmName);
    UT_CharString temp;
    const bool viaTemp = fm.canMakeTempName() && fm.canRename() && *path &&
                         fm.makeTempName(path, temp) && !temp.isEmpty();
    const char *target = viaTemp ? temp.buffer() : path;

    // The reserved temporary is written in place: the device's own
    // replacement would add a second file and a second rename.
    PI_FileStream out;
    bool ok = viaTemp ? out.openWriteReserved(target, fmName) : out.openWrite(target, fmName);
    if (!ok)
        OSprintf("Can't open file %s\n", path);
    if (ok)
    {
        const int64_t n = out.write(file, int64_t(total));
        if (n != int64_t(total))
        {
            // The message names the part of the file the write stopped in.
            ok = false;
            const size_t done = n < 0 ? 0 : size_t(n);
            if (done < theHeaderBytes)
                reportShortHeader(done, kcm, kcp);
            size_t end = theHeaderBytes;
            for (int s = 0; done >= theHeaderBytes && s < e.nsp; ++s)
            {
                end += strlen(text(st.arsd[size_t(s) * size_t(e.nfl)].name)) + 1;
                if (done < end)
                {
                    OSprintf("Error writing %s\n", path);
                    break;
                }
                const size_t times = end;
                end += 28 * nop;
                if (done < end)
                {
                    const size_t in = done - times;
                    OSprintf("Error writing arsd[%d * nfl].optf[%d].%s\n", s, int(in / 28),
                             theTimeNames[in % 28 / 4]);
                    break;
                }
                end += rowsBytes;
                if (done < end)
                {
                    OSprintf("Error writing bufferf\n");
                    break;
                }
            }
        }
    }
    const bool closed = out.close();
    if (ok && !closed)
        OSprintf("Error writing %s\n", path);
    ok = ok && closed;
    if (viaTemp)
    {
        if (ok && !fm.renameFile(temp.buffer(), path))
        {
            OSprintf("Error writing %s\n", path);
            ok = false;
        }
        if (!ok)
            fm.removeFile(temp.buffer());
    }
    return ok ? 0 : 1;
}

bool
vectorFileHasMagic(FM_Analysis &analysis, const char *path)
{
    if (!path || !*path)
        return false;
    // Only a question: what the file layer reports about a missing file
    // is dropped.
    UT_ErrorList quiet;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    errors->pushErrorList(&quiet);
    bool found = false;
    {
        PI_FileStream in;
        unsigned char b[4];
        found = in.openRead(path, managerName(analysis.getVectorFileMgr())) && readAll(in, b, 4) &&
                getInt(b) == FM_MOTION_MAGIC;
    }
    errors->popErrorList();
    return found;
}

namespace
{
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
    size_t got = 0;
    const unsigned char *b = in.take(4, got);
    if (got < 4)
    {
        OSprintf("Error reading magic number\n");
        return 1;
    }
    char version[9];
    if (getInt(b) != FM_MOTION_MAGIC || !in.takeAll(version, 8))
    {
        OSprintf("Error reading version number\n");
        return 1;
    }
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
        {
            OSprintf("Error reading %s\n", fieldName(i, kcm, kcp).c_str());
            return 2;
        }
        bool same;
        if (i == 8 || i == 9)
        {
            const float value = getFloat(b + 4 * i);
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
    if (hasExtents)
    {
        in.take(16, got);
        if (got < 16)
        {
            OSprintf("Error reading %s.\n", theExtentNames[got / 4]);
            return 2;
        }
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
        {
            OSprintf("Error reading fldt\n");
            return 2;
        }
        for (int i = 0; i < e.nop; ++i)
        {
            float mine[7];
            timesOf(st.arsd[first].optf[i], mine);
            b = in.take(28, got);
            for (int j = 0; j < 7; ++j)
            {
                if (got < size_t(4 * (j + 1)))
                {
                    OSprintf("Error reading arsd[%d * nfl].optf[%d].%s\n", s, i, theTimeNames[j]);
                    return 2;
                }
                if (getFloat(b + 4 * j) != mine[j])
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
            // inside them.
            unpackRows(st, s, y0, int(got / rowBytes), b);
            if (got < rowBytes * wanted)
            {
                OSprintf("Error reading bufferf\n");
                return 1;
            }
        }
    }
    // Values no analysis writes: the file was damaged after it was written.
    const float limit = vectorLimit(e.nh, e.nv, e.rho, e.tau[0], e.tav[0]);
    const size_t nodes = e.nnd > 0 ? e.nnd - 1 : 0;
    for (int s = 0; s < e.nsp; ++s)
        for (int f = 0; f < e.nfl; ++f)
        {
            const FM_ArsData &a = st.arsd[size_t(s) * size_t(e.nfl) + size_t(f)];
            if (!vectorsInRange(a.avh + 1, nodes, limit) || !vectorsInRange(a.avv + 1, nodes, limit))
                return FM_VECTORS_DAMAGED;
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

namespace
{
// The header as the interpolation reads it, with its messages. Answers 0,
// 1 (cannot be opened or is no motion file of a known version), -1 (short
// field) or -2 (short extents).
int
readHeader(FM_MotionInfo &info, PI_FileStream &in, const char *path, int &nn)
{
    if (!in.openRead(path, managerName(info.fileMgr)))
    {
        OSprintf("Unable to open file %s\n", path);
        return 1;
    }
    unsigned char b[64];
    if (!readAll(in, b, 4))
    {
        OSprintf("Unable to read magic number in file %s\n", path);
        return 1;
    }
    if (getInt(b) != FM_MOTION_MAGIC)
    {
        OSprintf("This is not a Cineon motion file!\n");
        return 1;
    }
    char version[9];
    if (!readAll(in, version, 8))
    {
        OSprintf("Unable to read version number in file %s\n", path);
        return 1;
    }
    version[8] = '\0';
    if (memcmp(version, "1.1", 4) != 0 && memcmp(version, "1.0", 4) != 0)
    {
        OSprintf("This is a version %s file,\nI can only read versions 1.0 and %s.", version, "1.1");
        return 1;
    }
    static const char *const names[theHeaderFields] = {
        "nn", "nh", "nv", "kimc", "kjmc", "kipc", "kjpc", "rho", "tau", "tav", "nop", "nsp", "nfl"};
    const size_t got = readSome(in, b, 4 * theHeaderFields);
    if (got < 4 * theHeaderFields)
    {
        OSprintf("Unable to read %s in file %s\n", names[got / 4], path);
        return -1;
    }
    nn = getInt(b);
    info.nh = getInt(b + 4);
    info.nv = getInt(b + 8);
    info.kimc = getInt(b + 12);
    info.kjmc = getInt(b + 16);
    info.kipc = getInt(b + 20);
    info.kjpc = getInt(b + 24);
    info.rho = getInt(b + 28);
    info.tau = getFloat(b + 32);
    info.tav = getFloat(b + 36);
    info.nop = getInt(b + 40);
    info.nsp = getInt(b + 44);
    info.nfl = getInt(b + 48);
    if (strncmp(version, "1.0", 3) != 0)
    {
        const size_t n = readSome(in, b, 16);
        if (n < 16)
        {
            OSprintf("Error reading %s.\n", theExtentNames[n / 4]);
            return -2;
        }
        info.minH = getFloat(b);
        info.maxH = getFloat(b + 4);
        info.minV = getFloat(b + 8);
        info.maxV = getFloat(b + 12);
    }
    return 0;
}

// The smallest whole number not below |v|, as a margin can hold it.
int
ceilMagnitude(double v)
{
    v = std::fabs(v);
    if (v != v)
        return 0;
    if (!(v < double(std::numeric_limits<int>::max() - 1)))
        return std::numeric_limits<int>::max() - 1;
    return int(std::ceil(v));
}
} // namespace

int
readMotionHeader(FM_MotionInfo &info, const char *path, float &maxDisplacement, int &nsp, int &nop,
                 int &nfl)
{
    PI_FileStream in;
    int nn = 0;
    int r = readHeader(info, in, path ? path : "", nn);
    if (r != 0)
        return r;
    const double h = double(info.rho) * std::max(std::fabs(double(info.minH)), std::fabs(double(info.maxH)));
    const double v = double(info.rho) * std::max(std::fabs(double(info.minV)), std::fabs(double(info.maxV)));
    const double d = std::sqrt(h * h + v * v);
    maxDisplacement = std::isfinite(d) ? float(std::floor(d)) : std::numeric_limits<float>::max();
    nsp = info.nsp;
    nop = info.nop;
    nfl = info.nfl;
    return 0;
}

int
readMotionFile(FM_MotionInfo &info, const char *path, FM_Array<float> &avtrs, int &marginH,
               int &marginV, int &values, size_t &bytes)
{
    path = path ? path : "";
    const int wanted = values;
    marginH = marginV = 0;
    PI_FileStream in;
    int nn = 0;
    int r = readHeader(info, in, path, nn);
    if (r == -2)
        return 2;
    if (r != 0)
        return 1;

    // Sizes from the file bound every allocation and loop below.
    const char *bad = nullptr;
    if (info.nh < 1 || info.nh > 65536)
        bad = "nh";
    else if (info.nv < 1 || info.nv > 65536)
        bad = "nv";
    else if (info.nop < 0)
        bad = "nop";
    else if (info.nsp != 2)
        bad = "nsp";
    else if (info.nfl < 1 || info.nfl > 31)
        bad = "nfl";
    else if (nn < 0 || int64_t(nn) > 7 * int64_t(info.nop) + 8 * int64_t(info.nfl))
        bad = "nn";
    else if (info.rho < 1 || info.rho > 65536)
        bad = "rho";
    else if (!(info.tau > 0.0f && info.tau <= 65536.0f))
        bad = "tau";
    else if (!(info.tav > 0.0f && info.tav <= 65536.0f))
        bad = "tav";
    if (bad)
    {
        OSprintf("Unable to read %s in file %s\n", bad, path);
        return 1;
    }
    const uint64_t nh = uint64_t(info.nh), nv = uint64_t(info.nv), nsp = uint64_t(info.nsp);
    const uint64_t nop = uint64_t(info.nop);
    // The smallest file that holds every block: empty names, the times and
    // the rows.
    const unsigned __int128 needed =
        (unsigned __int128)(12 + 4 * theHeaderFields) + nsp * (1 + 28 * (unsigned __int128)nop) +
        nsp * (unsigned __int128)nv * nh * uint64_t(nn) * 4;
    if ((unsigned __int128)in.getLength() < needed)
    {
        OSprintf("Unable to read avtrs in file %s,\n", path);
        return 1;
    }
    const uint64_t e = wanted > 0 ? std::min<uint64_t>(uint64_t(wanted) * uint64_t(info.nfl), uint64_t(nn))
                                  : uint64_t(nn);
    const uint64_t nodes = nh * nv + 1;
    FM_Array<float> ftemp;
    if (!ftemp.allocate(size_t(uint64_t(nn) * nh)) && nn > 0)
    {
        OSprintf("memory requested for array ftemp failed\n");
        return 1;
    }
    FM_Array<float> all;
    if (!all.allocate(size_t(e * nsp * nodes)) && e > 0)
    {
        OSprintf("memory requested for array avtrs failed\n");
        return 1;
    }

    const float limit = vectorLimit(info.nh, info.nv, info.rho, info.tau, info.tav);
    bool damaged = false;
    info.times.assign(size_t(nsp * nop), FM_MotionTimes());
    for (uint64_t s = 0; s < nsp; ++s)
    {
        if (!skipName(in))
        {
            OSprintf("Error reading %s\n", path);
            return 1;
        }
        double d = double(info.rho);
        for (uint64_t j = 0; j < nop; ++j)
        {
            unsigned char b[28];
            const size_t n = readSome(in, b, 28);
            if (n < 28)
            {
                OSprintf("Unable to read arsd[%d].optf[%d].%s", int(s) * info.nfl, int(j),
                         theTimeNames[n / 4]);
                OSprintf(" in file %s\n", path);
                return 1;
            }
            FM_MotionTimes &t = info.times[size_t(s * nop + j)];
            t.dtc = getFloat(b);
            t.dtm = getFloat(b + 4);
            t.dtp = getFloat(b + 8);
            t.dhm = getFloat(b + 12);
            t.dvm = getFloat(b + 16);
            t.dhp = getFloat(b + 20);
            t.dvp = getFloat(b + 24);
            for (float time : {t.dtc, t.dtm, t.dtp, t.dhm, t.dvm, t.dhp, t.dvp})
                damaged |= !(std::fabs(time) <= 64.0f);
            d = double(info.rho) * std::max(std::fabs(double(t.dtp) + t.dtc), std::fabs(double(t.dtm) - t.dtc));
        }
        // Without values per node the rows hold no bytes: nothing to read,
        // and walking nh x nv empty nodes would cost billions of steps.
        const size_t rowValues = size_t(nh * uint64_t(nn));
        for (uint64_t y = 0; rowValues > 0 && y < nv; ++y)
        {
            if (!readAll(in, ftemp.data(), rowValues * 4))
            {
                OSprintf("Unable to read avtrs in file %s,\n", path);
                return 1;
            }
            swapWords(reinterpret_cast<uint32_t *>(ftemp.data()), rowValues);
            const float *v = ftemp.data();
            for (uint64_t x = 0; x < nh; ++x, v += nn)
            {
                const uint64_t n = y * nh + x + 1;
                for (uint64_t k = 0; k < e; ++k)
                    all[size_t(k * nsp * nodes + s * nodes + n)] = v[k];
                for (int f = info.nfl - 1; f >= 0; --f)
                {
                    const uint64_t kh = 2 * uint64_t(f), kv = kh + 1;
                    if (kh < uint64_t(nn))
                    {
                        damaged |= !(std::fabs(v[kh]) <= limit);
                        int m = ceilMagnitude(d * v[kh]);
                        if (m > marginH)
                            marginH = m + 1;
                    }
                    if (kv < uint64_t(nn))
                    {
                        damaged |= !(std::fabs(v[kv]) <= limit);
                        int m = ceilMagnitude(d * v[kv]);
                        if (m > marginV)
                            marginV = m + 1;
                    }
                }
            }
        }
    }
    // A vector that is not finite or reaches far beyond the frame would
    // send the warp outside every plane.
    if (damaged)
    {
        OSprintf("The vector file %s is damaged: it holds values no analysis writes\n", path);
        return 1;
    }
    // Both arrays count towards the caller's memory once the read succeeded.
    bytes += size_t(uint64_t(nn) * nh * 4) + size_t(e * nsp * nodes * 4);
    values = int(e);
    avtrs = std::move(all);
    return 0;
}
