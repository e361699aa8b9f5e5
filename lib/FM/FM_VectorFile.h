#ifndef FM_VectorFile_h
#define FM_VectorFile_h

// Motion-vector files: one per pair of consecutive frames, big-endian,
// magic "CIMF", versions "1.0" and "1.1". The header holds the grid, the
// frames' origins, the node spacing and the record counts ("1.1" adds the
// vector extents); then per frame of the pair its source path, the times
// of its optf records and nv rows of nh nodes of dgn floats.

#include "FM_Array.h"
#include "UT_CharString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FM_Analysis;
class OS_Stream;
class PI_Metadata;

// The modification time, in seconds, of a file manager's record of a file
// (its "LASTMOD_" fields); false when the record has none.
bool FMfileTime(PI_Metadata *info, int64_t &when);

const int FM_MOTION_MAGIC = 0x43494D46;

// Writes the pair (kcm, kcp) to the vector path of frame kcm through the
// vector file manager, into a new file that replaces the old one only once
// every byte is written. 0 on success, 1 on failure.
int writeVectorFile(FM_Analysis &analysis, int kcm, int kcp);
int writeVectorHeader(FM_Analysis &analysis, OS_Stream &stream, int kcm, int kcp);
int writeVectorBuffer(FM_Analysis &analysis, OS_Stream &stream, int block);

// True when the file opens through the vector file manager and starts with
// the magic.
bool vectorFileHasMagic(FM_Analysis &analysis, const char *path);

// Reads the file of the pair back into the analysis; it must match the
// analysis exactly. 0, or 1 (unreadable or short rows), 2 (short), 3
// (mismatch), 4 (too large), 5 (damaged: a value no analysis writes: a
// spacing, time or energy that is not finite or out of range, a vector or
// extent that is not finite or reaches beyond 64 times the frame, a flag
// that is no whole number from 0 to 255), 6 (stale: measured between other
// source frames, or older than one of the pair's frames). A short file is
// named in one message; a damaged one is left to the caller to report.
const int FM_VECTORS_DAMAGED = 5;
const int FM_VECTORS_STALE = 6;
int rddtfl(FM_Analysis &analysis, int kcm, int kcp);

// The times and offsets of one optf record as a file stores them.
struct FM_MotionTimes
{
    float dtc = 0, dtm = 0, dtp = 0, dhm = 0, dvm = 0, dhp = 0, dvp = 0;
};

// What the interpolation's readers take from a file.
struct FM_MotionInfo
{
    UT_CharString fileMgr; // opens the files
    int nh = 0, nv = 0, rho = 0;
    float tau = 0, tav = 0;
    int nop = 0, nsp = 0, nfl = 0;
    // Vector extents in units of rho; a "1.0" file leaves them unchanged.
    float minH = 0, maxH = 0, minV = 0, maxV = 0;
    // The origins of the earlier and the later frame.
    int kimc = 0, kjmc = 0, kipc = 0, kjpc = 0;
    // The optf records of every block, nop each.
    std::vector<FM_MotionTimes> times;
};

// Reads only the header: 0, 1 (not a readable motion file, or extents no
// analysis writes), -1 (short header), -2 (short extents). The displacement is the largest vector in
// whole pixels.
int readMotionHeader(FM_MotionInfo &info, const char *path, float &maxDisplacement, int &nsp,
                     int &nop, int &nfl);

// Reads a whole file: values (in: the wanted values per layer, 0 for all;
// out: the values kept per node, e), the vectors as avtrs[k * nsp * N + s *
// N + n] with N = nh * nv + 1 and the margins the vectors need. The bytes
// allocated are added to bytes. 0, 1 (unreadable, or damaged as rddtfl
// finds it) or 2 (short extents).
int readMotionFile(FM_MotionInfo &info, const char *path, FM_Array<float> &avtrs, int &marginH,
                   int &marginV, int &values, size_t &bytes);

#endif
