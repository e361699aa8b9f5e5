/*
 * Writes the motion vectors of a frame pair as a binary file: a fixed header, then for every
 * sequence position a name, the times of its optf records and the rows of its nodes. Values are
 * converted to file byte order in memory and handed to the stream as whole blocks. writeVectorFile
 * builds the complete file and replaces the target through a temporary where the device allows it,
 * while writeVectorHeader and writeVectorBuffer send single parts to a stream the caller holds.
 * Two small queries, a file's modification time and its magic number, complete the set.
 */
#include "FM_VectorFile.h"
#include "FM_VectorFilePrivate.h"

#include "FM_Analysis.h"
#include "OS_Date.h"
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
// Goes into the header as raw bytes, zeros included, so it needs no byte order conversion.
const char theVersion[8] = {'1', '.', '1', 0, 0, 0, 0, 0};

// Copies through memcpy because at may be unaligned: in a whole file the names, of any length,
// come before the times and rows.
inline void
putInt(unsigned char *at, int32_t v)
{
    uint32_t u = toFile(uint32_t(v));
    memcpy(at, &u, 4);
}

// The bits are reordered as an integer; a reordered pattern is never held as a float, where it
// could be an invalid number and get altered on the way.
inline void
putFloat(unsigned char *at, float v)
{
    uint32_t u;
    memcpy(&u, &v, 4);
    u = toFile(u);
    memcpy(at, &u, 4);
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

} // namespace

#ifdef __SSE2__

namespace
{
// Writes the nodes of a block of one layer in the analysis' own layout
// (vector, then flags: 16 bytes a node), four at a time; answers how many
// were written, leaving the rest to the caller's plain loop.
size_t
packNodes4(const float *h, const float *v, const uint8_t *fa, const uint8_t *fb, size_t n,
           unsigned char *out)
{
    // Stops while fewer than four nodes remain: for n = 10 it writes 8 nodes, 128 bytes, and
    // returns 8.
    size_t x = 0;
    for (; x + 4 <= n; x += 4, out += 64)
    {
        __m128 a = _mm_loadu_ps(h + x), b = _mm_loadu_ps(v + x);
        uint32_t wa, wb;
        memcpy(&wa, fa + x, 4);
        memcpy(&wb, fb + x, 4);
        const __m128i zero = _mm_setzero_si128();
        // Interleaving with zero twice widens four flag bytes to 32-bit integers without sign, so
        // a flag with bit 7 set, such as 129, becomes 129.0 and not a negative number. The results
        // match the entries of theFlagWords used by the plain loop.
        __m128 c = _mm_cvtepi32_ps(_mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(wa)), zero), zero));
        __m128 d = _mm_cvtepi32_ps(_mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(wb)), zero), zero));
        // Before this, each register holds one quantity of four nodes; after it, each holds one
        // node's h, v, first flag and second flag, which is the order in the file.
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), toFile4(_mm_castps_si128(a)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), toFile4(_mm_castps_si128(b)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 32), toFile4(_mm_castps_si128(c)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 48), toFile4(_mm_castps_si128(d)));
    }
    return x;
}

} // namespace

#endif

// Builds the modification time from six separate metadata entries taken as local time. All six
// must be present; on any failure the answer is false and when keeps its old value.
bool
FMfileTime(PI_Metadata *info, int64_t &when)
{
    static const char *const keys[6] = {"LASTMOD_YEAR", "LASTMOD_MONTH", "LASTMOD_DAY",
                                        "LASTMOD_HOUR", "LASTMOD_MINUTE", "LASTMOD_SECONDS"};
    int v[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!info || !fpiGetMetaInt32(info, keys[i], &v[i]))
            return false;
    // A negative value is the C library's mark for daylight saving being unknown, used when the
    // entry is missing.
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
    const int64_t seconds = OS_Date::localToSeconds(t);
    if (seconds == OS_Date::NO_DATE)
        return false;
    when = seconds;
    return true;
}

namespace
{
// The header of the pair in file order.
void
fillHeader(const FM_State &st, int kcm, int kcp, unsigned char *h)
{
    // The offsets are fixed: magic at 0, version at 4, eight integers from 12, two floats from 44,
    // three counts from 52 and four extents from 64 to 79. reportShortHeader turns a byte count
    // back into a field by the same offsets, so the two must change together.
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
        // Every field from 12 to 63 is four bytes wide, so a write that stopped after 50 bytes
        // gives (50 - 12) / 4 = 9, the second float, which was only partly written.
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
    // With exactly four values per layer there is room for neither optf pairs nor padding, so
    // every value has a fixed place in the node and the layers can be written one at a time.
    if (dgn == 4 * nfl)
    {
        // The analysis' own layout: each layer's vector, then each layer's
        // flags, whose file words come from a table.
        const size_t stride = 4 * dgn;
        for (size_t f = 0; f < nfl; ++f)
        {
            const FM_ArsData &a = st.arsd[first + f];
            // Entry 0 of the per-node arrays belongs to no node, hence the + 1. Rows follow each
            // other without gaps, so one run covers them all: with nh = 10, y0 = 2 and count = 3
            // it is entries 21 to 50.
            const size_t n0 = size_t(y0) * nh + 1, n = size_t(count) * nh;
            const float *__restrict h = a.avh + n0;
            const float *__restrict v = a.avv + n0;
            const uint8_t *__restrict fa = a.thwd[0]->flga + n0;
            const uint8_t *__restrict fb = a.thwd[0]->flgb + n0;
            // Vectors take 8 bytes per layer and the flags start after all of them. With two
            // layers a node has 32 bytes: vectors at 0 and 8, flags at 16 and 24.
            unsigned char *__restrict o = out + 8 * f;
            unsigned char *__restrict of = out + 8 * (nfl + f);
            size_t x = 0;
#ifdef __SSE2__
            // Only with a single layer are a node's 16 bytes contiguous; with more, packNodes4
            // would overwrite the other layers' places. The pointers then move past the nodes it
            // wrote, and the loop below finishes the rest.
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
            // Drops values once the node is full, so a dgn that ends in the middle of a pair still
            // cuts cleanly and out is never overrun.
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
            // The pairs are read from the first layer's record alone, since the layers of one
            // sequence position share these arrays.
            for (int i = 0; i < e.nop && k < dgn; ++i)
            {
                put(a0.optf[i].arrays[FM_OPA][n]);
                put(a0.optf[i].arrays[FM_OPB][n]);
            }
            // With one layer, one optf record and dgn = 8, six values are written and two zeros
            // fill the node, keeping every node the same size.
            while (k < dgn)
                put(0.0f);
            out += 4 * dgn;
        }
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
    // A negative result from the stream counts as nothing written, so the magic number is named.
    reportShortHeader(n < 0 ? 0 : size_t(n), kcm, kcp);
    return 1;
}

int
writeVectorBuffer(FM_Analysis &analysis, OS_Stream &stream, int block)
{
    const FM_State &st = analysis.state();
    size_t bytes = 0, rowBytes = 0;
    // The buffer belongs to the analysis and is the one writeVectorFile builds its file in, so it
    // is not freed here.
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
    // Checked before any file is opened, so a refused dgn leaves an existing target as it was.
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
    // This sum must match what the loop below writes, byte for byte: the name with its closing
    // zero, seven 4-byte times per optf record, and the rows. A name of 5 characters with nop = 2
    // adds 6 + 56 bytes before the rows.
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
        // The first layer's record stands for the whole sequence position: its name and times are
        // written once, while packRows goes through the layers itself.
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
    // The temporary is asked for only when the device can both name and rename one and the path is
    // not empty; otherwise the target is written directly.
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
            // Walks the file's parts in the order they were built, with end as the offset just
            // past the current part, until the part holding the first unwritten byte is found.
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
                    // With 40 bytes of the times written, 40 / 28 = 1 names the second record and
                    // 40 % 28 / 4 = 3 its fourth time.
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
    // Closing can fail as well, and it comes before the rename, so the target is replaced only by
    // a file that was closed without error.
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
        // Reached after a failed open, write, close or rename, so that the reserved temporary does
        // not stay behind beside the target.
        if (!ok)
            fm.removeFile(temp.buffer());
    }
    return ok ? 0 : 1;
}

// Tells whether the file begins with the magic number that fillHeader writes. A missing,
// unreadable or shorter than four bytes file gives false, as does an empty or null path.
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
        // The inner block destroys the stream while the quiet list is still pushed, so errors from
        // closing it are dropped too. The bytes are compared only after all four were read.
        PI_FileStream in;
        unsigned char b[4];
        found = in.openRead(path, managerName(analysis.getVectorFileMgr())) && readAll(in, b, 4) &&
                getInt(b) == FM_MOTION_MAGIC;
    }
    errors->popErrorList();
    return found;
}
