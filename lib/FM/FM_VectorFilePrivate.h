#ifndef FM_VectorFilePrivate_h
#define FM_VectorFilePrivate_h

// The byte order, word access, names and sizes the motion-vector file's
// writers and readers share.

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

// Reads up to count bytes; answers how many arrived.
inline size_t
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

inline bool
readAll(OS_Stream &in, void *buffer, size_t count)
{
    return readSome(in, buffer, count) == count;
}

// A flag value of a file as the byte it stands for: the value truncated to
// an integer, whose low byte is kept. What is no integer at all is 0.
inline uint8_t
flagByte(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return uint8_t(uint32_t(int32_t(v)));
}

} // namespace

#ifdef __SSE2__

namespace
{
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

} // namespace

#endif

namespace
{
// The longest vector component a file may hold, in units of rho: 64 times
// the larger side of the analysed frame. A longer one, or one that is not
// finite, is damage; no analysis measures it.
inline float
vectorLimit(int nh, int nv, int rho, float tau, float tav)
{
    const double across = double(rho) * (double(nh) - 1.0) * double(tau) + 1.5;
    const double down = double(rho) * (double(nv) - 1.0) * double(tav) + 1.5;
    const double limit = 64.0 * std::max(across, down) / double(std::max(rho, 1));
    return std::isfinite(limit) && limit < 1e30 ? float(limit) : 0.0f;
}

// True when value k of a node is one the analysis writes: a vector
// component (the first 2 nfl values) within +-limit, a flag byte (the next
// 2 nfl) as a whole number from 0 to 255, an energy (the rest) finite.
inline bool
nodeValueSound(float v, size_t k, size_t nfl, float limit)
{
    if (k < 2 * nfl)
        return std::fabs(v) <= limit;
    if (k < 4 * nfl)
        return v >= 0.0f && v <= 255.0f && v == float(int(v));
    return std::isfinite(v);
}

// True when every value of count nodes of dgn file words each is sound.
inline bool
nodesSound(const unsigned char *in, size_t count, size_t dgn, size_t nfl, float limit)
{
    bool ok = true;
    for (size_t n = 0; n < count; ++n)
        for (size_t k = 0; k < dgn; ++k, in += 4)
            ok &= nodeValueSound(getFloat(in), k, nfl, limit);
    return ok;
}

// True when the four vector extents of a header lie within +-limit.
inline bool
extentsSound(const unsigned char *b, float limit)
{
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok &= std::fabs(getFloat(b + 4 * i)) <= limit;
    return ok;
}

const char *const theHeaderNames[theHeaderFields] = {
    "dgn", "nh", "nv", "imgd.ic", "imgd.jc", "imgd.ic", "imgd.jc",
    "rho", "tau", "tav", "nop", "nsp", "nfl"};

// A header field's name in the messages, with the frame it belongs to.
inline std::string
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
inline void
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
inline const char *
managerName(const UT_CharString &name)
{
    return name.buffer() ? name.buffer() : "";
}

inline const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

const size_t theHeaderBytes = 80;

// The bytes of a block's rows and of one row; false when they could not
// be held in memory at all.
inline bool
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

#endif
