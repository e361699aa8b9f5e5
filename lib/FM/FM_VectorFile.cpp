#include "FM_VectorFile.h"

#include "FM_Analysis.h"
#include "IM_Op.h"
#include "OS_Printf.h"
#include "OS_SysInfo.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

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

// Rows of nodes move between memory and the file in chunks of up to 4 MB,
// so a frame's block (1.6 MB at 2048x1556) is one call of the device: each
// call costs about as much as copying 40 kB.
const size_t theChunkBytes = size_t(4) << 20;

size_t
rowsPerChunk(size_t rowBytes, int rows)
{
    size_t n = rowBytes ? theChunkBytes / rowBytes : 1;
    n = std::max<size_t>(n, 1);
    return std::min<size_t>(n, size_t(std::max(rows, 1)));
}

// The file buffer of a block's rows. Every value is written before it is
// used, so it is not cleared: clearing megabytes per file costs as much as
// converting them.
struct RowBuffer
{
    bool allocate(size_t count)
    {
        store.reset(new (std::nothrow) float[count ? count : 1]);
        return store != nullptr;
    }
    float *data() const { return store.get(); }
    std::unique_ptr<float[]> store;
};

// Runs f(firstRow, rowCount) over the rows 0 to rows - 1 in bands on the
// worker pool, or at once on this thread without a pool. The bands only
// convert rows between the records and the file buffer, so the bytes do
// not depend on how the rows are split.
template <class F>
struct RowBands final : UT_MultiThreaded
{
    RowBands(UT_ThreadPool &p, int n, F &fn) : pool(p), rows(n), f(fn) {}
    bool doWork(int threadIndex) override
    {
        int first = 0, count = 0;
        pool.divideCount(threadIndex, rows, first, count);
        if (count > 0)
            f(first, count);
        return true;
    }
    UT_ThreadPool &pool;
    int rows;
    F &f;
};

template <class F>
void
forRowBands(int rows, F f)
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    if (!pool || pool->getNumThreads() < 2 || rows < 2)
    {
        f(0, rows);
        return;
    }
    RowBands<F> job(*pool, rows, f);
    pool->run(&job, rows);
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

int
writeVectorHeader(FM_Analysis &analysis, OS_Stream &stream, int kcm, int kcp)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const FM_ImgData &m = st.imgd[size_t(kcm)];
    const FM_ImgData &p = st.imgd[size_t(kcp)];
    unsigned char h[80];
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
    int64_t n = stream.write(h, sizeof h);
    if (n == int64_t(sizeof h))
        return 0;
    // The field the write stopped in.
    size_t at = n < 0 ? 0 : size_t(n);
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
    return 1;
}

int
writeVectorBuffer(FM_Analysis &analysis, OS_Stream &stream, int block)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const size_t nh = size_t(e.nh), dgn = size_t(e.dgn), nfl = size_t(e.nfl);
    const size_t rowValues = nh * dgn;
    const size_t chunk = rowsPerChunk(rowValues * 4, e.nv);
    RowBuffer rows;
    if (!rows.allocate(rowValues * chunk))
    {
        OSprintf("Couldn't allocate memory for bufferf\n");
        return 1;
    }
    const size_t first = size_t(block) * nfl;
    const FM_ArsData &a0 = st.arsd[first];
    size_t filled = 0;
    for (int y = 0; y < e.nv; ++y)
    {
        if (dgn == 4 * nfl)
        {
            // The analysis' own layout: each layer's vector, then each
            // layer's flags. A chunk's rows are converted together, in
            // bands on the pool.
            if (++filled < chunk && y + 1 < e.nv)
                continue;
            const int y0 = y + 1 - int(filled);
            forRowBands(int(filled), [&](int r0, int count) {
                for (int r = r0; r < r0 + count; ++r)
                {
                    const size_t n0 = size_t(y0 + r) * nh + 1;
                    float *row = rows.data() + size_t(r) * rowValues;
                    for (size_t f = 0; f < nfl; ++f)
                    {
                        const FM_ArsData &a = st.arsd[first + f];
                        const float *__restrict h = a.avh + n0;
                        const float *__restrict v = a.avv + n0;
                        const uint8_t *__restrict fa = a.thwd[0]->flga + n0;
                        const uint8_t *__restrict fb = a.thwd[0]->flgb + n0;
                        uint32_t *__restrict o = reinterpret_cast<uint32_t *>(row) + 2 * f;
                        for (size_t x = 0; x < nh; ++x, o += dgn)
                        {
                            uint32_t hv, vv;
                            memcpy(&hv, h + x, 4);
                            memcpy(&vv, v + x, 4);
                            o[0] = toFile(hv);
                            o[1] = toFile(vv);
                            o[2 * nfl] = theFlagWords[fa[x]];
                            o[2 * nfl + 1] = theFlagWords[fb[x]];
                        }
                    }
                }
            });
            const int64_t bytes = int64_t(rowValues * filled * 4);
            if (stream.write(rows.data(), bytes) != bytes)
            {
                OSprintf("Error writing bufferf\n");
                return 1;
            }
            filled = 0;
            continue;
        }
        // Any other count of values per node, cut or padded with zeros.
        float *out = rows.data() + filled * rowValues;
        for (size_t x = 0; x < nh; ++x)
        {
            const size_t n = size_t(y) * nh + x + 1;
            size_t k = 0;
            for (size_t f = 0; f < nfl && k < dgn; ++f)
            {
                const FM_ArsData &a = st.arsd[first + f];
                out[k++] = a.avh[n];
                if (k < dgn)
                    out[k++] = a.avv[n];
            }
            for (size_t f = 0; f < nfl && k < dgn; ++f)
            {
                const FM_ThreadData &t = *st.arsd[first + f].thwd[0];
                out[k++] = float(t.flga[n]);
                if (k < dgn)
                    out[k++] = float(t.flgb[n]);
            }
            for (int i = 0; i < e.nop && k < dgn; ++i)
            {
                out[k++] = a0.optf[i].arrays[FM_OPA][n];
                if (k < dgn)
                    out[k++] = a0.optf[i].arrays[FM_OPB][n];
            }
            while (k < dgn)
                out[k++] = 0.0f;
            out += dgn;
        }
        if (++filled < chunk && y + 1 < e.nv)
            continue;
        swapWords(reinterpret_cast<uint32_t *>(rows.data()), rowValues * filled);
        const int64_t bytes = int64_t(rowValues * filled * 4);
        if (stream.write(rows.data(), bytes) != bytes)
        {
            OSprintf("Error writing bufferf\n");
            return 1;
        }
        filled = 0;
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
        ok = writeVectorHeader(analysis, out, kcm, kcp) == 0;
    for (int s = 0; ok && s < e.nsp; ++s)
    {
        const FM_ArsData &a = st.arsd[size_t(s) * size_t(e.nfl)];
        const char *name = text(a.name);
        const int64_t length = int64_t(strlen(name)) + 1;
        if (out.write(name, length) != length)
        {
            OSprintf("Error writing %s\n", path);
            ok = false;
            break;
        }
        for (int i = 0; ok && i < e.nop; ++i)
        {
            float t[7];
            timesOf(a.optf[i], t);
            unsigned char b[28];
            for (int j = 0; j < 7; ++j)
                putFloat(b + 4 * j, t[j]);
            int64_t n = out.write(b, sizeof b);
            if (n != int64_t(sizeof b))
            {
                OSprintf("Error writing arsd[%d * nfl].optf[%d].%s\n", s, i,
                         theTimeNames[n < 0 ? 0 : n / 4]);
                ok = false;
            }
        }
        if (ok)
            ok = writeVectorBuffer(analysis, out, s) == 0;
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

int
rddtfl(FM_Analysis &analysis, int kcm, int kcp)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const FM_ImgData &m = st.imgd[size_t(kcm)];
    const FM_ImgData &p = st.imgd[size_t(kcp)];
    const char *path = text(m.vectorPath);
    PI_FileStream in;
    if (!in.openRead(path, managerName(analysis.getVectorFileMgr())))
    {
        OSprintf("Can't open file %s\n", path);
        return 1;
    }
    unsigned char b[64];
    if (!readAll(in, b, 4))
    {
        OSprintf("Error reading magic number\n");
        return 1;
    }
    char version[9];
    if (getInt(b) != FM_MOTION_MAGIC || !readAll(in, version, 8))
    {
        OSprintf("Error reading version number\n");
        return 1;
    }
    version[8] = '\0';
    const bool hasExtents = strncmp(version, "1.0", 3) != 0;

    // The header fields in file order: each is read, then checked.
    const size_t got = readSome(in, b, 4 * theHeaderFields);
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
        const size_t n = readSome(in, b, 16);
        if (n < 16)
        {
            OSprintf("Error reading %s.\n", theExtentNames[n / 4]);
            return 2;
        }
    }
    if (int64_t(e.dgn) > 7 * int64_t(e.nop) + 8 * int64_t(e.nfl))
    {
        OSprintf("The value of dgn = %d is too large,", e.dgn);
        OSprintf(" it should not be greater than %d.\n", 7 * e.nop + 8 * e.nfl);
        return 4;
    }
    const size_t nh = size_t(e.nh), dgn = size_t(e.dgn), nfl = size_t(e.nfl);
    const size_t rowValues = nh * dgn;
    const size_t chunk = rowsPerChunk(rowValues * 4, e.nv);
    RowBuffer rows;
    if (!rows.allocate(rowValues * chunk))
    {
        OSprintf("Couldn't allocate memory for bufferf\n");
        return 4;
    }
    for (int s = 0; s < e.nsp; ++s)
    {
        const size_t first = size_t(s) * nfl;
        if (!skipName(in))
        {
            OSprintf("Error reading fldt\n");
            return 2;
        }
        for (int i = 0; i < e.nop; ++i)
        {
            float mine[7];
            timesOf(st.arsd[first].optf[i], mine);
            const size_t n = readSome(in, b, 28);
            for (int j = 0; j < 7; ++j)
            {
                if (n < size_t(4 * (j + 1)))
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
        for (int y0 = 0; y0 < e.nv; y0 += int(chunk))
        {
            const size_t wanted = std::min<size_t>(chunk, size_t(e.nv - y0));
            const size_t got = readSome(in, rows.data(), rowValues * wanted * 4);
            // The rows that arrived whole are kept, even when the file ends
            // inside the chunk.
            const size_t whole = rowValues ? got / (rowValues * 4) : wanted;
            const size_t kept = std::min(whole, wanted);
            if (dgn == 4 * nfl)
            {
                // The analysis' own layout, converted in bands on the pool.
                forRowBands(int(kept), [&](int r0, int count) {
                    swapWords(reinterpret_cast<uint32_t *>(rows.data()) + size_t(r0) * rowValues,
                              rowValues * size_t(count));
                    for (int r = r0; r < r0 + count; ++r)
                    {
                        const size_t n0 = (size_t(y0) + size_t(r)) * nh + 1;
                        const float *v = rows.data() + size_t(r) * rowValues;
                        for (size_t f = 0; f < nfl; ++f)
                        {
                            FM_ArsData &a = st.arsd[first + f];
                            float *h = a.avh + n0, *vv = a.avv + n0;
                            uint8_t *fa = a.thwd[0]->flga + n0, *fb = a.thwd[0]->flgb + n0;
                            const float *in = v + 2 * f;
                            const float *inf = v + 2 * nfl + 2 * f;
                            for (size_t x = 0; x < nh; ++x, in += dgn, inf += dgn)
                            {
                                h[x] = in[0];
                                vv[x] = in[1];
                                fa[x] = flagByte(inf[0]);
                                fb[x] = flagByte(inf[1]);
                            }
                        }
                    }
                });
                if (got < rowValues * wanted * 4)
                {
                    OSprintf("Error reading bufferf\n");
                    return 1;
                }
                continue;
            }
            swapWords(reinterpret_cast<uint32_t *>(rows.data()), rowValues * whole);
            const float *v = rows.data();
            for (size_t r = 0; r < kept; ++r)
            {
                const size_t y = size_t(y0) + r;
                for (size_t x = 0; x < nh; ++x, v += dgn)
                {
                    const size_t n = y * nh + x + 1;
                    for (size_t f = 0; f < nfl; ++f)
                    {
                        FM_ArsData &a = st.arsd[first + f];
                        const size_t kv = 2 * f, kf = 2 * nfl + 2 * f;
                        if (kv < dgn)
                            a.avh[n] = v[kv];
                        if (kv + 1 < dgn)
                            a.avv[n] = v[kv + 1];
                        if (kf < dgn)
                            a.thwd[0]->flga[n] = flagByte(v[kf]);
                        if (kf + 1 < dgn)
                            a.thwd[0]->flgb[n] = flagByte(v[kf + 1]);
                    }
                }
            }
            if (got < rowValues * wanted * 4)
            {
                OSprintf("Error reading bufferf\n");
                return 1;
            }
        }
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
                        int m = ceilMagnitude(d * v[kh]);
                        if (m > marginH)
                            marginH = m + 1;
                    }
                    if (kv < uint64_t(nn))
                    {
                        int m = ceilMagnitude(d * v[kv]);
                        if (m > marginV)
                            marginV = m + 1;
                    }
                }
            }
        }
    }
    // Both arrays count towards the caller's memory once the read succeeded.
    bytes += size_t(uint64_t(nn) * nh * 4) + size_t(e * nsp * nodes * 4);
    values = int(e);
    avtrs = std::move(all);
    return 0;
}
