/*
 * Makes lines by weighted sums over precomputed filter entries, one table for columns and one for
 * rows. initialize() creates and fills the X table, then the Y table, and keeps both for later
 * runs while they are current; any failure after that check leaves neither behind. The horizontal
 * methods go through filterForDepth() to a template for the pixel type, which walks the X table.
 * The vertical ones look up one weight per pair of result and input row in the Y table, for rows
 * that getInputRows() has accepted.
 */
#include "IM_ScaleFiltered.h"

#include "IM_BitDepth.h"
#include "IM_Filter.h"
#include "IM_FilterLine.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The backing colour as levels of T, as floats (floats unchanged).
template <typename T>
void
quantisedBacking(const std::vector<float> &backing, int channels, float *out)
{
    // Going through T puts the colour on a level that a stored pixel could hold, so backing taps
    // and real pixels mix on the same scale. Channels that the backing colour lacks count as 0.
    for (int c = 0; c < channels; ++c)
        out[c] = float(IMfromFloat<T>(size_t(c) < backing.size() ? backing[size_t(c)] : 0.0f));
}

// Four channels as one vector: the usual pixel.
template <typename S>
inline void
applyTaps4(const IM_Filter *entry, const S *src, int srcValues, const float *backing, float *acc)
{
    // A compiler vector type of 16 bytes, which is four floats, so one tap of all four channels is
    // a single multiply and add.
    typedef float V4 __attribute__((vector_size(16)));
    const float *w = entry->getWeights();
    // The position counts values, not pixels. With 10 input pixels srcValues is 40; an offset of
    // -4 makes the first tap backing and the second read values 0 to 3. Testing pos alone covers
    // the whole pixel because offsets are expected to be multiples of the channel count.
    int pos = entry->getOffset();
    const V4 b = {backing[0], backing[1], backing[2], backing[3]};
    V4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < entry->getSize(); ++k, pos += 4)
    {
        V4 v;
        if (pos >= 0 && pos < srcValues)
        {
            const S *s = src + pos;
            v = V4{float(s[0]), float(s[1]), float(s[2]), float(s[3])};
        }
        else
            v = b;
        sum += w[k] * v;
    }
    // Copied bytewise because acc is a plain float pointer and need not have the vector's
    // alignment.
    memcpy(acc, &sum, sizeof sum);
}

// Accumulates the taps of result position p into acc (channels values):
// taps inside [0, srcCount) read the source, the others the backing.
template <typename S>
inline void
applyTaps(const IM_Filter *entry, const S *src, int srcValues, int channels, const float *backing,
          float *acc)
{
    // The first tap assigns and the later ones add, so acc needs no clearing beforehand. This
    // relies on an entry having at least one tap; with none, acc would keep its old contents.
    const float *w = entry->getWeights();
    int pos = entry->getOffset();
    for (int k = 0; k < entry->getSize(); ++k, pos += channels)
    {
        const float wk = w[k];
        if (pos >= 0 && pos < srcValues)
        {
            const S *s = src + pos;
            if (k == 0)
                for (int c = 0; c < channels; ++c)
                    acc[c] = wk * float(s[c]);
            else
                for (int c = 0; c < channels; ++c)
                    acc[c] += wk * float(s[c]);
        }
        else if (k == 0)
            for (int c = 0; c < channels; ++c)
                acc[c] = wk * backing[c];
        else
            for (int c = 0; c < channels; ++c)
                acc[c] += wk * backing[c];
    }
}

// A float line of the input's width into a result row of type T: the
// leading and trailing positions without an entry get the backing colour,
// the others the weighted taps, clamped and rounded for integers.
template <typename T>
void
filterLineX(void *dstLine, const void *srcLine, const IM_FilterLine &table, int dstCount,
            int srcCount, int channels, const std::vector<float> &backing)
{
    T *dst = static_cast<T *>(dstLine);
    const float *src = static_cast<const float *>(srcLine);
    // Sums are gathered as floats in acc and converted once per pixel, so rounding happens after
    // the last tap and not at each one.
    std::vector<float> levels(static_cast<size_t>(channels)), acc(static_cast<size_t>(channels));
    quantisedBacking<T>(backing, channels, levels.data());
    const int lead = table.getLeadCount();
    const int trail = table.getTrailCount();
    IM_Filter *const *entries = table.getFilters();
    const int srcValues = srcCount * channels;
    for (int p = 0; p < dstCount; ++p, dst += channels)
    {
        // With dstCount 10, lead 2 and trail 3, positions 2 to 6 look up an entry. The table is
        // indexed by the result position itself, not by the position less the lead.
        const IM_Filter *entry = (p < lead || p >= dstCount - trail) ? nullptr : entries[p];
        if (!entry)
        {
            // The levels were already made from values of T, so a plain cast loses nothing.
            for (int c = 0; c < channels; ++c)
                dst[c] = T(levels[size_t(c)]);
            continue;
        }
        if (channels == 4)
            applyTaps4(entry, src, srcValues, levels.data(), acc.data());
        else
            applyTaps(entry, src, srcValues, channels, levels.data(), acc.data());
        for (int c = 0; c < channels; ++c)
            dst[c] = IMscaleFromUnits<T>(acc[size_t(c)]);
    }
}

// An input row of type T into a float line of the result's width.
template <typename T>
void
filterInputLineX(void *dstLine, const void *srcLine, const IM_FilterLine &table, int dstCount,
                 int srcCount, int channels, const std::vector<float> &backing)
{
    // The output is float, so the taps are summed straight into dst and left unrounded, which
    // keeps the fractions for whatever is done with the line next.
    float *dst = static_cast<float *>(dstLine);
    const T *src = static_cast<const T *>(srcLine);
    std::vector<float> levels(static_cast<size_t>(channels));
    quantisedBacking<T>(backing, channels, levels.data());
    const int lead = table.getLeadCount();
    const int trail = table.getTrailCount();
    IM_Filter *const *entries = table.getFilters();
    const int srcValues = srcCount * channels;
    for (int p = 0; p < dstCount; ++p, dst += channels)
    {
        const IM_Filter *entry = (p < lead || p >= dstCount - trail) ? nullptr : entries[p];
        // The levels are floats in the layout of dst, so a backing pixel can be copied as it is.
        if (!entry)
            memcpy(dst, levels.data(), size_t(channels) * sizeof(float));
        else if (channels == 4)
            applyTaps4(entry, src, srcValues, levels.data(), dst);
        else
            applyTaps(entry, src, srcValues, channels, levels.data(), dst);
    }
}

} // namespace

// Just the filter's parameters are kept here. The tables also depend on the matrix and both
// windows, so they wait for initialize().
IM_ScaleFiltered::IM_ScaleFiltered(int kind, int filterType, int windowType, float blur,
                                   float mitchellB, float mitchellC, float kaiserAlpha)
    : IM_Scale(kind), myFilterType(filterType), myWindowType(windowType), myBlur(blur),
      myMitchellB(mitchellB), myMitchellC(mitchellC), myKaiserAlpha(kaiserAlpha)
{
}

IM_ScaleFiltered::~IM_ScaleFiltered()
{
    deleteTables();
}

void
IM_ScaleFiltered::deleteTables()
{
    // This object owns both tables. The pointers are cleared because initialize() and the
    // destructor can come here again, and because the size and tap methods take null to mean that
    // there is no table.
    delete myFilterX;
    delete myFilterY;
    myFilterX = nullptr;
    myFilterY = nullptr;
    forgetTables();
}

void
IM_ScaleFiltered::getFilterInfo(int &kind, int &type, int &window, float &blur, float &B, float &C,
                                float &alpha) const
{
    kind = getKind();
    type = myFilterType;
    window = myWindowType;
    blur = myBlur;
    B = myMitchellB;
    C = myMitchellC;
    alpha = myKaiserAlpha;
}

bool
IM_ScaleFiltered::getFilterMargins(int &x, int &y) const
{
    // The width depends on the size of the scale and not its sign, so a mirrored axis gets the
    // same margin. A negative width means failure; if x fails, y is set to -1 without being worked
    // out.
    x = IM_Filter::getWidth(myFilterType, std::fabs(myMatrix(0, 0)), myBlur);
    y = x < 0 ? -1 : IM_Filter::getWidth(myFilterType, std::fabs(myMatrix(1, 1)), myBlur);
    return x >= 0 && y >= 0;
}

bool
IM_ScaleFiltered::initialize()
{
    if (myFilterX && myFilterY && tablesCurrent())
    {
        // Set on this path too, so that a reused table gives the same row count as a new one.
        myCacheRows = getTapsY();
        return true;
    }
    deleteTables();
    // Inverted in a copy, since getFilterMargins() below still reads the forward matrix.
    UT_Matrix3 inverse = myMatrix;
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert scale matrix");
        return false;
    }
    // The kernels of both axes must have a width the tables can hold.
    int marginX = 0, marginY = 0;
    // The margins are worked out from the forward matrix, the tables from 1 / inverse. Float
    // rounding can make the two differ slightly, so both forms must give a valid width.
    if (!getFilterMargins(marginX, marginY) ||
        IM_Filter::getWidth(myFilterType, std::fabs(1.0f / inverse(0, 0)), myBlur) < 0 ||
        IM_Filter::getWidth(myFilterType, std::fabs(1.0f / inverse(1, 1)), myBlur) < 0)
        return false;
    const IM_Region &in = myInputDesc.getWindow();
    const IM_Region &out = myResultDesc.getWindow();
    // The X table gets the channel count, and its offsets are used as value positions. The Y table
    // below gets 1, so its offsets count rows.
    myFilterX = new (std::nothrow)
        IM_FilterLine(myFilterType, myWindowType, 1.0f / inverse(0, 0), inverse(2, 0), in.getX(),
                      in.getLastX(), out.getX(), out.getLastX(), myInputDesc.getChannels(), myBlur,
                      myMitchellB, myMitchellC, myKaiserAlpha);
    if (!myFilterX)
    {
        error(ERR_TEXT, "Unable to initialize X scale filters");
        deleteTables();
        return false;
    }
    // A table pass fails only when the run is aborted or a band ran out of
    // memory, which its band has said.
    if (!runTables(MODE_TABLE_X))
    {
        // A failed pass may leave entries unfilled, so the table is dropped and not kept for a
        // later run.
        deleteTables();
        return false;
    }
    myFilterY = new (std::nothrow)
        IM_FilterLine(myFilterType, myWindowType, 1.0f / inverse(1, 1), inverse(2, 1), in.getY(),
                      in.getTopY(), out.getY(), out.getTopY(), 1, myBlur, myMitchellB, myMitchellC,
                      myKaiserAlpha);
    if (!myFilterY)
    {
        error(ERR_TEXT, "Unable to initialize Y scale filters");
        deleteTables();
        return false;
    }
    if (!runTables(MODE_TABLE_Y))
    {
        deleteTables();
        return false;
    }
    // Reached after both passes have succeeded, so a partly filled table is never recorded as
    // current.
    rememberTables();
    // Has to follow the creation of the Y table, because getTapsY() reads its width and returns 0
    // without one.
    myCacheRows = getTapsY();
    return true;
}

bool
IM_ScaleFiltered::buildTableX(int first, int last)
{
    // The range includes both ends. The table must already exist, which is why initialize()
    // creates each one before its pass.
    return myFilterX && myFilterX->build(first, last);
}

bool
IM_ScaleFiltered::buildTableY(int first, int last)
{
    return myFilterY && myFilterY->build(first, last);
}

int
IM_ScaleFiltered::getTapsX() const
{
    return myFilterX ? myFilterX->getWidth() : 0;
}

int
IM_ScaleFiltered::getTapsY() const
{
    return myFilterY ? myFilterY->getWidth() : 0;
}

int
IM_ScaleFiltered::getTableSizeX() const
{
    return myFilterX ? myFilterX->getOutputSize() : 0;
}

int
IM_ScaleFiltered::getTableSizeY() const
{
    return myFilterY ? myFilterY->getOutputSize() : 0;
}

void
IM_ScaleFiltered::getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const
{
    const IM_Region &in = myInputDesc.getWindow();
    const int x0 = myResultDesc.getWindow().getX();
    int a = 0, b = 0, c = 0, d = 0;
    // The whole input width is the answer when an end column has no reach. Otherwise the reach is
    // held to real columns: for an input of 0 to 99, a reach starting at -3 gives 0.
    firstIn = in.getX();
    lastIn = in.getLastX();
    if (myFilterX && myFilterX->getReach(firstCol - x0, a, b))
        firstIn = a < in.getX() ? in.getX() : a > in.getLastX() ? in.getLastX() : a;
    if (myFilterX && myFilterX->getReach(lastCol - x0, c, d))
        lastIn = d < in.getX() ? in.getX() : d > in.getLastX() ? in.getLastX() : d;
}

bool
IM_ScaleFiltered::getInputRows(int row, int &topRow, int &bottomRow) const
{
    // Rows count from the bottom of the result window here, unlike the bilinear and point-sampled
    // tables, which start at the top.
    const int a = row - myResultDesc.getWindow().getY();
    if (!myFilterY || a < 0 || a >= myFilterY->getOutputSize())
        return false;
    const IM_Filter *entry = myFilterY->getFilters()[a];
    // False tells the caller that this row has no filter taps, and the two outputs are then left
    // unset.
    if (!entry || entry->getSize() <= 0)
        return false;
    // The range is not cut to the window: with the input's y at 10, offset -2 and size 6 it is
    // rows 8 to 13, and rows 8 and 9 lie outside the input.
    bottomRow = entry->getOffset() + myInputDesc.getWindow().getY();
    topRow = bottomRow + entry->getSize() - 1;
    return true;
}

float
IM_ScaleFiltered::rowWeight(int row, int inRow) const
{
    // Valid for rows that getInputRows() accepts; the table and the entry are used here without
    // another test.
    const int a = row - myResultDesc.getWindow().getY();
    const IM_Filter *entry = myFilterY->getFilters()[a];
    // Turns the input row into a tap number: with y = 10 and offset -2, row 9 is tap 1. A row
    // beyond the taps weighs nothing.
    const int k = inRow - myInputDesc.getWindow().getY() - entry->getOffset();
    return (k >= 0 && k < entry->getSize()) ? entry->getWeights()[k] : 0.0f;
}

void
IM_ScaleFiltered::pointSampleLine(void *dst, const void *src) const
{
    // Copies one whole input line unscaled, so dst needs room for the input's width at the input's
    // depth. For 1920 pixels of four 2-byte channels that is 15360 bytes.
    memcpy(dst, src,
           size_t(myInputDesc.getWindow().getWidth()) * size_t(myInputDesc.getChannels()) *
               size_t(IM_BitDepth::getBytesPerChannel(myInputDesc.getBitDepth())));
}

void
IM_ScaleFiltered::addInputLineY(float *accum, const void *src, int row, int inRow) const
{
    addWeightedInputLine(accum, src, inRow, rowWeight(row, inRow));
}

void
IM_ScaleFiltered::addLineY(float *accum, const float *src, int row, int inRow) const
{
    addWeightedLine(accum, src, rowWeight(row, inRow));
}

void
IM_ScaleFiltered::filterForDepth(void *dst, const void *src, LineFn u8, LineFn u16,
                                 LineFn f32) const
{
    // Needs the X table, so initialize() must have succeeded. The backing colour is passed on as
    // floats, and each line function turns it into levels of its own type.
    if (LineFn f = IMscaleForDepth(myInputDesc.getBitDepth(), u8, u16, f32))
        f(dst, src, *myFilterX, myResultDesc.getWindow().getWidth(),
          myInputDesc.getWindow().getWidth(), myResultDesc.getChannels(),
          myInputDesc.getBackingColor());
    else
        OS_NOT_REACHED("Bad pel type");
}

void
IM_ScaleFiltered::resampleLineX(void *dst, const float *src) const
{
    // The type is that of the pixels written; the source line is float.
    filterForDepth(dst, src, filterLineX<uint8_t>, filterLineX<uint16_t>, filterLineX<float>);
}

void
IM_ScaleFiltered::resampleInputLineX(float *dst, const void *src) const
{
    // The type is that of the pixels read; the result stays float.
    filterForDepth(dst, src, filterInputLineX<uint8_t>, filterInputLineX<uint16_t>,
                   filterInputLineX<float>);
}
