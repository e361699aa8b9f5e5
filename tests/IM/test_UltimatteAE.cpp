// The keyer with background: its row stages on hand-built rows, the whole
// operation against a plain whole-image double-precision model at the
// three depths, the fills and copies around the keyed area, the garbage
// matte, the checks and equal bytes on any number of workers.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteAE.h"
#include "IM_UltimatteAERows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace IMTest;

namespace {

// The model and the helpers compare these values with 0, 1 and 2, so the three constants have to
// keep that order and numbering.
const int theDepths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};

// Gives the sample value that stands for 1.0: 255, 65535 or 1.0. Anything other than depth 0 or 1
// is handled as float.
double maxOf(int depth) { return depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0; }

// One set of controls feeds both sides of a comparison: makeOp() hands it to the operation and
// Model derives its own numbers from it. A new field has to be wired into both, or the two will
// compute different things.
struct Settings
{
    float position = 0;
    int width = 5;
    int correction = 5;
    float smooth = 0;
    bool horizontal = true;
    bool vertical = true;
    bool interlace = false;
    bool overlay = false;
    float transparency = 50;
    bool invert = false;
    float overlayColor[3] = {1, 0, 0};
};

// The caller owns the returned operation and gives it up with IM_Op::decRef, as key() does. One
// smooth value serves both directions. The horizontal flag drives the correction, fine and
// smoothing passes along rows, and the vertical flag the correction and smoothing across them.
IM_UltimatteAE *
makeOp(const Settings &s)
{
    IM_UltimatteAE *op = new IM_UltimatteAE;
    op->setPosition(s.position);
    op->setWidth(s.width);
    op->setCorrection(s.correction);
    op->setSmoothH(s.smooth);
    op->setSmoothV(s.smooth);
    op->setTransparency(s.transparency);
    op->setOverlayOn(s.overlay);
    op->setCorrectOn(true);
    op->setHCorrectOn(s.horizontal);
    op->setHFineOn(s.horizontal);
    op->setVCorrectOn(s.vertical);
    op->setSmoothOn(true);
    op->setHSmoothOn(s.horizontal);
    op->setVSmoothOn(s.vertical);
    op->setInterlace(s.interlace);
    op->setInvert(s.invert);
    op->setOverlayColor(s.overlayColor[0], s.overlayColor[1], s.overlayColor[2]);
    return op;
}

ImgPtr
makeImage(const IM_Region &w, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(w, depth, channels), "test"));
}

// A keyed image gets its colours multiplied by the matte, so no colour exceeds its matte, which is
// the form the composite (foreground plus the rest of the background) expects. An unkeyed image
// gets independent random values in every channel.
void
fillRandom(IM_Img &img, std::mt19937 &rng, bool keyed)
{
    for (int y = img.getY(); y <= img.getTopY(); ++y)
        for (int x = img.getX(); x <= img.getLastX(); ++x)
        {
            // Blocky mattes give edges along rows and across them.
            const float m = keyed ? (((x / 3) ^ (y / 4)) & 1 ? 1.0f : rng() % 3 ? 0.0f : 0.6f) : 1.0f;
            for (int c = 0; c < img.getChannels(); ++c)
            {
                // A value is drawn even for the matte channel, where it goes unused. Any change in
                // the number of draws shifts all later pixels of the same seed.
                const float v = float(rng() % 1000) / 999.0f;
                setValue(img, x, y, c, !keyed ? v : c == 3 ? m : c < 3 ? v * m : v);
            }
        }
}

// A sample of the model: integers truncated into [0, max], floats rounded
// to single precision.
double
quant(double v, int depth)
{
    if (depth == 2)
        return float(v);
    const double max = maxOf(depth);
    // The negated comparison also sends NaN to 0. In 8 bits 15.25 and 15.99 both give 15, while
    // 255.3 gives 255.
    return !(v > 0) ? 0 : v >= max ? max : std::floor(v);
}

// Converts a backing colour given in 0 to 1 into a stored sample. Unlike quant() it rounds to the
// nearest integer: 0.5 in 8 bits is floor(127.5 + 0.5) = 128, where truncation would give 127.
double
quantBacking(float v, int depth)
{
    if (depth == 2)
        return v;
    if (!(v > 0))
        return 0;
    // The limits lie just above 254.5/255 and 65534.5/65535, where rounding reaches the maximum
    // anyway. The test also caps values above 1, which the formula would carry past the maximum.
    const double top = depth == 0 ? 0.99803924560546875 : 0.99999237060546875;
    return v >= top ? maxOf(depth) : std::floor(maxOf(depth) * double(v) + 0.5);
}

// The whole keyed region at once, row by row with no rings: the composite
// rows from four below to four above, then the vertical stage, the
// smoothing and the final stage of every row.
class Model
{
public:
    // Keeps references to the images and not copies, so they must outlive the model and stay
    // unchanged until the first call of result(). gm may be null, and then gch is unused.
    Model(const Settings &s, const IM_Img &fg, const IM_Img &bg, const IM_Img *gm, int gch,
          const IM_Region &r)
        : myFg(fg), myBg(bg), myGm(gm), myGch(gch), myR(r), myDepth(fg.getBitDepth()),
          myMax(maxOf(myDepth))
    {
        // The NaN test comes first because NaN fails both comparisons and would otherwise pass
        // through unclamped. It gives the lower limit instead.
        auto clampD = [](double v, double lo, double hi) { return std::isnan(v) || v < lo ? lo : v > hi ? hi : v; };
        // Position 0 puts the threshold at the maximum, so only a fully opaque matte counts as
        // over. Position 100 puts it at half: 255 * (1 - 0.5) = 127.5. The detour through float
        // keeps the single precision of the control.
        myThr = myMax * (1.0 - double(float(clampD(s.position, 0, 100) / 200)));
        const int width = int(clampD(s.width, 3, 9)), corr = int(clampD(s.correction, 3, 9));
        // Half of the odd width, by integer division: widths 5 and 6 both give 2. The fine pass
        // looks one column further out, the correction pass takes its own half, and the vertical
        // distances stop at 2 rows however large the halves are.
        myH = (width - 1) / 2;
        myH1 = myH + 1;
        myE = (corr - 1) / 2;
        myVW = std::min(myH, 2);
        myVC = std::min(myE, 2);
        const double sm = clampD(s.smooth, 0, 100);
        // The two side weights and the centre weight add up to 1, so a flat area keeps its colour.
        // Smoothing 100 gives 0.25, 0.5, 0.25, and 60 gives 0.15, 0.7, 0.15.
        mySide = float(sm / 400);
        myCentre = float(1 - sm / 200);
        myS = s;
        myT = float(clampD(s.transparency, 0, 100) / 100);
        const IM_Region &fw = fg.getWindow();
        // A side is a border when the foreground lacks even one of the four columns beyond the
        // region. A region 24 wide at column 3 in a foreground 30 wide has borders on both sides:
        // 3 - 4 is below 0, and the last column 29 is below 3 + 24 + 3 = 30.
        myLB = r.getX() - 4 < fw.getX();
        myRB = fw.getLastX() < r.getX() + r.getWidth() + 3;
        myW = r.getWidth();
    }

    // Result channel c of pixel (x, y) of the region.
    double result(int x, int y, int c)
    {
        // The first call computes the whole region and the later ones only read it. Coordinates
        // are those of the images, not relative to the region, and must lie inside the region
        // because nothing checks them.
        if (myOut.empty())
            run();
        return myOut[(size_t(y - myR.getY()) * size_t(myW) + size_t(x - myR.getX())) * 4 + size_t(c)];
    }

private:
    // The fourth value changes its meaning on the way. In a composite row it first holds the
    // running count of matte edges and then the matte. In the rows after that it holds the mark: 0
    // for none, 1 correction, 2 fine, 3 vertical.
    struct Px
    {
        double c[3] = {0, 0, 0};
        double a = 0;
    };
    typedef std::vector<Px> Row; // columns -4 to w + 3 at index x + 4

    // Outside its window the foreground reads as its quantised backing colour, in the matte
    // channel too. Rows above and below the image thus need no special case.
    double fgv(int x, int y, int c) const
    {
        return myFg.getWindow().contains(x, y) ? stored(myFg, x, y, c) : quantBacking(myFg.getBackingColor(c), myDepth);
    }
    double bgv(int x, int y, int c) const
    {
        return myBg.getWindow().contains(x, y) ? stored(myBg, x, y, c) : quantBacking(myBg.getBackingColor(c), myDepth);
    }
    bool over(double v) const { return v >= myThr; }
    // The integer depths divide by the maximum and round to single precision, while a float matte
    // is used as it is.
    double factor(double m) const { return myDepth == 2 ? m : double(float(m / myMax)); }
    // Median of three without sorting. For 10, 30 and 20 the inner terms are min(10, 30) = 10 and
    // min(30, 20) = 20, and the larger one, 20, is the median.
    static double med(double p, double q, double r) { return std::max(std::min(p, q), std::min(std::max(p, q), r)); }

    // Builds one composite row in d and its marks in s: colours over the background, then the
    // correction pass, then the fine pass. Each pass reads from a copy taken before it starts, so
    // a column already changed does not feed the next one.
    void composite(int y, Row &d, Row &s) const
    {
        const int x0 = myR.getX();
        d.assign(size_t(myW + 8), Px());
        s.assign(size_t(myW + 8), Px());
        auto m = [&](int x) { return fgv(x0 + x, y, 3); };
        // With a border the columns outside the region are not computed and stay zero, so the
        // passes below have to keep their reach inside the region on that side.
        const int xs = myLB ? 0 : -4, xe = myRB ? myW - 1 : myW + 3;
        double count = 0;
        int n = 0;
        // The edge count wraps as an integer sample of the depth would: in 8 bits the 256th edge
        // of an unbroken series brings it back to 0. The float limit is too large to matter.
        const double wrap = myDepth == 0 ? 256 : myDepth == 1 ? 65536 : 1e30;
        for (int x = xs; x <= xe; ++x)
        {
            Px &p = d[size_t(x + 4)];
            const double o = float(1 - factor(m(x)));
            // The sum is capped at the maximum before it is quantised. With matte 0.6 the
            // background contributes 0.4 of its value, and with a full matte nothing.
            for (int c = 0; c < 3; ++c)
                p.c[c] = quant(std::min(fgv(x0 + x, y, c) + o * bgv(x0 + x, y, c), myMax), myDepth);
            // The first column has no left neighbour in the scan, so its count is 0 and an edge
            // lying exactly there is not seen.
            if (x > xs)
            {
                if (over(m(x - 1)) != over(m(x)))
                {
                    // Every crossing of the threshold raises the count and restarts a run of 2 *
                    // myE + 1 further columns that keep it. With correction 5 an edge at column 50
                    // gives count 1 from 50 to 55 and 0 from 56 on. A second edge inside that run
                    // raises the count to 2, which is how thin details are told from single edges.
                    count = std::fmod(count + 1, wrap);
                    n = 2 * myE + 1;
                }
                else if (n > 0)
                    --n;
                else
                    count = 0;
            }
            p.a = count;
        }
        const bool ch = myS.horizontal;
        std::vector<Px> copy = d;
        // At a border the pass skips as many columns as its longer reach, be it the threshold test
        // or the median, since both would otherwise read columns that were not computed.
        const int l1 = std::max(myH, myE);
        for (int x = myLB ? l1 : 0; x <= (myRB ? myW - 1 - l1 : myW - 1); ++x)
            if (copy[size_t(x + myE + 4)].a <= 1 && over(m(x - myH)) != over(m(x + myH)))
            {
                // The mark is set even when horizontal correction is off. It still steers the
                // smoothing and the overlay, and only the median depends on the switch.
                s[size_t(x + 4)].a = 1;
                if (ch)
                    for (int c = 0; c < 3; ++c)
                        d[size_t(x + 4)].c[c] = med(copy[size_t(x - myE + 4)].c[c], copy[size_t(x + 4)].c[c], copy[size_t(x + myE + 4)].c[c]);
            }
        // The fine pass works on the corrected colours, so the copy is renewed here. Reusing the
        // first copy would discard the correction wherever the fine pass marks a column.
        copy = d;
        // The count has done its work, and the vertical stage needs the matte in this place. Only
        // columns inside the region are replaced, so the margin columns still hold counts.
        for (int x = 0; x < myW; ++x)
            d[size_t(x + 4)].a = m(x);
        const int l2 = std::max(myH1, myE);
        for (int x = myLB ? l2 : 0; x <= (myRB ? myW - 1 - l2 : myW - 1); ++x)
            if (over(m(x - myH1)) != over(m(x + myH1)))
            {
                // Overwrites a 1 from the correction pass. The median here takes the direct
                // neighbours and not those at myE, so this pass tests further out but filters more
                // narrowly.
                s[size_t(x + 4)].a = 2;
                if (ch)
                    for (int c = 0; c < 3; ++c)
                        d[size_t(x + 4)].c[c] = med(copy[size_t(x + 3)].c[c], copy[size_t(x + 4)].c[c], copy[size_t(x + 5)].c[c]);
            }
    }

    // Computes the region in three sweeps, each needing fewer rows than the one before: composites
    // for 4 rows beyond it on both sides, vertical correction and horizontal smoothing for 2, and
    // the final stage for the region itself.
    void run()
    {
        const int y0 = myR.getY(), h = myR.getHeight();
        // Rows y0 - 4 to y0 + h + 3 at index y - y0 + 4.
        std::vector<Row> D(size_t(h + 8)), S(size_t(h + 8)), T(size_t(h + 8));
        for (int y = y0 - 4; y < y0 + h + 4; ++y)
            composite(y, D[size_t(y - y0 + 4)], S[size_t(y - y0 + 4)]);
        const bool far = myS.interlace;
        // The final stage reads rows up to 2 away, so corrected rows are needed from y0 - 2 to y0
        // + h + 1. Each of these looks 2 rows further, which uses up the 4 extra composite rows.
        for (int y = y0 - 2; y < y0 + h + 2; ++y)
        {
            const size_t i = size_t(y - y0 + 4);
            Row &s = S[i];
            const Row &dc = D[i];
            // The rows compared for an edge follow the width and the rows of the median follow the
            // correction, so the two pairs can differ. With interlace both are 2 away, which stays
            // within the same field.
            const Row &ta = (myVW > 1 || far) ? D[i - 2] : D[i - 1], &tb = (myVW > 1 || far) ? D[i + 2] : D[i + 1];
            const Row &ma = (myVC > 1 || far) ? D[i - 2] : D[i - 1], &mb = (myVC > 1 || far) ? D[i + 2] : D[i + 1];
            for (int x = -4; x < myW + 4; ++x)
            {
                const size_t k = size_t(x + 4);
                // Margin columns carry edge counts and not mattes in the fourth value, so they
                // must not take part in the edge test. Their colours are still copied, because
                // smoothing at the region's ends reads them.
                const bool inside = x >= 0 && x < myW;
                const bool edge = inside && over(ta[k].a) != over(tb[k].a);
                // Replaces a horizontal mark, and is set even with vertical correction switched
                // off.
                if (edge)
                    s[k].a = 3;
                for (int c = 0; c < 3; ++c)
                    s[k].c[c] = edge && myS.vertical ? med(ma[k].c[c], mb[k].c[c], dc[k].c[c]) : dc[k].c[c];
            }
            Row &t = T[i];
            // Unmarked pixels, border pixels and all marks pass through unchanged. Smoothing reads
            // s and writes t, so a smoothed pixel does not leak into its right neighbour.
            t = s;
            if (myS.horizontal && mySide != 0)
                for (int x = myLB ? 1 : 0; x <= (myRB ? myW - 2 : myW - 1); ++x)
                {
                    const size_t k = size_t(x + 4);
                    if (s[k].a != 0)
                        for (int c = 0; c < 3; ++c)
                            t[k].c[c] = quant(mySide * s[k - 1].c[c] + myCentre * s[k].c[c] + mySide * s[k + 1].c[c], myDepth);
                }
        }
        myOut.assign(size_t(myW) * size_t(h) * 4, 0);
        for (int y = y0; y < y0 + h; ++y)
        {
            const size_t i = size_t(y - y0 + 4);
            // The neighbours are rows already smoothed horizontally, so the two directions
            // combine. Only the mark of the middle row decides whether a pixel is smoothed.
            const Row &a = far ? T[i - 2] : T[i - 1], &b = far ? T[i + 2] : T[i + 1], &m = T[i];
            for (int x = 0; x < myW; ++x)
            {
                const size_t k = size_t(x + 4);
                double out[3];
                for (int c = 0; c < 3; ++c)
                {
                    out[c] = m[k].a != 0 && myS.vertical && mySide != 0
                                 ? quant(mySide * a[k].c[c] + myCentre * m[k].c[c] + mySide * b[k].c[c], myDepth)
                                 : m[k].c[c];
                    // Without invert the overlay tints the unmarked pixels, and with invert the
                    // marked ones.
                    if (myS.overlay && ((m[k].a == 0) != myS.invert))
                    {
                        // The colour's share is quantised before it is added and the sum once
                        // more. In 8 bits, 0.4 at transparency 35 adds 255 * 0.4 * 0.35 = 35.7,
                        // cut to 35, to 0.65 of the pixel.
                        const double ov = quant(myMax * double(myS.overlayColor[c]) * double(myT), myDepth);
                        out[c] = quant(double(float(1 - myT)) * out[c] + ov, myDepth);
                    }
                }
                const int px = myR.getX() + x;
                const double g = myGm ? stored(*myGm, px, y, myGch) : 0;
                // The garbage matte acts last, so it also covers the overlay. At 0 the blend is
                // skipped, and at the maximum F is 1 and the pixel becomes the background exactly.
                if (g != 0)
                {
                    const double F = factor(g);
                    for (int c = 0; c < 3; ++c)
                        out[c] = quant(F * bgv(px, y, c) + double(float(1 - F)) * out[c], myDepth);
                }
                double *o = &myOut[(size_t(y - y0) * size_t(myW) + size_t(x)) * 4];
                // The result is opaque everywhere in the keyed region, whatever the foreground's
                // matte was.
                o[0] = out[0], o[1] = out[1], o[2] = out[2], o[3] = myMax;
            }
        }
    }

    const IM_Img &myFg, &myBg;
    const IM_Img *myGm;
    int myGch;
    IM_Region myR;
    int myDepth;
    double myMax, myThr = 0;
    int myH = 0, myH1 = 0, myE = 0, myVW = 0, myVC = 0, myW = 0;
    double mySide = 0, myCentre = 1, myT = 0;
    bool myLB = false, myRB = false;
    Settings myS;
    std::vector<double> myOut;
};

class IMUltimatteAE : public ModuleTest
{
};

class IMUltimatteAEThreads : public ModuleTest
{
};

// Runs the operation over the result's window.
bool
key(const Settings &s, IM_Img *res, IM_Img *fg, IM_Img *bg, IM_Img *gm = nullptr, int gch = 0)
{
    IM_UltimatteAE *op = makeOp(s);
    op->setGarbageMatteChannel(gch);
    // Inputs go in the order foreground, background, garbage matte. The matte's place stays in the
    // list as null when there is none.
    const bool ok = op->execute(res, {fg, bg, gm});
    IM_Op::decRef(op);
    return ok;
}

} // namespace

// Marks of the horizontal passes on one 8-bit row with borders on both
// sides: a vertical matte edge at column 50 marks 47 to 52 (the fine pass
// overwrites the correction pass's 48 to 51); a one-pixel line at column
// 50 marks 48 by the correction pass only (its count two columns ahead is
// still 1, that of 52 is 2) and 47 and 53 by the fine pass; an opaque row
// and a row under the threshold mark nothing; position 100 puts the
// threshold at 127.5, between 127 and 128.
TEST_F(IMUltimatteAE, HorizontalMarks)
{
    struct Case
    {
        const char *name;
        float position;
        uint8_t left, right, line; // matte left of 50, from 50 on, at 50
        std::vector<int> ones, twos;
    };
    // Position 99 sets the threshold to 255 * 0.505 = 128.775, so 128 falls just short of it,
    // while at position 100 the same 128 is over.
    const Case cases[] = {
        {"edge", 0, 255, 0, 0, {}, {47, 48, 49, 50, 51, 52}},
        {"line", 0, 0, 0, 255, {48}, {47, 53}},
        {"opaque", 0, 255, 255, 255, {}, {}},
        {"position 100 edge", 100, 128, 127, 127, {}, {47, 48, 49, 50, 51, 52}},
        {"position 100 under", 100, 127, 0, 0, {}, {}},
        {"position 99 under", 99, 128, 127, 127, {}, {}},
    };
    const int w = 100;
    for (const Case &cs : cases)
    {
        // Width and correction are left at their defaults. The expected columns rest on a half
        // width of 2 and thus a fine reach of 3: an edge at 50 lies between x - 3 and x + 3 for x
        // from 47 to 52.
        UltAEControls *k = IM_UltimatteAERows::createControls(255);
        ASSERT_NE(k, nullptr);
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::POSITION, cs.position);
        // The marks start at 9, a value no pass sets, so a column the row stage fails to write
        // shows up as a mismatch.
        std::vector<uint8_t> fg(size_t(w) * 4), bg(size_t(w) * 3, 100), d(size_t(w) * 4), s(size_t(w) * 4, 9);
        for (int x = 0; x < w; ++x)
        {
            const uint8_t m = x < 50 ? cs.left : x == 50 ? cs.line : cs.right;
            fg[size_t(x) * 4 + 3] = m;
            // Colours stay below the matte, as in a premultiplied foreground: matte 255 gives 63,
            // 127 and 191.
            for (int c = 0; c < 3; ++c)
                fg[size_t(x) * 4 + size_t(c)] = uint8_t(m * (c + 1) / 4);
        }
        IM_UltimatteAERows::compositeRow<uint8_t>(*k, w, fg.data(), 4, bg.data(), 3, d.data(), s.data(), true, true);
        for (int x = 0; x < w; ++x)
        {
            const bool one = std::count(cs.ones.begin(), cs.ones.end(), x) > 0;
            const bool two = std::count(cs.twos.begin(), cs.twos.end(), x) > 0;
            EXPECT_EQ(s[size_t(x) * 4 + 3], one ? 1 : two ? 2 : 0) << cs.name << " column " << x;
            EXPECT_EQ(d[size_t(x) * 4 + 3], fg[size_t(x) * 4 + 3]) << cs.name << " column " << x;
        }
        // A full matte leaves the background no weight and no column is marked, so the foreground
        // colours must come through exactly.
        if (std::string(cs.name) == "opaque")
        {
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(d[size_t(x) * 4 + size_t(c)], fg[size_t(x) * 4 + size_t(c)]) << x;
        }
        IM_UltimatteAERows::freeControls(k);
    }
}

// Smoothing 100 weighs the neighbours 0.25, 0.5, 0.25 on marked pixels
// only; 0 leaves every colour; at borders the end pixels are copied.
TEST_F(IMUltimatteAE, HorizontalSmoothing)
{
    const int w = 6;
    std::vector<float> s(size_t(w) * 4), t(size_t(w) * 4);
    for (int x = 0; x < w; ++x)
    {
        // Squares are used because a straight ramp would be left unchanged by the weights. At
        // column 3 the first channel becomes 0.25 * 4 + 0.5 * 9 + 0.25 * 16 = 9.5 instead of 9.
        for (int c = 0; c < 3; ++c)
            s[size_t(x) * 4 + size_t(c)] = float(x * x + c);
        // Column 0 is marked as well, to show that at a border the mark alone does not cause
        // smoothing.
        s[size_t(x) * 4 + 3] = (x == 0 || x == 3) ? 2.0f : 0.0f;
    }
    for (float smooth : {100.0f, 0.0f})
    {
        UltAEControls *k = IM_UltimatteAERows::createControls(1);
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::SMOOTH_H, smooth);
        IM_UltimatteAERows::smoothRow<float>(*k, w, t.data(), s.data(), true, true);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const size_t i = size_t(x) * 4 + size_t(c);
                const float want = smooth > 0 && x == 3 && c < 3 ? 0.25f * s[i - 4] + 0.5f * s[i] + 0.25f * s[i + 4] : s[i];
                EXPECT_NEAR(t[i], want, 1e-6) << smooth << " " << x << " " << c;
            }
        IM_UltimatteAERows::freeControls(k);
    }
    // 8-bit: 0.25 * 10 + 0.5 * 15 + 0.25 * 21 = 15.25 becomes 15.
    UltAEControls *k = IM_UltimatteAERows::createControls(255);
    IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::SMOOTH_H, 100);
    const uint8_t s8[12] = {10, 10, 10, 0, 15, 15, 15, 1, 21, 21, 21, 0};
    uint8_t t8[12] = {};
    IM_UltimatteAERows::smoothRow<uint8_t>(*k, 3, t8, s8, true, true);
    EXPECT_EQ(t8[4], 15);
    EXPECT_EQ(t8[7], 1);
    IM_UltimatteAERows::freeControls(k);
}

// The vertical stage compares the rows one away, or two away when the
// width asks for it or the material is interlaced; the median takes the
// same rows.
TEST_F(IMUltimatteAE, VerticalEdgesAndInterlace)
{
    const int w = 2;
    std::vector<uint8_t> rows[5];
    // Column 0 rises by 10 from row to row, so a wrong median row would show in the colour. Column
    // 1 is the same in all rows and must stay unmarked.
    for (int r = 0; r < 5; ++r)
        rows[r] = {uint8_t(10 * r), uint8_t(10 * r + 1), uint8_t(10 * r + 2), 0, 50, 50, 50, 0};
    rows[0][3] = 255; // only the row two above is over the threshold at column 0
    uint8_t *d[5] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), rows[4].data()};
    struct Case
    {
        int width, correction;
        bool interlace;
        int mark;
    };
    // Only row 0 is over, so the mark shows whether rows 0 and 4 were compared. Width 3 without
    // interlace compares rows 1 and 3 and finds nothing, width 5 reaches 2 rows, and width 9 has a
    // half of 4 that is held at 2.
    const Case cases[] = {{3, 3, false, 0}, {3, 3, true, 3}, {5, 3, false, 3}, {9, 9, false, 3}};
    for (const Case &cs : cases)
    {
        UltAEControls *k = IM_UltimatteAERows::createControls(255);
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::WIDTH, float(cs.width));
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::CORRECTION, float(cs.correction));
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::INTERLACE, cs.interlace ? 1.0f : 0.0f);
        std::vector<uint8_t> s(size_t(w) * 4, 0);
        IM_UltimatteAERows::verticalEdges<uint8_t>(*k, w, d, s.data());
        EXPECT_EQ(s[3], cs.mark) << cs.width << " " << cs.interlace;
        EXPECT_EQ(s[7], 0);
        // Median of rows 0, 4 (or 1, 3 for correction 3 without interlace)
        // and the centre: the centre 20 either way for these rows.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s[size_t(c)], 20 + c);
        IM_UltimatteAERows::freeControls(k);
    }
}

// The control table: clamping, NaN giving the minimum, integer halves and
// the derived weights.
TEST_F(IMUltimatteAE, Controls)
{
    UltAEControls *k = IM_UltimatteAERows::createControls(65535);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->myMaxValue, 65535);
    EXPECT_FLOAT_EQ(k->myNormTable[65535], 1.0f);
    EXPECT_FLOAT_EQ(k->myTransparency, 0.5f);
    EXPECT_EQ(k->mySwitches[1], 1);
    EXPECT_EQ(k->mySwitches[0], 0);
    struct Case
    {
        float width;
        int half, rows;
    };
    // Width 12 is clamped to 9, which gives a half of 4 but only 2 rows. NaN and -3 both become
    // the minimum 3, with a half of 1.
    for (const Case &cs : {Case{4, 1, 1}, Case{6, 2, 2}, Case{12, 4, 2}, Case{std::nanf(""), 1, 1}, Case{-3, 1, 1}})
    {
        IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::WIDTH, cs.width);
        EXPECT_EQ(k->myWidthHalf, cs.half) << cs.width;
        EXPECT_EQ(k->myFineHalf, cs.half + 1) << cs.width;
        EXPECT_EQ(k->myVWidthRows, cs.rows) << cs.width;
    }
    IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::SMOOTH_V, 100);
    EXPECT_FLOAT_EQ(k->mySideWeightV, 0.25f);
    EXPECT_FLOAT_EQ(k->myCentreWeightV, 0.5f);
    IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::POSITION, std::nanf(""));
    EXPECT_EQ(k->myPosition, 0.0f);
    IM_UltimatteAERows::setControl(k, IM_UltimatteAERows::POSITION, 300);
    // The position is stored as a fraction of the range that is taken off the threshold, so 300 is
    // clamped to 100 and kept as 100 / 200.
    EXPECT_FLOAT_EQ(k->myPosition, 0.5f);
    IM_UltimatteAERows::setControl(k, 16, 1); // changes nothing
    IM_UltimatteAERows::freeControls(k);
}

// The whole operation against the model on random keyed images at the
// three depths: windows with margins on both sides, borders, a background
// that covers part of the padded span (and none of it), one-row regions,
// interlace, smoothing and the overlay.
TEST_F(IMUltimatteAE, RandomImagesMatchTheModel)
{
    struct Case
    {
        const char *name;
        IM_Region fw, bw, rw;
        Settings s;
    };
    Settings plain, smooth, overlay, interlace;
    smooth.smooth = 60;
    smooth.position = 30;
    overlay.overlay = true;
    overlay.invert = true;
    overlay.transparency = 35;
    overlay.overlayColor[1] = 0.4f;
    interlace.interlace = true;
    interlace.smooth = 100;
    // The half width is 1 and the half correction 3, so here the reach of the median sets the
    // columns skipped at a border, whereas with the default settings the width and the fine pass
    // set it.
    interlace.width = 3;
    interlace.correction = 7;
    // Regions are given as width, height, x, y. A 22 by 12 region at (4, 4) in a 30 by 20
    // foreground has exactly the four pixels it needs on every side, so it runs without borders,
    // while the 24 by 14 one at (3, 3) is one column short.
    const Case cases[] = {
        {"same windows", IM_Region(30, 20), IM_Region(30, 20), IM_Region(30, 20), smooth},
        {"margins, partial background", IM_Region(30, 20), IM_Region(20, 14, 10, -5), IM_Region(22, 12, 4, 4), smooth},
        {"three-column sides", IM_Region(30, 20), IM_Region(30, 20), IM_Region(24, 14, 3, 3), plain},
        {"no background", IM_Region(30, 20), IM_Region(5, 5, 100, 100), IM_Region(22, 12, 4, 4), overlay},
        {"one row", IM_Region(30, 20), IM_Region(30, 20), IM_Region(22, 1, 4, 9), interlace},
        {"interlace", IM_Region(30, 20, -3, 2), IM_Region(40, 30, -8, -3), IM_Region(30, 20, -3, 2), interlace},
    };
    for (const Case &cs : cases)
        for (int depth : theDepths)
        {
            // The seed depends on the depth alone, so a failing case can be run by itself and
            // still get the same images.
            std::mt19937 rng{unsigned(depth * 7 + 1)};
            ImgPtr fg = makeImage(cs.fw, depth, 4), bg = makeImage(cs.bw, depth, 3), res = makeImage(cs.rw, depth, 4);
            // Backing colours come into play wherever the padded region leaves a window. The
            // foreground's has a matte of 0, so rows beyond the image count as under the
            // threshold.
            fg->setBackingColor({0.1f, 0.2f, 0.3f, 0.0f});
            bg->setBackingColor({0.5f, 0.999f, 0.25f});
            fillRandom(*fg, rng, true);
            fillRandom(*bg, rng, false);
            ASSERT_TRUE(key(cs.s, res.get(), fg.get(), bg.get())) << cs.name;
            Model model(cs.s, *fg, *bg, nullptr, 0, cs.rw);
            // Truncation can fall on either side of an integer when two computations differ in the
            // last bits, so the integer depths allow one step.
            const double tol = depth == 2 ? 1e-6 : 1.0;
            int bad = 0;
            for (int y = cs.rw.getY(); y <= cs.rw.getTopY(); ++y)
                for (int x = cs.rw.getX(); x <= cs.rw.getLastX(); ++x)
                    for (int c = 0; c < 4; ++c)
                        if (std::fabs(stored(*res, x, y, c) - model.result(x, y, c)) > tol && bad++ < 5)
                            ADD_FAILURE() << cs.name << " depth " << depth << " at " << x << "," << y << " channel " << c
                                          << ": " << stored(*res, x, y, c) << " want " << model.result(x, y, c);
        }
    EXPECT_EQ(messages(), "");
}

// The result window: the union of both windows, four channels, the
// background's depth, shrunk by 4 on the sides strictly inside the
// reference region; the foreground and background are asked for 4 more
// pixels on every side, the garbage matte for the wanted region.
TEST_F(IMUltimatteAE, Windows)
{
    IM_UltimatteAE *op = new IM_UltimatteAE;
    IM_ImgDesc fg(IM_Region(20, 10, 5, 5), 2, 4), bg(IM_Region(10, 30, 0, 0), 2, 3), gm, r;
    struct Case
    {
        IM_Region reference, want;
    };
    // The union covers columns 0 to 24 and rows 0 to 29. An empty reference shrinks nothing, nor
    // does a side that coincides with the reference. The last case has room only at the left and
    // right, so the width drops from 25 to 17 and the height stays 30.
    const Case cases[] = {
        {IM_Region(), IM_Region(25, 30, 0, 0)},
        {IM_Region(25, 30, 0, 0), IM_Region(25, 30, 0, 0)},
        {IM_Region(100, 100, -10, -10), IM_Region(17, 22, 4, 4)},
        {IM_Region(30, 30, -1, 0), IM_Region(17, 30, 4, 0)},
    };
    for (const Case &cs : cases)
    {
        op->setReferenceRegion(cs.reference);
        ASSERT_TRUE(op->computeResultDesc({fg, bg, gm}, r));
        EXPECT_TRUE(r.getWindow() == cs.want) << r.getWindow().getX() << "," << r.getWindow().getY() << " "
                                              << r.getWindow().getWidth() << "x" << r.getWindow().getHeight();
        EXPECT_EQ(r.getChannels(), 4);
        EXPECT_EQ(r.getBitDepth(), 2);
    }
    // A list without the garbage matte's place is refused. An empty description has to stand in
    // for it, as above.
    EXPECT_FALSE(op->computeResultDesc({fg, bg}, r));
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(10, 10, 3, 4), needed));
    ASSERT_EQ(needed.size(), 3u);
    EXPECT_TRUE(needed[0] == IM_Region(18, 18, -1, 0));
    EXPECT_TRUE(needed[1] == IM_Region(18, 18, -1, 0));
    EXPECT_TRUE(needed[2] == IM_Region(10, 10, 3, 4));
    IM_Op::decRef(op);
}

// Around the keyed area: the background in its own channels with the
// others 0 where there is no foreground, 0 in all four channels where
// there is neither.
TEST_F(IMUltimatteAE, FillsAroundTheKeyedArea)
{
    for (int depth : theDepths)
    {
        // The foreground covers columns 6 to 15 of rows 0 to 7 and the background columns 0 to 11
        // of rows 1 to 6. That leaves areas with both, with either one and with neither inside the
        // 18 by 10 result.
        IM_Region fw(10, 8, 6, 0), bw(12, 6, 0, 1), rw(18, 10, 0, 0);
        std::mt19937 rng{3};
        ImgPtr fg = makeImage(fw, depth, 4), bg = makeImage(bw, depth, 3), res = makeImage(rw, depth, 4);
        fillRandom(*fg, rng, true);
        fillRandom(*bg, rng, false);
        // The result starts at a value that is neither 0 nor a fill colour, so a pixel the
        // operation leaves out does not pass for a zeroed one.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 18; ++x)
                for (int c = 0; c < 4; ++c)
                    setValue(*res, x, y, c, 0.7f);
        ASSERT_TRUE(key(Settings(), res.get(), fg.get(), bg.get()));
        // The keyed area is the foreground's window inside the result, so the model gets that
        // window as its region and has borders on both sides.
        Model model(Settings(), *fg, *bg, nullptr, 0, fw);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 18; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    double want = 0;
                    if (fw.contains(x, y))
                        want = model.result(x, y, c);
                    else if (bw.contains(x, y) && c < 3)
                        want = stored(*bg, x, y, c);
                    EXPECT_NEAR(stored(*res, x, y, c), want, depth == 2 ? 1e-6 : 1.0)
                        << depth << " at " << x << "," << y << " " << c;
                }
    }
    EXPECT_EQ(messages(), "");
}

// A garbage matte at the maximum gives exactly the background colour with
// an opaque matte and 0 changes nothing; a matte over part of the keyed
// area splits it into runs outside the matte's window and one over it.
TEST_F(IMUltimatteAE, GarbageMatte)
{
    for (int depth : theDepths)
    {
        IM_Region w(16, 12);
        std::mt19937 rng{5};
        ImgPtr fg = makeImage(w, depth, 4), bg = makeImage(w, depth, 3);
        ImgPtr plain = makeImage(w, depth, 4), res = makeImage(w, depth, 4), part = makeImage(w, depth, 4);
        fillRandom(*fg, rng, true);
        fillRandom(*bg, rng, false);
        Settings s;
        s.smooth = 50;
        ASSERT_TRUE(key(s, plain.get(), fg.get(), bg.get()));
        ImgPtr whole = makeImage(w, depth, 2);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Channel 0 is a decoy: reading it instead of the picked channel 1 would blend
                // every pixel by 0.3.
                setValue(*whole, x, y, 0, 0.3f);
                setValue(*whole, x, y, 1, x % 3 ? 0.0f : 1.0f);
            }
        ASSERT_TRUE(key(s, res.get(), fg.get(), bg.get(), whole.get(), 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    const double want = c == 3 ? maxOf(depth) : x % 3 == 0 ? stored(*bg, x, y, c) : stored(*plain, x, y, c);
                    // Exact equality holds at all depths because the matte is either 0, which
                    // skips the blend, or full, which leaves the keyed colour a weight of 0.
                    EXPECT_EQ(stored(*res, x, y, c), want) << depth << " at " << x << "," << y << " " << c;
                }

        // Over columns 4 to 11 only, with random values.
        IM_Region gw(8, 12, 4, 0);
        ImgPtr gm = makeImage(gw, depth, 2);
        fillRandom(*gm, rng, false);
        ASSERT_TRUE(key(s, part.get(), fg.get(), bg.get(), gm.get(), 1));
        // Each run gets its own model, since the edge count starts anew four columns before a run,
        // and one model over all 16 columns could mark pixels near a split differently. The left
        // run has a border only on its left, the right run only on its right, and the middle one
        // has none.
        Model left(s, *fg, *bg, nullptr, 0, IM_Region(4, 12, 0, 0));
        Model inside(s, *fg, *bg, gm.get(), 1, gw);
        Model right(s, *fg, *bg, nullptr, 0, IM_Region(4, 12, 12, 0));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    Model &m = x < 4 ? left : x < 12 ? inside : right;
                    EXPECT_NEAR(stored(*part, x, y, c), m.result(x, y, c), depth == 2 ? 1e-6 : 1.0)
                        << depth << " at " << x << "," << y << " " << c;
                }
    }
    EXPECT_EQ(messages(), "");
}

// Columns the background does not cover take its backing colour: 0.5
// becomes 128 in 8-bit, 0.999 becomes 255 in 8-bit and 65469 in 16-bit.
TEST_F(IMUltimatteAE, BackgroundBackingColour)
{
    for (int depth : {0, 1})
    {
        IM_Region fw(20, 14), rw(12, 6, 4, 4), bw(6, 14, 0, 0);
        ImgPtr fg = makeImage(fw, depth, 4), bg = makeImage(bw, depth, 3), res = makeImage(rw, depth, 4);
        bg->setBackingColor({0.5f, 0.999f, 0.0f});
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 6; ++x)
                for (int c = 0; c < 3; ++c)
                    setValue(*bg, x, y, c, 0.25f);
        ASSERT_TRUE(key(Settings(), res.get(), fg.get(), bg.get()));
        // For 0.999 the 8-bit value passes the upper limit in quantBacking() and becomes 255. In
        // 16 bits it stays below its limit: 65535 * 0.999 is about 65469.5 and lands on 65469
        // after rounding.
        const double want[2][3] = {{128, 255, 0}, {32768, 65469, 0}};
        for (int y = 4; y < 10; ++y)
            for (int x = 4; x < 16; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(stored(*res, x, y, c), x < 6 ? stored(*bg, x, y, c) : want[depth][c]) << depth << " " << x << "," << y;
    }
}

// The checks in their order; nothing is written on a failure.
TEST_F(IMUltimatteAE, Checks)
{
    IM_Region w(3, 2);
    // The names give the bits per sample, or for the 8-bit images with an unusual channel count
    // that count.
    ImgPtr res8 = makeImage(w, 0, 4), fg8 = makeImage(w, 0, 4), bg8 = makeImage(w, 0, 3);
    ImgPtr fg16 = makeImage(w, 1, 4), bg16 = makeImage(w, 1, 3), gm16 = makeImage(w, 1, 1);
    ImgPtr gm3 = makeImage(w, 0, 3), fg3 = makeImage(w, 0, 3), bg2 = makeImage(w, 0, 2);
    struct Case
    {
        IM_Img *result, *fg, *bg, *gm;
        int channel;
        const char *want; // "" for a failure without a message
    };
    // Several rows break two rules at once to pin down the order. A 16-bit foreground is reported
    // although the background is null, and a foreground with too few channels is named before a
    // background that also has too few.
    const Case cases[] = {
        {nullptr, fg8.get(), bg8.get(), nullptr, 0, ""},
        {res8.get(), nullptr, bg8.get(), nullptr, 0, ""},
        {res8.get(), fg16.get(), nullptr, nullptr, 0, "Images Result and Foreground don't have the same bit depth"},
        {res8.get(), fg8.get(), nullptr, nullptr, 0, ""},
        {res8.get(), fg8.get(), bg16.get(), nullptr, 0, "Images Result and Background don't have the same bit depth"},
        {res8.get(), fg8.get(), bg8.get(), gm16.get(), 0, "Images Result and Garbage Matte don't have the same bit depth"},
        {res8.get(), fg8.get(), bg8.get(), gm3.get(), 3, "Image Garbage Matte needs 4 channels"},
        // No channel picked: the matte needs one, as every picked channel.
        {res8.get(), fg8.get(), bg8.get(), gm3.get(), -1, "Image Garbage Matte needs 1 channels"},
        {res8.get(), fg3.get(), bg2.get(), gm3.get(), 2, "Image Foreground needs 4 channels"},
        {res8.get(), fg8.get(), bg2.get(), nullptr, 0, "Image Background needs 3 channels"},
    };
    for (const Case &c : cases)
    {
        // The bytes are taken before the run, so the comparison after it catches a partial write.
        // A null result has none to compare.
        std::vector<uint8_t> before = c.result ? bytesOf(*c.result) : std::vector<uint8_t>();
        EXPECT_FALSE(key(Settings(), c.result, c.fg, c.bg, c.gm, c.channel)) << c.want;
        const std::string text = messages();
        if (*c.want)
        {
            EXPECT_NE(text.find(c.want), std::string::npos) << text;
        }
        else
        {
            EXPECT_EQ(text, "");
        }
        if (c.result)
        {
            EXPECT_EQ(bytesOf(*c.result), before) << c.want;
        }
    }
}

// With margins on both sides the row buffers' first contents never reach
// the result: zeroed and sentinel-filled buffers give the same bytes.
TEST_F(IMUltimatteAE, RowBuffersStartUnread)
{
    for (int depth : theDepths)
    {
        IM_Region fw(30, 20), rw(22, 12, 4, 4), bw(20, 14, 10, -5);
        std::mt19937 rng{9};
        ImgPtr fg = makeImage(fw, depth, 4), bg = makeImage(bw, depth, 3);
        fillRandom(*fg, rng, true);
        fillRandom(*bg, rng, false);
        Settings s;
        s.smooth = 100;
        std::vector<std::vector<uint8_t>> out;
        for (int fill : {0, 0xA5, 0xFF})
        {
            // The fill is set on the class and not on one operation, so without the call after the
            // loop the last value would carry over into later tests.
            IM_UltimatteAE::setRowBufferFill(fill);
            ImgPtr res = makeImage(rw, depth, 4);
            EXPECT_TRUE(key(s, res.get(), fg.get(), bg.get()));
            out.push_back(bytesOf(*res));
        }
        IM_UltimatteAE::setRowBufferFill(-1);
        EXPECT_EQ(out[0], out[1]) << depth;
        EXPECT_EQ(out[0], out[2]) << depth;
    }
}

// Equal bytes on 1, 2, 3 and 8 workers: every band primes its rings from
// the rows above it.
TEST_F(IMUltimatteAEThreads, WorkersGiveEqualBytes)
{
    IM_Region fw(41, 37, 1, 1), bw(30, 50, 5, -6), rw(33, 29, 5, 5);
    std::vector<std::vector<uint8_t>> first;
    Settings s;
    s.smooth = 70;
    s.position = 40;
    // One worker must come first, because its images are the reference the other counts are
    // compared with.
    for (int workers : {1, 2, 3, 8})
    {
        restart(workers);
        size_t i = 0;
        for (int depth : theDepths)
        {
            // Seeding by depth for every worker count rebuilds identical inputs, so a difference
            // can come only from how the rows were divided.
            std::mt19937 rng{unsigned(depth)};
            ImgPtr fg = makeImage(fw, depth, 4), bg = makeImage(bw, depth, 3), res = makeImage(rw, depth, 4);
            fillRandom(*fg, rng, true);
            fillRandom(*bg, rng, false);
            ASSERT_TRUE(key(s, res.get(), fg.get(), bg.get()));
            if (workers == 1)
                first.push_back(bytesOf(*res));
            else
                EXPECT_EQ(bytesOf(*res), first[i]) << depth << " workers " << workers;
            ++i;
        }
    }
}
