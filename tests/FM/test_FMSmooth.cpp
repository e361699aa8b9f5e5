// The smoothness and breaking energies of the level iteration, and the
// bilinear sampler of the node lattice they use.

#include "FMTestSupport.h"

#include "FM_NodeLists.h"
#include "FM_NodeSampler.h"
#include "FM_Smooth.h"
#include "FM_State.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace fmtest;

namespace
{
// A node index is x + 1 + 9 * y, so the 81 nodes run from 1 to 81, index 0 stays free and per-node
// arrays need 82 entries.
const int NH = 9, NV = 9;

// Two sequence positions of one layer over a 9 x 9 node grid with every
// node labelled 1, vectors, node positions and the optf arrays in place.
struct Field
{
    AnalysisPtr a;
    FM_Block<float> arrays;
    FM_Block<uint8_t> flags;

    FM_ArsData &entry(int s) { return a->state().arsd[size_t(s)]; }
    float *opt(int s, int array) { return entry(s).optf[0].arrays[array]; }
    static int node(int x, int y) { return x + 1 + NH * y; }
};

// lrow and lcol pick the lattice: equal values give a square one of that step, lcol = 2 * lrow a
// quincunx one with rows lrow apart and shifted against each other. nbd is the pair distance in
// lattice steps, cwt the factor on the smoothness energy inside the breaking energy.
struct Setting
{
    int lrow, lcol, nbd;
    float cwt;
    float motion; // vector amplitude in units of rho
};

// Fills a Field in the order the data depend on each other: records, grid sizes, storage, pointers
// and labels, and last the node lists, which are derived from the labels. It returns void because
// GoogleTest's fatal assertions need that.
void
makeField(Field &f, int shares, const Setting &c, bool twoPositions = true)
{
    f.a.reset(new FM_Analysis);
    f.a->setShareCount(shares);
    setEngineDefaults(*f.a);
    ASSERT_TRUE(allocFrameRecords(*f.a, 1, 2, 1, 1, 2, 1));
    FM_Engine &e = f.a->engine();
    e.nh = NH;
    e.nv = NV;
    e.nnd = size_t(NH * NV + 1);
    e.nsp = twoPositions ? 2 : 1;
    e.tau.assign(2, 0.0f);
    e.tav.assign(2, 0.0f);
    e.tau[0] = 3.5f;
    e.tav[0] = 3.25f;
    FM_State &st = f.a->state();
    ASSERT_TRUE(st.nodes.allocate(2, e.nnd));
    ASSERT_TRUE(f.arrays.allocate(2 * (2 + FM_OPT_ARRAYS), e.nnd));
    // Flag rows are rounded up to a multiple of four bytes: 82 entries become (82 + 3) / 4 * 4 =
    // 84.
    ASSERT_TRUE(f.flags.allocate(4, (e.nnd + 3) / 4 * 4));
    for (int y = 0; y < NV; ++y)
        for (int x = 0; x < NH; ++x)
        {
            st.xnd()[Field::node(x, y)] = float(x) * e.tau[0];
            st.ynd()[Field::node(x, y)] = float(y) * e.tav[0];
        }
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &en = f.entry(s);
        const size_t b = size_t(s) * (2 + FM_OPT_ARRAYS);
        en.avh = f.arrays.array(b);
        en.avv = f.arrays.array(b + 1);
        for (int j = 0; j < FM_OPT_ARRAYS; ++j)
            en.optf[0].arrays[j] = f.arrays.array(b + 2 + size_t(j));
        // Gives 0.5 and -0.5, so the factor on the vectors is 1 from position 0 to position 1 and
        // -1 the other way.
        en.optf[0].dtc = 0.5f - float(s);
        en.optf[0].arsm = twoPositions ? &f.entry(0) : nullptr;
        en.optf[0].arsp = twoPositions ? &f.entry(1) : nullptr;
        for (int y = 0; y < NV; ++y)
            for (int x = 0; x < NH; ++x)
            {
                const int k = Field::node(x, y);
                en.avh[k] = c.motion * float(std::sin(0.7 * x + 0.3 * y + s));
                en.avv[k] = c.motion * float(std::cos(0.4 * x - 0.9 * y + 2 * s));
            }
        // The thread records of a position point at the same two flag rows, so labels written
        // through thwd[0] below reach the other shares too.
        for (FM_ThreadData *t : en.thwd)
        {
            t->flga = f.flags.array(size_t(2 * s));
            t->flgb = f.flags.array(size_t(2 * s + 1));
        }
        for (size_t k = 1; k < e.nnd; ++k)
            en.thwd[0]->flga[k] = en.thwd[0]->flgb[k] = 1;
        buildNodeLists(*f.a, en, c.nbd, c.lrow, c.lcol, 1);
    }
    FM_ArsData &base = f.entry(0);
    base.nbd = c.nbd;
    base.lrow = c.lrow;
    base.lcol = c.lcol;
    base.swd = 0.8f;
    base.swh = 1.1f;
    base.swv = 0.9f;
    base.cwt = c.cwt;
}

// The lattice nodes of (lrow, lcol).
bool
onLattice(int x, int y, const Setting &c)
{
    // Rows not divisible by lrow drop out; in the others the row's remainder shifts the columns.
    // For (2, 4) row 2 holds x = 2 and 6, since (2 - 2 + 4) % 4 = 0. Adding lcol keeps the left
    // operand from being negative at x = 0.
    return y % c.lrow == 0 && (x - y % c.lcol + c.lcol) % c.lcol == 0;
}

// The bilinear corners and weights of (x, y) in node units, in double.
void
referenceSample(double x, double y, const Setting &c, int corner[4], double w[4])
{
    // Clamps to 0.001 .. 7.999, so that at step 1 the floor below is at most 7 and the corner to
    // the right is still column 8. At step 2, 7.999 gives columns 6 and 8.
    x = std::min(std::max(x, 0.001), NH - 1.001);
    y = std::min(std::max(y, 0.001), NV - 1.001);
    double f1, f2;
    if (c.lrow == c.lcol)
    {
        const int e = c.lrow;
        const double gx = x / e, gy = y / e;
        const int x0 = e * int(std::floor(gx)), y0 = e * int(std::floor(gy));
        corner[0] = Field::node(x0, y0);
        corner[1] = Field::node(x0 + e, y0);
        corner[2] = Field::node(x0, y0 + e);
        corner[3] = Field::node(x0 + e, y0 + e);
        f1 = gx - std::floor(gx);
        f2 = gy - std::floor(gy);
    }
    else
    {
        // The diamond of the quincunx lattice around the point: top, right,
        // left and bottom corner, with the corners outside the grid folded
        // onto the opposite ones.
        const int g = c.lrow;
        // Rotated axes on which the diamonds become unit cells. For (3.5, 2) on lattice (1, 2): t
        // = 2.75, v = -0.75, a = 2 and b = 2, so cx = 3 and top = 1, and the corners are (3, 1),
        // (4, 2), (2, 2) and (3, 3).
        const double t = (x + y) / c.lcol, v = (y - x) / c.lcol;
        const int a = int(std::floor(t)), b = int(std::floor(v + a + 1));
        const int cx = g * (2 * a - b + 1), top = g * (b - 1);
        int cs[4][2] = {{cx, top}, {cx + g, top + g}, {cx - g, top + g}, {cx, top + 2 * g}};
        // The middle row of the diamond is top + g. When that is row 0 the top corner would lie at
        // -g, so it takes the row of the bottom corner; the next test does the reverse on the last
        // row.
        if (top + g == 0)
            cs[0][1] = cs[3][1];
        if (NV == top + g + 1)
            cs[3][1] = cs[0][1];
        // The same folding by column. The weights stay as they are, so near the border the field
        // is sampled as if mirrored there.
        if (cx == 0)
            cs[2][0] = cs[1][0];
        if (NH == cx + 1)
            cs[1][0] = cs[2][0];
        for (int q = 0; q < 4; ++q)
            corner[q] = Field::node(cs[q][0], cs[q][1]);
        // Fractions inside the unit cell; b - a - 1 is the floor of v. The example has f1 = 0.75
        // and f2 = 0.25, hence the weights 0.1875, 0.5625, 0.0625 and 0.1875, which average the
        // corners to (3.5, 2).
        f1 = t - a;
        f2 = v - (b - a - 1);
    }
    w[0] = (1 - f1) * (1 - f2);
    w[1] = f1 * (1 - f2);
    w[2] = (1 - f1) * f2;
    w[3] = f1 * f2;
}

// sme and opa of both positions, from the field's vectors, in double.
void
referenceEnergies(Field &f, const Setting &c, int nsp, std::vector<double> sme[2],
                  std::vector<double> opa[2])
{
    const FM_ArsData &base = f.entry(0);
    // Normalises the pair weights: an inner node has 2 * nbd terms in each of four directions, and
    // the diagonal weight stands for two of them. Here (0.8 + 1.1 + 0.8 + 0.9) * 2 = 7.2 at nbd 1
    // and 14.4 at nbd 2.
    const double sum = (double(base.swd) + base.swh + base.swd + base.swv) * (2 * c.nbd);
    const int A = c.nbd * c.lrow, B = c.nbd * c.lcol;
    // Half of the eight neighbours; the opposite ones are covered because a pair adds to both of
    // its ends. For (1, 2) at nbd 2 the offsets are (2, 2), (4, 0), (2, -2) and (0, -4).
    const int off[4][2] = {{A, A}, {B, 0}, {A, -A}, {0, -B}};
    const double S[4] = {base.swd, base.swh, base.swd, base.swv};
    for (int s = 0; s < nsp; ++s)
    {
        const float *h = f.entry(s).avh, *v = f.entry(s).avv;
        auto e2 = [&](double k, int p, int q) {
            return k * k * ((double(h[p]) - h[q]) * (double(h[p]) - h[q]) +
                            (double(v[p]) - v[q]) * (double(v[p]) - v[q]));
        };
        sme[s].assign(size_t(NH * NV + 1), 0.0);
        for (int d = 0; d < 4; ++d)
            for (int y = 0; y < NV; ++y)
                for (int x = 0; x < NH; ++x)
                {
                    const int px = x + off[d][0], py = y + off[d][1];
                    // No offset has a negative x part, so px needs no test against 0. The offsets
                    // lead from lattice node to lattice node, so testing the first end is enough.
                    if (!onLattice(x, y, c) || px >= NH || py < 0 || py >= NV)
                        continue;
                    const int t = Field::node(x, y), u = Field::node(px, py);
                    const double k = S[d] / sum;
                    sme[s][size_t(t)] += e2(k, t, u);
                    sme[s][size_t(u)] += e2(k, t, u);
                    // For distances above 1 the nodes between the ends count too. At nbd 2 the
                    // middle node n gives t the term t-n and u the term n-u, while n itself
                    // receives nothing from this pair.
                    for (int j = 1; j < c.nbd; ++j)
                    {
                        const int n = Field::node(px - j * off[d][0] / c.nbd,
                                                  py - j * off[d][1] / c.nbd);
                        sme[s][size_t(t)] += e2(k, t, n);
                        sme[s][size_t(u)] += e2(k, n, u);
                    }
                }
    }
    const FM_Engine &e = f.a->engine();
    // A separate loop, as the breaking energy of one position reads the smoothness energy of the
    // other, which must be complete by now.
    for (int s = 0; s < nsp; ++s)
    {
        opa[s] = sme[s];
        if (nsp < 2)
            continue;
        const int o = 1 - s;
        const double d = double(f.entry(s).optf[0].dtc) - f.entry(o).optf[0].dtc;
        const float *h = f.entry(s).avh, *v = f.entry(s).avv;
        const float *oh = f.entry(o).avh, *ov = f.entry(o).avv;
        for (int y = 0; y < NV; ++y)
            for (int x = 0; x < NH; ++x)
            {
                if (!onLattice(x, y, c))
                    continue;
                const int k = Field::node(x, y);
                int cn[4];
                double w[4];
                // Follows the vector to the other position and divides by the spacing: node column
                // 2 lies at 7, and with h = 1.75 and d = 1 the place is (1.75 + 7) / 3.5 = 2.5 in
                // node units.
                referenceSample((d * h[k] + x * double(e.tau[0])) / e.tau[0],
                                (d * v[k] + y * double(e.tav[0])) / e.tav[0], c, cn, w);
                double r = c.cwt * sme[s][size_t(k)];
                // Squared differences are taken at the corners and then averaged, which is not the
                // difference to an averaged vector: where the corners disagree, the energy stays
                // positive even if their mean equals the node's vector.
                for (int q = 0; q < 4; ++q)
                    r += w[q] * ((oh[cn[q]] - double(h[k])) * (oh[cn[q]] - double(h[k])) +
                                 (ov[cn[q]] - double(v[k])) * (ov[cn[q]] - double(v[k])) +
                                 c.cwt * sme[o][size_t(cn[q])]);
                opa[s][size_t(k)] = r;
            }
    }
}

class FMSmooth : public Fixture
{
};

// Square and quincunx lattices, neighbour distances 1 and 2, small motion
// and motion that carries nodes off the grid, on 1, 3 and 7 shares.
TEST_F(FMSmooth, EnergiesMatchThePlainFormulas)
{
    // A motion of 40 is at its peak over eleven columns of 3.5 on a grid nine columns wide, so
    // places are clamped at the border.
    const Setting cases[] = {
        {1, 1, 1, 1.0f, 0.8f}, {1, 1, 2, 0.5f, 0.8f}, {1, 2, 1, 1.0f, 0.6f},
        {1, 2, 2, 2.0f, 0.6f}, {2, 2, 1, 1.0f, 1.5f}, {1, 1, 1, 1.0f, 40.0f},
        {1, 2, 1, 0.7f, 40.0f},
    };
    for (const Setting &c : cases)
        for (int shares : {1, 3, 7})
        {
            SCOPED_TRACE(testing::Message() << c.lrow << "," << c.lcol << " nbd " << c.nbd
                                            << " motion " << c.motion << " shares " << shares);
            Field f;
            makeField(f, shares, c);
            ASSERT_TRUE(smoothStage(*f.a, f.entry(0)));
            std::vector<double> sme[2], opa[2];
            referenceEnergies(f, c, 2, sme, opa);
            for (int s = 0; s < 2; ++s)
            {
                double top = 0;
                for (double v : opa[s])
                    top = std::max(top, v);
                ASSERT_GT(top, 0.0);
                int checked = 0;
                for (int y = 0; y < NV; ++y)
                    for (int x = 0; x < NH; ++x)
                    {
                        if (!onLattice(x, y, c))
                            continue;
                        const size_t k = size_t(Field::node(x, y));
                        // A relative bound of 1e-5 with a floor of 1e-8 of the largest energy, for
                        // nodes whose own energy is close to 0.
                        EXPECT_NEAR(f.opt(s, FM_SME)[k], sme[s][k], 1e-5 * (sme[s][k] + 1e-3 * top))
                            << s << " sme at " << x << "," << y;
                        EXPECT_NEAR(f.opt(s, FM_OPA)[k], opa[s][k], 1e-5 * (opa[s][k] + 1e-3 * top))
                            << s << " opa at " << x << "," << y;
                        ++checked;
                    }
                // The sparsest lattice used, (2, 2), has 5 * 5 = 25 nodes, so the bound shows that
                // the lattice test did not skip nearly everything.
                EXPECT_GT(checked, 20);
            }
        }
}

// A field constant along every pair has no smoothness energy; with one
// sequence position the breaking energy is the smoothness energy whatever
// the breaking weight; the smoothness stage runs again over old values.
TEST_F(FMSmooth, ConstantFieldsAndOnePosition)
{
    {
        Field f;
        makeField(f, 3, {1, 1, 2, 1.0f, 0.0f});
        for (int s = 0; s < 2; ++s)
            for (size_t k = 1; k < f.a->engine().nnd; ++k)
            {
                // The vectors are equal in both positions too, so the part of the breaking energy
                // between positions vanishes as well. Differences of equal floats are exactly 0,
                // hence the exact comparison.
                f.entry(s).avh[k] = 1.25f;
                f.entry(s).avv[k] = -0.5f;
            }
        ASSERT_TRUE(smoothStage(*f.a, f.entry(0)));
        for (int s = 0; s < 2; ++s)
            for (size_t k = 1; k < f.a->engine().nnd; ++k)
            {
                EXPECT_EQ(f.opt(s, FM_SME)[k], 0.0f);
                EXPECT_EQ(f.opt(s, FM_OPA)[k], 0.0f);
            }
    }
    for (float cwt : {0.0f, 1.0f, 3.0f})
    {
        const Setting c{1, 2, 1, cwt, 1.0f};
        Field f;
        makeField(f, 4, c, false);
        // The second pass would double the sums if the stage added to what the first one left.
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_TRUE(smoothStage(*f.a, f.entry(0)));
        std::vector<double> sme[2], opa[2];
        referenceEnergies(f, c, 1, sme, opa);
        for (int y = 0; y < NV; ++y)
            for (int x = y % 2; x < NH; x += 2)
            {
                const size_t k = size_t(Field::node(x, y));
                EXPECT_EQ(f.opt(0, FM_OPA)[k], f.opt(0, FM_SME)[k]);
                EXPECT_NEAR(f.opt(0, FM_SME)[k], sme[0][k], 1e-5 * sme[0][k] + 1e-9);
            }
    }
}

// The node sampler reproduces an affine field inside the lattice, its
// corners are lattice nodes around the point, and a point off the grid is
// sampled at the clamped border.
TEST_F(FMSmooth, NodeSamplerInterpolatesOnBothLattices)
{
    const Setting lattices[] = {{1, 1, 1, 1, 0}, {2, 2, 1, 1, 0}, {1, 2, 1, 1, 0}, {2, 4, 1, 1, 0}};
    for (const Setting &c : lattices)
    {
        Field f;
        makeField(f, 1, c);
        std::vector<float> px, py;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j)
            {
                px.push_back(-1.0f + 0.25f * float(i));
                py.push_back(-1.0f + 0.25f * float(j));
            }
        const int n = int(px.size());
        std::vector<int> list(static_cast<size_t>(n));
        std::vector<int> ci[4];
        std::vector<float> wi[4];
        for (int i = 0; i < n; ++i)
            list[size_t(i)] = i;
        int *cp[4];
        float *wp[4];
        for (int q = 0; q < 4; ++q)
        {
            // Preset to -1, which is neither a node index nor a valid weight, so a corner left
            // unwritten fails the checks below.
            ci[q].assign(size_t(n), -1);
            wi[q].assign(size_t(n), -1.0f);
            cp[q] = ci[q].data();
            wp[q] = wi[q].data();
        }
        nodeSampler(*f.a, list.data(), n, px.data(), py.data(), cp, wp, c.lrow, c.lcol);
        for (int i = 0; i < n; ++i)
        {
            SCOPED_TRACE(testing::Message() << c.lrow << "," << c.lcol << " at " << px[size_t(i)]
                                            << "," << py[size_t(i)]);
            const double x = std::min(std::max(double(px[size_t(i)]), 0.001), NH - 1.001);
            const double y = std::min(std::max(double(py[size_t(i)]), 0.001), NV - 1.001);
            double sw = 0, fx = 0, fy = 0;
            int ref[4];
            double rw[4];
            referenceSample(px[size_t(i)], py[size_t(i)], c, ref, rw);
            for (int q = 0; q < 4; ++q)
            {
                const int k = ci[q][size_t(i)];
                ASSERT_GE(k, 1);
                ASSERT_LE(k, NH * NV);
                const int cx = (k - 1) % NH, cy = (k - 1) / NH;
                EXPECT_TRUE(onLattice(cx, cy, c)) << cx << "," << cy;
                EXPECT_LE(std::abs(cx - x), c.lcol + 1e-6);
                EXPECT_LE(std::abs(cy - y), c.lcol + 1e-6);
                EXPECT_EQ(k, ref[q]) << q;
                EXPECT_NEAR(wi[q][size_t(i)], rw[q], 1e-6) << q;
                EXPECT_GE(wi[q][size_t(i)], -1e-6f);
                sw += wi[q][size_t(i)];
                fx += wi[q][size_t(i)] * cx;
                fy += wi[q][size_t(i)] * cy;
            }
            EXPECT_NEAR(sw, 1.0, 1e-6);
            // Inside the lattice's hull the sample of x and y is the point.
            const bool inside = c.lrow == c.lcol ? x <= (NH - 1) / c.lcol * c.lcol &&
                                                       y <= (NV - 1) / c.lcol * c.lcol
                                                 : x >= c.lrow && y >= c.lrow &&
                                                       x <= NH - 1 - c.lrow && y <= NV - 1 - c.lrow;
            // On the square lattices used here the region covers the full clamped range; on (2, 4)
            // it is 2 to 6 in both directions, as nearer the border folded corners no longer
            // average to the point.
            if (inside)
            {
                EXPECT_NEAR(fx, x, 2e-5);
                EXPECT_NEAR(fy, y, 2e-5);
            }
        }
    }
}

// Four places sampled at once give the bits one place at a time gives, on
// square lattices of power-of-two and other steps and on quincunx ones,
// inside, on and beyond the grid, and at places that are no numbers.
TEST_F(FMSmooth, FourPlacesAtOnceAsOneByOne)
{
    const int lattices[][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 4}};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float places[] = {-2.0f, -0.001f, 0.0f, 0.001f, 0.5f,  1.0f,  2.75f, 3.0f,
                            4.125f, 6.9f,  7.0f,  7.999f, 8.0f, 9.5f,  30.0f, 1e30f,
                            -inf,   inf,   nan};
    const int P = int(sizeof places / sizeof places[0]);
    for (const auto &lc : lattices)
    {
        SCOPED_TRACE(testing::Message() << lc[0] << "," << lc[1]);
        const FM_NodeSampler sampler(NH, NV, lc[0], lc[1]);
        // The four lanes take successive x places, while 5 * j moves their y places apart: the
        // first group pairs -2 with -2, -0.001 with 1, 0 with 7 and 0.001 with 1e30. The
        // remainders wrap the last group, as 361 is not a multiple of 4.
        for (int i = 0; i < P * P; i += 4)
        {
            float xs[4], ys[4];
            for (int j = 0; j < 4; ++j)
            {
                xs[j] = places[(i + j) % P];
                ys[j] = places[((i + j) / P + 5 * j) % P];
            }
            int ci[4][4], cj[4][4];
            float wi[4][4], wj[4][4];
            sampler.sample4(xs, ys, ci, wi);
            for (int j = 0; j < 4; ++j)
            {
                sampler.sample(xs[j], ys[j], cj[j], wj[j]);
                // Compares bytes, which is stricter than ==: a weight of -0 in place of 0 would
                // fail.
                EXPECT_EQ(std::memcmp(ci[j], cj[j], sizeof ci[j]), 0) << xs[j] << "," << ys[j];
                EXPECT_EQ(std::memcmp(wi[j], wj[j], sizeof wi[j]), 0) << xs[j] << "," << ys[j];
                // A place that is no number samples where the grid begins.
                if (std::isnan(xs[j]) || std::isnan(ys[j]))
                {
                    int c0[4];
                    float w0[4];
                    // Replaces just the coordinate that is a NaN, so the other one must still be
                    // sampled where it lies.
                    sampler.sample(std::isnan(xs[j]) ? 0.0f : xs[j],
                                   std::isnan(ys[j]) ? 0.0f : ys[j], c0, w0);
                    EXPECT_EQ(std::memcmp(c0, cj[j], sizeof c0), 0) << xs[j] << "," << ys[j];
                }
            }
        }
    }
}

class FMSmoothWorkers : public Fixture
{
};

// The share count is fixed at 5 while the workers vary. The order of float additions may follow
// the shares, but which worker runs a share must not reach the results.
TEST_F(FMSmoothWorkers, EqualBytesForAShareCountOnAnyWorkerCount)
{
    std::vector<float> reference;
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        IM_Op::start(workers);
        Field f;
        makeField(f, 5, {1, 2, 2, 1.0f, 0.9f});
        ASSERT_TRUE(smoothStage(*f.a, f.entry(0)));
        std::vector<float> out;
        // Both results of both positions, 4 * 82 values. The free index 0 and the off-lattice
        // nodes are among them, so a difference there would show too.
        for (int s = 0; s < 2; ++s)
            for (int a : {FM_SME, FM_OPA})
                out.insert(out.end(), f.opt(s, a), f.opt(s, a) + f.a->engine().nnd);
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ(std::memcmp(out.data(), reference.data(), out.size() * sizeof(float)), 0)
                << workers;
    }
}
} // namespace
