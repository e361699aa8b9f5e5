// Reading motion-vector files for the interpolation: the header alone, or
// the whole file with the margins its vectors need.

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

namespace
{
// Reverses a run of 4-byte words in place when the machine needs it.
void
swapWords(uint32_t *words, size_t count)
{
    if (!swapBytes())
        return;
    for (size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap32(words[i]);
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

// True when the extents read lie within +-limit.
bool
extentsWithin(const FM_MotionInfo &info, float limit)
{
    return std::fabs(info.minH) <= limit && std::fabs(info.maxH) <= limit &&
           std::fabs(info.minV) <= limit && std::fabs(info.maxV) <= limit;
}

void
reportDamage(const char *path)
{
    OSprintf("The vector file %s is damaged: it holds values no analysis writes\n", path);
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
    // Extents that are no number or reach far beyond the frame would give
    // no displacement at all.
    if (!extentsWithin(info, vectorLimit(info.nh, info.nv, info.rho, info.tau, info.tav)))
    {
        reportDamage(path);
        return 1;
    }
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
    bool damaged = !extentsWithin(info, limit);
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
                // Every value of the node is checked, kept or not.
                for (uint64_t k = 0; k < uint64_t(nn); ++k)
                    damaged |= !nodeValueSound(v[k], size_t(k), size_t(info.nfl), limit);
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
    // A vector that is not finite or reaches far beyond the frame would
    // send the warp outside every plane.
    if (damaged)
    {
        reportDamage(path);
        return 1;
    }
    // Both arrays count towards the caller's memory once the read succeeded.
    bytes += size_t(uint64_t(nn) * nh * 4) + size_t(e * nsp * nodes * 4);
    values = int(e);
    avtrs = std::move(all);
    return 0;
}
