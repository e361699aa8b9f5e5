#ifndef IM_Scale_h
#define IM_Scale_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_FilterOp.h"
#include "IM_UtilPixel.h"
#include "UT_Matrix3.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

// Resamples one input into a result through a scale matrix: separate
// horizontal and vertical factors and an offset (result x = sx * x + tx,
// result y = sy * y + ty). The base maps regions, checks the images, splits
// the work over the pool and runs the row loop on one of three paths: point
// sampling in one step, or a separable filter applied horizontally first
// or vertically first, whichever evaluates fewer taps. The subclasses
// (point sampling, bilinear, filtered) supply the per-column and per-row
// tables and the line passes. The image read operation drives the same
// line passes itself, one file line at a time (setDescs, initialize,
// getInputRows, getCacheSlot, resampleInputLineX, addLineY, convertLine).
//
// Float lines between the steps hold pixel units: 0 to 255 for 8-bit
// images, 0 to 65535 for 16-bit images, the value itself for floats,
// neither normalised nor clamped until a result line is written. A
// backing colour entering a float line is the normalised value times 255,
// 65535 or 1.
class IM_Scale;

// accum[i] += w * src[i] for i < count, eight values at a time.
inline void
IMscaleAddWeighted(float *accum, const float *src, float w, size_t count)
{
    typedef float V8 __attribute__((vector_size(32)));
    size_t i = 0;
    const V8 wv = {w, w, w, w, w, w, w, w};
    for (; i + 8 <= count; i += 8)
    {
        V8 a, b;
        memcpy(&a, accum + i, sizeof a);
        memcpy(&b, src + i, sizeof b);
        a += wv * b;
        memcpy(accum + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        accum[i] += w * src[i];
}

// The one of three forms of a line function for a bit depth (8-bit,
// 16-bit, float), through the one dispatch by depth; null for another
// depth.
template <typename F>
inline F
IMscaleForDepth(int depth, F u8, F u16, F f32)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            return std::is_same<T, uint8_t>::value ? u8 : std::is_same<T, uint16_t>::value ? u16 : f32;
        },
        []() -> F { return nullptr; });
}

class IM_Scale : public IM_FilterOp
{
public:
    // The table passes of runTables (MODE_LINES: none).
    enum
    {
        MODE_TABLE_X = 0,
        MODE_TABLE_Y = 1,
        MODE_LINES = 2
    };

    // Kind 0 point sampling, 1 bilinear (both ignore the filter values),
    // 2 to 4 filtered with the filter given; null for another kind (IM
    // error 15, "Resampling kind"), and for a filtered kind whose filter
    // type is not 0 to 10 (IM error 15, "Filter type"). The matrix is the
    // identity until setMatrix.
    static IM_Scale *create(int kind, int filterType, int windowType, float blur, float mitchellB,
                            float mitchellC, float kaiserAlpha);
    ~IM_Scale() override;

    void setMatrix(const UT_Matrix3 &matrix) { myMatrix = matrix; }
    const UT_Matrix3 &getMatrix() const { return myMatrix; }
    // The descriptions the line passes work with, for callers that drive
    // them without execute.
    void setDescs(const IM_ImgDesc &inputDesc, const IM_ImgDesc &resultDesc);

    // Resamples the first input into the result. IM error 2 ("Input",
    // "Result") for a missing image, 6 and 8 for a different depth or
    // channel count, 15 for an undetermined depth; false without a message
    // of its own when the tables cannot be made (a singular matrix among
    // others). The tables are built in passes on the pool, then the
    // result's lines in one more, each band's rows on the path the taps
    // choose.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

    // The window's corners through the matrix; always true.
    bool transformRegion(IM_Region &region) const override;
    // Through the inverse; IM error 0 ("Couldn't invert scale matrix") and
    // false, region untouched, for a singular matrix.
    bool inverseTransformRegion(IM_Region &region) const override;

    // One result line from a float line of the result's width: integers
    // clamped to their range and rounded half up (NaN gives 0), floats
    // copied.
    void convertLine(void *dst, const float *src) const;
    // The slot of the ring of cached lines that holds input row inRow.
    int getCacheSlot(int inRow) const;
    // True when the horizontal pass should run first: per result pixel it
    // evaluates fewer taps, input lines counted through the scale factors
    // (scaleX, scaleY) of the matrix; ties, and factors of 0 or not
    // finite, go to the vertical pass. The two orders round differently,
    // so the choice depends on the matrix and the tables alone, never on
    // the windows of one run: any part of the result computed alone (a
    // viewer's region, a frame clipped to its output, a tile) gives the
    // bytes the whole result gives there.
    static bool isXFirst(float scaleX, float scaleY, int tapsX, int tapsY);

    // The subclass contract. initialize prepares the tables for the
    // current descriptions and matrix, and sets the ring's size.
    virtual bool initialize() = 0;
    // The input columns read for the result columns firstCol to lastCol.
    virtual void getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const = 0;
    // The input rows (absolute, top >= bottom) result row reads; false
    // when the row takes the backing colour.
    virtual bool getInputRows(int row, int &topRow, int &bottomRow) const = 0;
    // One result line from one input line of the same type.
    virtual void pointSampleLine(void *dst, const void *src) const = 0;
    // Adds input row inRow (src null: outside the input, the backing
    // colour stands in) weighted for result row into a float line of the
    // input's width.
    virtual void addInputLineY(float *accum, const void *src, int row, int inRow) const = 0;
    // A float line of the input's width into a result line.
    virtual void resampleLineX(void *dst, const float *src) const = 0;
    // An input line into a float line of the result's width.
    virtual void resampleInputLineX(float *dst, const void *src) const = 0;
    // Adds a float line of the result's width, from input row inRow,
    // weighted for result row, into the accumulator.
    virtual void addLineY(float *accum, const float *src, int row, int inRow) const = 0;
    virtual int getTapsY() const = 0;
    virtual int getTapsX() const = 0;
    virtual int getTableSizeX() const = 0;
    virtual int getTableSizeY() const = 0;
    virtual bool buildTableX(int first, int last) = 0;
    virtual bool buildTableY(int first, int last) = 0;

    const IM_ImgDesc &getInputDesc() const { return myInputDesc; }
    const IM_ImgDesc &getResultDesc() const { return myResultDesc; }

protected:
    explicit IM_Scale(int kind);

    // Runs buildTableX (MODE_TABLE_X) or buildTableY (MODE_TABLE_Y) on the
    // pool, each band building its own entries.
    bool runTables(int mode);
    // True when the tables were built for the current windows, channel
    // count and matrix; rememberTables records them after a build.
    bool tablesCurrent() const;
    void rememberTables();
    void forgetTables() { myHaveKey = false; }
    // The set-up of the kinds with one table entry per result column and
    // per result row: sets the ring's size and, unless the tables are
    // current, inverts the matrix into inverse, sizes the tables with
    // size(width, height) of the result's window (IM error when memory runs
    // out) and builds both on the pool.
    template <typename SIZE>
    bool prepareTables(int cacheRows, UT_Matrix3 &inverse, SIZE size)
    {
        myCacheRows = cacheRows;
        if (tablesCurrent())
            return true;
        forgetTables();
        inverse = myMatrix;
        if (!inverse.invert())
            return false;
        const IM_Region &r = myResultDesc.getWindow();
        try
        {
            size(size_t(r.getWidth() > 0 ? r.getWidth() : 0),
                 size_t(r.getHeight() > 0 ? r.getHeight() : 0));
        }
        catch (const std::bad_alloc &)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
        if (!runTables(MODE_TABLE_X) || !runTables(MODE_TABLE_Y))
            return false;
        rememberTables();
        return true;
    }

    // The input's backing colour in pixel units, one value per channel
    // (values missing from the colour are 0).
    void backingUnits(std::vector<float> &values) const;
    // The input's backing colour quantised to its levels, as floats.
    void backingLevels(std::vector<float> &values) const;

    // accum += w * input row inRow, a float line of the input's width (src
    // null or inRow outside the input: the backing colour in pixel units).
    void addWeightedInputLine(float *accum, const void *src, int inRow, float w) const;
    // accum += w * src, float lines of the result's width.
    void addWeightedLine(float *accum, const float *src, float w) const;

    IM_ImgDesc myInputDesc;
    IM_ImgDesc myResultDesc;
    int myCacheRows = 0;
    UT_Matrix3 myMatrix;

private:
    typedef void (*ConvertFn)(void *, const float *, size_t);
    typedef void (*FillFn)(void *, const std::vector<float> &, int, int);
    typedef void (*AddFn)(float *, const void *, float, size_t);

    // The passes of a run: the tables' entries, the result's lines.
    static bool tableXPass(const IM_UnaryLines &op, Band &band);
    static bool tableYPass(const IM_UnaryLines &op, Band &band);
    static bool linesPass(const IM_UnaryLines &op, Band &band);
    // The band's result rows on the path the taps choose.
    bool scaleLines(Band &band) const;
    void fillBackingRow(void *dst) const;
    bool pointPath(Band &band) const;
    bool scaleXFirst(Band &band) const;
    bool scaleYFirst(Band &band) const;
    // The row loop of both separable paths: a result row that reads no
    // input rows is the backing colour; any other clears accum (values
    // floats), takes addRow(row, inRow) for each of its input rows from the
    // top down and is written by finish(dst, accum). False when the abort
    // flag stopped the loop.
    template <typename ADD, typename FINISH>
    bool separableRows(Band &band, float *accum, size_t values, ADD addRow, FINISH finish) const;

    // The line functions of the descriptions' pixel types (setDescs).
    ConvertFn myConvert = nullptr;
    FillFn myFill = nullptr;
    AddFn myAddWeighted = nullptr;

    // What the tables were built for.
    bool myHaveKey = false;
    IM_Region myKeyInput;
    IM_Region myKeyResult;
    int myKeyChannels = 0;
    UT_Matrix3 myKeyMatrix;
};

#endif
