#ifndef FM_Interp_h
#define FM_Interp_h

// The interpolation of a motion-vector retime: one execute serves one
// source interval [u, u+1]. It reads the motion-vector file of frame u and
// the source frames u and u+1, synthesises every output frame (or motion
// blur sample) whose source time falls in the interval and writes the
// finished frames through the image-format plug-ins. It has no image
// inputs and no image result.
//
// Pixel data inside the interpolation is 16-bit log, one plane per channel
// and at most three channels. A frame is cut into horizontal bands of at
// most FM_BAND_ROWS lines, as many as its height needs, however many
// workers the pool has, so that a frame's bytes do not depend on the
// machine; each band has a slot of its own (its parameter record, its
// analysis records and its planes) unless motion blur is on, when a single
// slot serves the bands in turn.

#include "FM_State.h"
#include "FM_VectorFile.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "UT_CharString.h"

#include <cstdint>
#include <memory>
#include <vector>

class FC_Curve;
class FM_Interp;
class FM_OutputFrame;
struct FM_BandWork;
class IM_Img;
class IM_Read;
class IM_Write;
class UT_ErrorList;

// ---------------------------------------------------------------------------
// Sample-time lists: float times relative to the start u of the current
// interval (0 the earlier frame, 1 the later frame), doubly linked.

const float FM_TIME_END = -1000.0f;        // what a list gives when no time is left
const double FM_TIME_TOLERANCE = 0.00001;  // interval bounds
const float FM_TIME_MERGE = 0.00002f;      // samples closer than this are one

struct FM_TimeNode
{
    float time = 0;
    FM_TimeNode *next = nullptr;
    FM_TimeNode *prev = nullptr;
};

struct FM_TimeList
{
    FM_TimeNode *head = nullptr;
    FM_TimeNode *tail = nullptr;
    FM_TimeNode *cursor = nullptr;
    int count = 0;

    FM_TimeList() = default;
    FM_TimeList(const FM_TimeList &) = delete;
    FM_TimeList &operator=(const FM_TimeList &) = delete;
    ~FM_TimeList();
};

void tlistClear(FM_TimeList &list);
void tlistAppend(FM_TimeList &list, float time);
// Unlinks and frees the node (the cursor moves on when it was on it);
// its time, or FM_TIME_END for no node or an empty list.
float tlistRemove(FM_TimeList &list, FM_TimeNode *node);
void tlistRewind(FM_TimeList &list);
// The time under the cursor, advancing it; FM_TIME_END at the end.
float tlistNext(FM_TimeList &list);
void tlistSetFromArray(FM_TimeList &list, const float *times, int count);
// Sorts the times and drops every time closer than tolerance to the one
// kept before it.
void tlistSortMerge(FM_TimeList &list, float tolerance);
// True when a time t of the list has -tolerance < t - x < tolerance.
bool tlistContains(const FM_TimeList &list, float x, float tolerance);
// -1 when a < b; 0 when a exceeds b by less than 0.00001; else 1.
int compareTimes(float a, float b);

// ---------------------------------------------------------------------------
// The interpolation parameter record; each band slot has its own copy.

struct FM_TimePair
{
    float sourceTime = 0;
    float outputFrame = 0;
};

// One (output frame, source time) pair of the retime, as callers give them.
struct FM_RetimePair
{
    int outputFrame = 0;
    float sourceTime = 0;
};

// A rectangle of frame pixels: x, y (the top row, counting down), width
// and height.
enum
{
    FM_BAND_X = 0,
    FM_BAND_Y = 1,
    FM_BAND_W = 2,
    FM_BAND_H = 3
};

const int FM_LAYER_BORDERS = 18;
// The most lines a band of a frame holds.
const int FM_BAND_ROWS = 128;

struct FM_InterpParms
{
    int interpMode = 0; // 0 along the vectors, 1 blend only, 2 nearest frame
    int firstSource = 0, lastSource = 0;
    int firstOutput = -1, lastOutput = -1;
    int bands = 1;    // ceil(height / FM_BAND_ROWS) unless set, at least 1
    int channels = 3; // of the first source frame; at most 3 after set-up
    int width = 914, height = 666;
    int earlierBand[4] = {}; // extended band of source frame u
    int laterBand[4] = {};   // extended band of source frame u+1
    int outputBand[4] = {};  // the band being synthesised (x, top, width, rows)
    int bandRows = 0;        // ceil(height / bands)
    UT_CharString vectorPath, sourcePath, outputPath, mattePath;
    int layerBorders[FM_LAYER_BORDERS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<FM_TimePair> pairs;
    int pairCount = 0;
    int maxFramesPerInterval = 0;
    int framesInInterval = 0;
    int sampleTimes = 0;
    float apertureOut = 0, apertureIn = 0; // 0 without motion blur
    int holeBorder = 0, holeOption = 0;
};

// ---------------------------------------------------------------------------
// Output records of one interval.

// One output frame without motion blur: its writer and the frame being
// assembled. The image is made when the first band arrives and kept from
// interval to interval for the frame in the same place of the next one, so
// that a steady run makes no fresh image per frame; the bands overwrite
// every pixel of it.
struct FM_OutputConversion;
struct FM_OutSlot
{
    IM_Write *writer = nullptr;
    IM_Img *image = nullptr; // owned ("Flowmotic Interp Output")
    // Set when the bands write every pixel of the frame.
    bool covered = false;
    // Set when the bands are converted to what the writer asks for as they
    // are copied into the image (which is then written as it is); else the
    // image holds 16-bit log samples, converted when the frame is written.
    const FM_OutputConversion *conversion = nullptr;
    // A frame written as it is (its bands converted as they were copied, or
    // in the form the writer asks for already) into a file of its own can be
    // written on any thread before writeFrames (writeEarly): written is 1 when
    // it was, -1 when the writer failed, and errors holds what the write
    // reported, for writeFrames to hand on where it would have written the
    // frame itself. 0 while the frame is not written.
    bool early = false; // the frame may be written so
    int written = 0;
    std::shared_ptr<UT_ErrorList> errors;
};

// Samples per output frame are capped: the partial sums stay exact in float
// and the work per frame stays bounded.
const int FM_MAX_BLUR_SAMPLES = 256;

// One output frame in flight with motion blur. The planes hold 32-bit sums
// of the 16-bit samples added during the current band (channels planes of
// width x rows each).
struct FM_BlurAccum
{
    std::vector<std::vector<int32_t>> planes;
    int channels = 0, width = 0, rows = 0;
    FM_TimeList times;     // its sample times still to come, relative to u
    int totalSamples = 0;  // the samples that make the frame (its divisor)
    int bandSamples = 0;   // samples added to the planes during this band
    float sampleWidth = 0; // min(aperture in, aperture out)
    float shutter = 0;     // aperture out
    int continued = 0;     // 1 when a partial sum came from an earlier interval
    UT_CharString partialInputName;
    UT_CharString targetName;
    IM_Read *partialReader = nullptr;
    IM_Write *writer = nullptr;
    IM_Img *result = nullptr; // owned ("Temp Flowmotic Interp Result")
    int outputFrame = -1;     // -1 when the record is free
    int writesPartial = 0;    // 1 when this interval writes a partial sum
    // Set when this process wrote the partial sum the record continues from
    // (only such files are read back and removed).
    bool partialOwned = false;
};

// ---------------------------------------------------------------------------
// The band synthesis core. Its band data reach it as follows:
//
// - arsd: 2 * nfl records, record s * nfl + l for sequence position s
//   (0 earlier frame, 1 later frame) and layer l; avh and avv (indexed
//   from 1) hold the node vectors in units of rho. The first optf record of
//   record 0 carries dtm, dtp, dtc and the per-channel records derm
//   (earlier frame), derp (later frame) and derw (result): channel c's
//   16-bit plane is derX[c]->fg.data() (width x band height, top row
//   first), and derX[c]->fk the frame's byte plane (one byte per pixel,
//   shared by the channels).
// - The rectangles of the planes are the earlier, later and output bands
//   of the ipar record; the nh, nv, rho, tau, tav and nfl of the vector
//   file come from interp.vectorInfo().
// - vh[4], vv[4]: the horizontal and vertical 16-bit vector planes, 0 and
//   1 covering the earlier and the later frame band, 2 and 3 the output
//   band.
//
// interpolateBand synthesises the band at every time of the list and hands
// each result to its output slot (copyBandToOutput) or, with accumulators,
// adds it to them (accumulateSample). interpolateBandAt synthesises the
// band at one time, fills channelPlanes with the result planes (the derw
// planes) and answers 0; its work storage is work, kept by the caller from
// call to call, or its own without. With vectorsReady, planes 0 and 1 of
// vh and vv hold what an earlier call of the same band and vector file
// expanded into them, and are used as they are.
void interpolateBand(FM_Interp &interp, FM_ArsData *arsd, int16_t *const vh[4],
                     int16_t *const vv[4], FM_OutSlot *slots, FM_TimeList &times,
                     FM_BlurAccum *accums, FM_InterpParms &parms);
int interpolateBandAt(FM_Interp &interp, FM_ArsData *arsd, int16_t *const vh[4],
                      int16_t *const vv[4], FM_OutSlot *slot, FM_BlurAccum *accums,
                      FM_InterpParms &parms, uint16_t **channelPlanes, int band, float time,
                      FM_BandWork *work = nullptr, bool vectorsReady = false);

// Adds one synthesised band (channelPlanes, each outputBand width x rows)
// to every accumulator of the array (parms.maxFramesPerInterval records)
// whose times hold t within FM_TIME_MERGE, counting it in its band samples.
void accumulateSample(FM_BlurAccum *accums, const FM_InterpParms &parms,
                      const uint16_t *const *channelPlanes, float t);

// Sets every pixel of the image to black: 0, or code 0 of every channel
// through the conversion when the image holds converted samples.
void fillBlack(IM_Img &image, const FM_OutputConversion *conversion);
// Copies a band of planes into the slot's image (through the slot's
// conversion when it has one; lines top .. top + rows - 1 counted from the
// top), making the image on first use under a
// process-wide lock (black unless the slot is covered). False when the
// image cannot be made.
bool copyBandToOutput(FM_Interp &interp, FM_OutSlot &slot, const uint16_t *const *channelPlanes,
                      int x, int top, int width, int rows, int channels);

// ---------------------------------------------------------------------------
// Frame input and output of the interpolation. Source images enter as
// 16-bit log with at most three channels.

// A prepared reader of the file with its description; null after
// "Unable to open file '%s'\n".
IM_Read *openImageFile(const char *path, const char *fileMgr, IM_ImgDesc &desc);
// 0 with the frame's size and channels, 1 when it cannot be opened.
int probeSourceImage(FM_Interp &interp, const char *path, int &width, int &height,
                     int &channels);
// Opens count frames of the pattern from first on; 0, or 1 after an
// error.
int openSourceFrames(FM_Interp &interp, const char *pattern, int first, int count,
                     IM_Read **readers);
void closeReaders(IM_Read **readers, int count);
// Brings the image to 16-bit log with at most three channels, replacing it.
bool normaliseSourceImage(std::unique_ptr<IM_Img> &image);
// Brings a 16-bit log result to what the writer's description asks for.
bool convertForOutput(std::unique_ptr<IM_Img> &image, const IM_ImgDesc &writerDesc);
// What output frames are converted with before they are written, kept
// from frame to frame: the table (made again only when the descriptions
// change, so that its entries are computed once) and the converted image.
struct FM_OutputConversion
{
    FM_OutputConversion() = default;
    FM_OutputConversion(const FM_OutputConversion &) = delete;
    FM_OutputConversion &operator=(const FM_OutputConversion &) = delete;
    ~FM_OutputConversion();

    IM_Op *table = nullptr;
    bool made = false; // table is what the key below asks for (maybe none)
    int fromDepth = 0, toDepth = 0, toKind = 0;
    std::unique_ptr<IM_Img> image;
    // Every 16-bit code of every channel through the table: entry v of
    // channel c at v * channels + c, in the converted depth (null when
    // there is no table, or its depth is not one bands are copied in).
    std::unique_ptr<IM_Img> codes;
    IM_ImgDesc converted; // the description of converted frames
};
// Makes the kept conversion ready for frames of frameDesc (16-bit log)
// written as writerDesc asks; the conversion bands can be copied through,
// or null when frames are to be converted whole when written.
const FM_OutputConversion *prepareBandConversion(FM_OutputConversion &kept,
                                                 const IM_ImgDesc &frameDesc,
                                                 const IM_ImgDesc &writerDesc);
// The same conversion through the kept table into the kept image. The
// image to write: image itself when it needs no conversion, else the kept
// one; null when the conversion fails.
const IM_Img *convertForOutput(const IM_Img &image, const IM_ImgDesc &writerDesc,
                               FM_OutputConversion &kept);
// A source frame read once per interval: either already in the working
// form, or an 8-bit or 16-bit image whose values reach the working form
// through one table per channel (the normalisation of every code value,
// applied while bands are sliced).
struct FM_SourceFrame
{
    std::unique_ptr<IM_Img> image;
    std::vector<uint16_t> tables[3]; // empty: the values are used as they are
};

// Brings a read image into a source frame: a table per channel for 8-bit
// and 16-bit images, else the whole image normalised. False when the
// normalisation fails.
bool prepareSourceFrame(std::unique_ptr<IM_Img> image, FM_SourceFrame &frame);
// Reads the frame once and prepares it; the bands are then sliced from
// it. The frame's image is read into again when it has the reader's
// description. 0, or 1 when the frame cannot be read or normalised.
int loadSourceFrame(FM_Interp &interp, IM_Read *reader, FM_SourceFrame &frame);
// Copies the extended band (x, top, width, height; lines above and below
// the frame repeat its edge lines, columns left and right its edge
// pixels) of a loaded frame into the channel records' planes, from line
// firstLine of the band on, on the worker pool (or, without threaded, on
// the calling thread alone).
void readSourceBand(const FM_SourceFrame &frame, FM_DerData *const *records, const int band[4],
                    int channels, int firstLine, bool threaded = true);
// Sets the byte plane of a band to 1; 1 (nothing filled) with a matte reader.
int fillMask(IM_Read *matte, uint8_t *plane, const int band[4]);
// Opens the writers of the interval's output frames (width by height with
// channels the frame the bands cover) into the slots, which keep their
// images of the interval before where these still fit.
bool openFrameWriters(FM_Interp &interp, IM_Read *const *readers, const char *pattern,
                      const int *frames, int count, FM_OutSlot *slots, int width, int height,
                      int channels);
// Writes the assembled frames and finishes their writers; with commit
// false (an interval that failed) nothing is written and every file begun
// is removed. The slots keep their images. Frames that can be written early
// and are not yet are written at once on the worker pool first; the errors
// and outcomes are then taken in frame order, as if written one after the
// other.
bool writeFrames(FM_Interp &interp, FM_OutSlot *slots, int count, bool commit = true);
// Writes the frame of a slot marked early and not yet written, on the
// calling thread, with the slot's error list; false when it is not such a
// slot or the write failed.
bool writeEarly(FM_OutSlot &slot);
void initAccumulator(FM_BlurAccum &acc, int channels, int width, int rows);
// The record of the output frame, else the first free one claimed for it;
// -1 when none is free.
int findAccumulator(FM_Interp &interp, FM_BlurAccum *accums, int count, int frame);
void setPartialInputNames(FM_Interp &interp, FM_BlurAccum *accums, int count,
                          const char *pattern);
bool openPartialInputs(FM_Interp &interp, FM_BlurAccum *accums, int count);
void chooseAccumulatorTargets(FM_Interp &interp, FM_BlurAccum *accums, int count,
                              const char *outputPattern, const char *nextPattern,
                              bool notLast);
bool openAccumulatorWriters(FM_Interp &interp, IM_Read *const *readers, FM_BlurAccum *accums,
                            int count, int width, int height);
int loadAccumulators(FM_Interp &interp, FM_BlurAccum *accums, FM_InterpParms &parms);
bool finishAccumulators(FM_Interp &interp, FM_BlurAccum *accums, FM_InterpParms &parms);
// Writes the finished frames and partial sums of the interval and removes
// the partial sums it consumed. With commit false (a sample of the interval
// is missing) no frame and no partial sum is written: a frame is written
// only when every one of its samples was added.
bool writeAccumulators(FM_Interp &interp, FM_BlurAccum *accums, int count, bool commit = true);
// Releases the record without writing anything; the partial sums this
// operation wrote for it and that no later interval consumed are removed.
void closeAccumulator(FM_Interp &interp, FM_BlurAccum &acc);
// Removes the partial sums of the output frames first to last for the
// source intervals firstSource to lastSource that an earlier run left and
// that are older than since (seconds).
void removeStalePartials(FM_Interp &interp, const char *outputPattern, int firstOutput,
                         int lastOutput, int firstSource, int lastSource, int64_t since);

// ---------------------------------------------------------------------------

class FM_Interp : public IM_Op
{
public:
    FM_Interp();
    ~FM_Interp() override;

    bool threadedExecute(int threadIndex) override;
    // Sets up at the first call, then serves interval u and advances u.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    bool canCache() const override;
    bool canRunInPlace(int inputIndex) const override;

    void setMotionBlur(bool on, float apertureIn, float apertureOut);
    void setInterpMode(int mode);
    void setSource(int first, int last, const char *sourcePath, const char *sourceFileMgr,
                   const char *mattePath, const char *matteFileMgr);
    void setVectorPath(const char *path, const char *fileMgr);
    void setOutput(const char *path, const char *fileMgr, const char *format);
    // Replaces the pairs and keeps a copy of the curve (or none).
    void setRetimeCurve(const std::vector<FM_RetimePair> &pairs, const FC_Curve *curve);
    // The number of bands a frame is cut into; by default as many as its
    // height needs for bands of at most FM_BAND_ROWS lines. Values below 1
    // count as 1. Takes effect at set-up.
    void setBandCount(int bands);

    // The file name the source file manager gives for the pattern at the
    // frame, kept in the last-name scratch (overwritten by the next call);
    // the previous name when the manager gives none.
    const char *fileNameForFrame(const char *pattern, int frame);

    bool setUp();
    bool interpolateInterval();

    // Takes every setting of another interpolation (motion blur, mode,
    // sources, vectors, output, retime pairs and curve, band count), so
    // that it makes the same frames.
    void copySettings(const FM_Interp &from);
    // Interpolates interval u from the calling thread, which may be running
    // a share of the pool's job: every job this interpolation gives the
    // pool is run from there, its shares helped by the pool's threads that
    // have nothing to do (UT_ThreadPool::Help), so that its frames are cut
    // into the same bands, each made from the same slot, as execute makes
    // them, and come out byte for byte the same. Sets up first when not set
    // up. Errors, the helpers' too, go to the calling thread's list. False
    // when the interval failed or there is no pool.
    bool interpolateHere(int u);
    // Whether interval u was interpolated already, by another interpolation
    // of the same settings (interpolateHere): execute passes over it.
    void setIntervalDone(int u, bool done);
    bool isIntervalDone(int u) const;
    // With quiet set, the messages the interpolation prints straight to the
    // terminal (an output file that cannot be opened, memory for a source
    // frame) are left out; its errors are reported as before.
    void setQuiet(bool quiet) { myQuiet = quiet; }
    // Lets go of the memory the intervals before kept for the next ones
    // (slots, source frames, output images, vector planes); the settings
    // stay, and the next interval makes what it needs again. Any thread
    // that may run an interval of this interpolation may call it.
    void releaseMemory();
    bool isQuiet() const { return myQuiet; }

    // Ranges and sample times.
    int setFrameRanges(FM_InterpParms &parms);
    int firstOutputFrame(const FM_InterpParms &parms);
    int lastOutputFrame(const FM_InterpParms &parms);
    int framesInInterval(int u, const FM_InterpParms &parms, std::vector<float> &times,
                         std::vector<int> &frames);
    int buildSampleTimes(int u, const FM_InterpParms &parms, const std::vector<float> &times,
                         const std::vector<int> &frames, FM_TimeList &list,
                         FM_BlurAccum *accums);

    // Band b of a frame of that height cut into that many bands: each
    // ceil(height / bands) lines, the last the remainder; bands past the
    // last line are empty (0 rows).
    static void bandLines(int height, int bands, int b, int &top, int &rows);

    // The source time of an output frame through the curve; false when
    // there is no curve or it cannot be evaluated.
    bool evaluateCurve(float frame, float &value) const;

    const FM_MotionInfo &vectorInfo() const { return myVectorInfo; }
    FM_InterpParms &parms() { return myParms; }
    const FM_InterpParms &parms() const { return myParms; }
    bool isSetUp() const { return mySetUp; }
    int getCurrentFrame() const { return myCurrentFrame; }
    bool getMotionBlur() const { return myMotionBlur; }
    float getApertureIn() const { return myApertureIn; }
    float getApertureOut() const { return myApertureOut; }
    int getFirstSource() const { return myFirstSource; }
    int getLastSource() const { return myLastSource; }
    const UT_CharString &getSourceFileMgr() const { return mySourceFileMgr; }
    const UT_CharString &getOutputFileMgr() const { return myOutputFileMgr; }
    const UT_CharString &getOutputFormat() const { return myOutputFormat; }
    const UT_CharString &getVectorFileMgr() const { return myVectorFileMgr; }
    // The motion-blur records (parms().maxFramesPerInterval of them), or
    // null without motion blur.
    FM_BlurAccum *accumulators() { return myAccums.get(); }
    FM_OutSlot *outputSlots() { return myOutSlots.empty() ? nullptr : myOutSlots.data(); }
    // The conversion of output frames before they are written.
    FM_OutputConversion &outputConversion() { return myOutputConversion; }

    // The data of one band slot: its parameter record, its analysis
    // records (2 * nfl, see the core above) with their optf and channel
    // records, the byte planes the channel records point at and the
    // vector buffer the node grids point into. Slots are kept from
    // interval to interval; their planes are filled anew by each.
    struct Slot
    {
        FM_InterpParms parms;
        std::vector<FM_ArsData> arsd;
        std::vector<FM_OptFlow> optf;
        std::vector<std::unique_ptr<FM_DerData>> derm, derp, derw;
        FM_Array<uint8_t> cimgm, cimgp, cimg0;
        FM_Array<float> vectors;
        // The later frame's planes hold the band laterRect of source frame
        // laterFrame: the next interval takes them as its earlier frame's
        // when its band is the same.
        bool laterHeld = false;
        int laterFrame = 0;
        int laterRect[4] = {};
    };
    Slot &slot(int i) { return *mySlots[size_t(i)]; }
    int slotCount() const { return int(mySlots.size()); }

private:
    void initParms();
    bool synthesiseInterval(int u, const char *vectorName, const FM_MotionInfo &info,
                            const std::vector<int> &frames);
    void freeInterval();
    // Opens the source frames u and u + 1, keeping those loaded by the
    // interval before; false after an error.
    bool openSources(int u);
    // Loads source frame u + i (0 or 1) unless it is kept; false when it
    // cannot be read or normalised. The two frames can be loaded at once.
    bool loadSource(int u, int i);

    std::vector<char> myDone; // by interval from the first source frame on
    bool myQuiet = false;
    bool myMotionBlur = false;
    float myApertureIn = 0, myApertureOut = 0;
    int myInterpMode = 0;
    int myFirstSource = 0, myLastSource = 0;
    UT_CharString mySourcePath, mySourceFileMgr;
    UT_CharString myMattePath, myMatteFileMgr;
    UT_CharString myVectorPath, myVectorFileMgr;
    UT_CharString myOutputPath, myOutputFileMgr, myOutputFormat;
    UT_CharString myLastFileName;
    std::vector<FM_RetimePair> myPairs;
    std::unique_ptr<FC_Curve> myCurve;
    FM_MotionInfo myVectorInfo;
    bool mySetUp = false;
    int myCurrentFrame = 0;
    int myBandCount = 0;
    FM_InterpParms myParms;
    std::vector<std::unique_ptr<Slot>> mySlots;
    IM_Read *myReaders[4] = {};
    FM_TimeList myTimes;
    std::unique_ptr<FM_BlurAccum[]> myAccums;
    std::vector<FM_OutSlot> myOutSlots;
    FM_OutputConversion myOutputConversion;
    // The vector planes of a single slot (four horizontal, four vertical).
    std::vector<int16_t> myScratch[8];
    // The source frames of the last interval and their frame numbers: the
    // later one is the next interval's earlier one.
    FM_SourceFrame myLoaded[2];
    int myLoadedFrame[2] = {-1, -1};
    bool myLoadedValid[2] = {false, false};
    // The frame object of the multi-slot intervals, kept from interval to
    // interval.
    FM_OutputFrame *myFrame = nullptr;
};

#endif
