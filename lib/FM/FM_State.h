#ifndef FM_State_h
#define FM_State_h

// The state of one motion analysis: the engine parameters, the frame
// descriptors with their pyramid levels, the analysis records of every
// sequence position and layer, and the per-channel frame records. Node
// (x, y) of the nh x nv grid has index x + 1 + nh * y in every per-node
// array, which therefore has nnd = nh * nv + 1 entries.

#include "FM_Array.h"
#include "FM_Points.h"
#include "UT_CharString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class FM_Analysis;
struct FM_ArsData;
struct FM_ImgData;

// The engine parameters; the defaults are those setEngineDefaults writes.
struct FM_Engine
{
    // Element 0: node spacing in units of rho; element l (1..nfl): initial
    // motion of layer l in pixels.
    std::vector<float> tau;
    std::vector<float> tav;
    double scaleBoundH = 4.0;
    double scaleBoundV = 4.0;
    double lpb = 1.4142135623730951;
    double lpb2 = 1.4142135623730951;
    float stepf = 0.7f, cwt = 1.0f, smfac = 1.7320508f, lvfac = 0.57735026f, step0 = 0.3f;
    float rgh1 = 0.1f, rgh2 = 0.1f, dwt1 = 1.0f, dwt0 = 1.0f;
    float accr = 0.7f, rgv1 = 0.1f, rgv2 = 0.1f, dwt2 = 1.0f, dwt3 = 1.0f;
    int nit = 10;
    int ncg = 10;
    int nsolve = 1;
    int nlv = 7;
    int nh = 0, nv = 0;
    size_t npl = 0;
    int levmin = 1;
    int oneChannel = 1;
    // Frames of three channels analysed as their grey in the first channel
    // and their green and blue samples in the other two (nch 3).
    int greyFirst = 0;
    size_t nnd = 0;
    int dgn = 0;
    int nfl = 1;
    int nsp = 2;
    int nspa = 2;
    int nbd = 1;
    int gridWidth = 0, gridHeight = 0;
    int rho = 2;
    int frames = 0;
    int nop = 1;
    int nch = 0;
    int maskFlag = 0;
    int nsub = 8;
    int edlev = 0;
    int extra = 1;
    // Smallest and largest horizontal and vertical vector, in units of rho.
    float minH = 0, maxH = 0, minV = 0, maxV = 0;
    // The pixel count of the frames: the length of fk and fg.
    size_t npx = 0;
    // The processed node range (the whole grid).
    int nodeFirstX = 0, nodeLastX = -1, nodeFirstY = 0, nodeLastY = -1;
};

// One level of a frame's pyramid, 0 the finest.
struct FM_LevelData
{
    int offset = 0;    // first lattice point of the level in the all-level arrays
    int step = 1;      // lattice step b, in steps of rho pixels
    int colOffset = 0; // lattice column and row offsets, in units of rho
    int rowOffset = 0;
    int xExtent = 0; // span of the lattice in steps of rho, plus one
    int yExtent = 0;
    int ki = 0; // pixel column and row of lattice point (0, 0)
    int kj = 0;
    int factor = 1; // c: b on a square level, 2b on a quincunx level
    double scale = 1.0;
    double sgmg = 0.0;
    double sgdg = 0.0;
    // The level's derivative kernels while the level is filled (setder):
    // value, first and second derivative along the first lattice axis
    // (2 * hmg + 1 taps each) and along the second (2 * hdg + 1 taps), in
    // 14-bit fixed point, in two allocations.
    int hmg = 0, hdg = 0;
    const int32_t *firstAxis[3] = {};
    const int32_t *secondAxis[3] = {};
    FM_Array<int32_t> firstKernels, secondKernels;
    void releaseKernels()
    {
        firstKernels.release();
        secondKernels.release();
        for (int i = 0; i < 3; ++i)
            firstAxis[i] = secondAxis[i] = nullptr;
    }
};

// One frame of the sequence.
struct FM_ImgData
{
    UT_CharString sourcePath;
    UT_CharString vectorPath;
    UT_CharString maskPath;
    int width = 0, height = 0, bands = 0;
    int paddedWidth = 0, paddedHeight = 0;
    int marginX = 0, marginY = 0; // margin origin, set on the coarsest level
    int ic = 0, jc = 0;           // the frame's origin
    std::vector<FM_LevelData> lvd;
};

// One channel of one frame. The layer labels fk belong to the frame: the
// first channel's record owns them and every channel points at them.
struct FM_DerData
{
    char state = 'n'; // 'n' not loaded, 's' loaded, 'f' loaded with a mask
    FM_Array<float> tg, bcn;  // first channel of the first optf only
    FM_Block<float> cg;       // six per-node arrays (cgm or cgp)
    FM_Array<uint8_t> fkStore;
    uint8_t *fk = nullptr;
    uint8_t *mask = nullptr; // not filled by the analysis
    FM_Array<uint16_t> fg;   // the channel's 16-bit log samples
    // Per lattice point of every level: the eight 16-bit derivatives (in
    // FM_DerivArray order, side by side: 16 bytes, so that no point spans
    // two cache lines) and the layer map.
    FM_Points<int16_t> gg;
    FM_Array<uint8_t> lmap;
    // gg is all zero, as made and not written since: the derivatives of
    // its first frame need not clear it first.
    bool ggZero = false;
};

// The eight 16-bit derivatives of a lattice point, in storage order: the
// smoothed sample, its gradient and second derivatives, and its
// derivatives along the two diagonals. The derivatives along the axes,
// which the regularisation's edge measure also reads, are GX and GY.
enum FM_DerivArray
{
    FM_GS, FM_GX, FM_GY, FM_GXX, FM_GXY, FM_GYY, FM_SV, FM_SU, FM_DERIV_ARRAYS
};

// The nine per-node arrays of an optf record, shared by the layers of one
// sequence position.
enum FM_OptArray
{
    FM_SME, FM_OPA, FM_OPB, FM_HUU, FM_HUV, FM_HVV, FM_GDU, FM_GDV, FM_EINT, FM_OPT_ARRAYS
};

// The per-node arrays of the level iteration of one analysis record, besides
// the system's: the robustly weighted data terms and the node state.
enum FM_IterArray
{
    FM_DU, FM_DV, FM_AUU, FM_AUV, FM_AVV, FM_NST,
    // The regularisation's edge measure per pair direction, its
    // accumulators at the first and at the second node of a pair and the
    // vectors at the start of the level.
    FM_EDG,
    FM_D1 = FM_EDG + 4, FM_RU1, FM_RV1, FM_XX1, FM_XY1, FM_YY1,
    FM_D2, FM_RU2, FM_RV2, FM_XX2, FM_XY2, FM_YY2,
    FM_IVH, FM_IVV,
    // The best iterate of the level so far.
    FM_BVH, FM_BVV,
    FM_ITER_ARRAYS
};

struct FM_OptFlow
{
    float *arrays[FM_OPT_ARRAYS] = {};
    float dhm = 0, dhp = 0, dtm = 0, dtp = 0, dtc = 0, dvm = 0, dvp = 0;
    std::vector<FM_DerData *> derm, derp, derw;
    FM_ImgData *imgm = nullptr, *imgp = nullptr;
    FM_ArsData *arsm = nullptr, *arsp = nullptr;
};

// A run of a share's nodes begin..end - 1 (indices into the share's nodes)
// that have all eight partners, each at the same place offset from its
// node: offset[j] for partner entry j, in another share where bit j of
// foreign is set. The run's nodes are nodeStep apart in the node arrays,
// and the partner of entry 2d lies nodeOffset[d] from its node there.
struct FM_SolverRun8
{
    int begin, end;
    int offset[8];
    unsigned foreign;
    int nodeStep;
    int nodeOffset[4];
};

// The record of one share of a stage, per analysis record.
struct FM_ThreadData
{
    uint8_t *flga = nullptr; // layer label in bits 0-6, active mark in bit 7
    uint8_t *flgb = nullptr;
    float *arrays[9] = {}; // share 0's record only
    // The share's active nodes and, per pair direction (diagonal,
    // horizontal, anti-diagonal, vertical), its pairs: first node and
    // partner at the same position. The lists point into the entry's list
    // storage, the shares' lists back to back.
    const int *nodes = nullptr;
    int nodeCount = 0;
    const int *pairFirst[4] = {};
    const int *pairSecond[4] = {};
    int coreCount[4] = {};
    // Per active node, in the order of nodes: its partner in the core pair
    // of each direction where it is the first node (entry 2d) and where it
    // is the second (entry 2d + 1), -1 where there is none.
    const int *partners = nullptr;
    // The same partners as places in the entry's nodeList; where there is
    // none, the place past its last node.
    const int *partnerPlaces = nullptr;
    // Per active node: bit j set where partner entry j is another share's.
    const uint8_t *foreign = nullptr;
    // The share's place in the entry's nodeList, and how many places past
    // a node its farthest partner in the share lies (0 when none lies
    // past it).
    int firstPlace = 0;
    int partnerReach = 0;
    // Partial sums of the share's last stage run.
    double pdmsp[16] = {};
    // The solver's runs of regular nodes and its singles list
    // (fmSolverFindRuns), found by the first solve over the share's lists
    // and kept for the solves after it until buildNodeLists lists the
    // nodes anew; solverRunsWide tells whether they were found for the
    // kernels.
    std::vector<FM_SolverRun8> solverRuns;
    std::vector<int> solverSingles;
    bool solverRunsFound = false;
    bool solverRunsWide = false;
    // The regularisation's marks of the share's nodes whose pair terms are
    // formed eight at a time (markAlike), kept in the same way.
    std::vector<uint8_t> regularAlike;
    bool regularAlikeFound = false;
};

// The solver's storage of an analysis record: the rows of the system, the
// vectors of the iteration and the values kept for the other shares, each
// quantity an array by place in the record's nodeList. The arrays are
// scratch memory of the record's own solves: a copy of a record starts
// without them.
struct FM_SolverMemory
{
    FM_Array<float> rows, state, halo;

    FM_SolverMemory() = default;
    FM_SolverMemory(const FM_SolverMemory &) {}
    FM_SolverMemory &operator=(const FM_SolverMemory &other)
    {
        if (this != &other)
        {
            rows.release();
            state.release();
            halo.release();
        }
        return *this;
    }
    FM_SolverMemory(FM_SolverMemory &&) noexcept = default;
    FM_SolverMemory &operator=(FM_SolverMemory &&) noexcept = default;
};

const int FM_SHARED_ARRAYS = 50;
// The analysis record of one sequence position and layer.
struct FM_ArsData
{
    FM_OptFlow *optf = nullptr; // nop records
    std::vector<FM_ThreadData *> thwd;
    UT_CharString name;
    float *avh = nullptr;
    float *avv = nullptr;
    float *shared[FM_SHARED_ARRAYS] = {};
    float smw = 0, brk1 = 0, brk0 = 0, lgain = 0, brk2 = 0, brk3 = 0;
    // Storage of the shares' node and pair lists.
    std::vector<int> nodeList;
    std::vector<int> pairFirstList[4], pairSecondList[4];
    // Eight partner entries per entry of nodeList, and the place of every
    // active node in nodeList (only active nodes' entries are meaningful).
    std::vector<int> partnerList, nodePlace, partnerPlaceList;
    std::vector<uint8_t> foreignList;
    // The solver's storage (FM_SolverPrivate.h), kept from solve to solve.
    FM_SolverMemory solver;
    // The solver's step lengths.
    float alpha = 0, beta = 0;
    // The settings of the level being iterated, read from the layer's base
    // entry: neighbour distance, node lattice, pair scales of the diagonal,
    // horizontal and vertical directions, and the breaking weight.
    int nbd = 1, lrow = 1, lcol = 1;
    float swd = 0, swh = 0, swv = 0, cwt = 0;
    // Layer label, pyramid level, channel count and data weights (w0, w1,
    // w2) of the level being iterated, also read from the base entry.
    int layer = 1, level = 0, nch = 1;
    float dataWeight[3] = {};
    // Set by the data stage: iteration number, time differences to the
    // earlier and the later frame, robust scales and data normaliser.
    int iteration = 0;
    float dm = 0, dp = 0, rsa = 0, rsb = 0, dnorm = 0;
    // The regularisation's start-pull weights (set per level), its robust
    // coefficients, and the edge measures kept while ekeep is not 0, with
    // their count.
    float rch1 = 0, rch2 = 0, rcv1 = 0, rcv2 = 0, bcf0 = 0, bcf1 = 0;
    int ekeep = 0;
    double ecnt = 0;
    float *iter[FM_ITER_ARRAYS] = {};
    // The horizontal and vertical length of the level iteration's next
    // step (base entry).
    float stepLen[2] = {};
};

// The adaptive parameters the correspondence carries from pair to pair:
// the largest lgain of the first pair, and lgain, brk2 and brk1 of every
// analysis record (index s * nfl + l - 1).
const int FM_PARM_ENTRIES = 100;
struct FM_CorrParms
{
    float lgainMax = 0;
    float lgain[FM_PARM_ENTRIES] = {};
    float brk2[FM_PARM_ENTRIES] = {};
    float brk1[FM_PARM_ENTRIES] = {};
};

// Everything one analysis allocates, and owns until it is destroyed.
struct FM_State
{
    FM_Engine engine;
    std::vector<FM_ImgData> imgd;
    std::vector<FM_ArsData> arsd;
    std::vector<FM_OptFlow> optf;
    std::vector<FM_ThreadData> thwd;
    int bands = 0;
    int shares = 1;
    // Frame records: earlier frame, spare, later frame; nop * nch each.
    std::vector<std::unique_ptr<FM_DerData>> derm, derw, derp;

    // The per-node storage.
    FM_Block<float> nodes;      // xnd, ynd and six scratch arrays
    FM_Block<float> vectors;    // avh and avv of every arsd entry
    FM_Block<float> sharedArrays; // the shared arrays of every sequence position
    FM_Block<float> optArrays;  // the nine arrays per (sequence position, optf)
    FM_Block<float> threadArrays; // the nine arrays of share 0, per sequence position
    FM_Block<uint8_t> flags;    // flga and flgb of every arsd entry
    // The derivative work area: five frame-sized sample arrays (the work
    // copy, the layer-masked copy and the three first-axis pass arrays).
    FM_Block<int16_t> derivWork;
    FM_Array<int16_t> derivScratch; // per share, one row of samples
    FM_Array<int16_t> derivRing;    // per share, the joined passes' rows
    // The smoothness energies of the pairs, one nnd array per sequence
    // position and share, summed over the shares once every pair is done.
    FM_Array<float> smoothPartial;
    // The level iteration's arrays of every sequence position (shared by
    // its layers, which are iterated one after another).
    FM_Block<float> iterArrays;
    // The level weights of the robust scales.
    double lwt1 = 1, lwt2 = 1, lwt3 = 1, lwt4 = 1;
    FM_CorrParms corrParms;
    bool arraysReady = false;

    float *xnd() { return nodes.array(0); }
    float *ynd() { return nodes.array(1); }
};

// The engine defaults of a new analysis.
void setEngineDefaults(FM_Analysis &analysis);

// Allocates the frame descriptors (frames entries with nlv levels each), the
// analysis records and their optf and share records for that many bands.
// False when the numbers are out of range.
bool allocFrameRecords(FM_Analysis &analysis, int bands, int nspa, int nop, int nfl, int frames,
                       int nlv);

// The size and margins of level lv of a frame: 0, 1 or 3 (the level cannot
// be processed; printed), -1 or -2 (too coarse across or down).
int levelSize(FM_Analysis &analysis, FM_ImgData &frame, double extraH, double extraV,
              double boundH, double boundV, int factor, int lv, int flag);

// The lattice points of a laid-out level: on a quincunx level (c = 2b)
// half of the square lattice's, rounded up.
size_t levelLatticePoints(const FM_LevelData &level);

// The pyramid factors (b, c) of level lv of nlv levels.
void pyramidFactors(int nlv, int lv, int &b, int &c);

// Lays out the pyramid of the pair every analysis record links to, makes
// the arrays that do not exist yet (all of them when force is set) and
// gives every node its position and initial motion. 0 on success, else the
// failure's code.
int initptr(FM_Analysis &analysis, bool force);

// The number of threads of the worker pool; 1 without a pool.
int poolThreadCount();

#endif
