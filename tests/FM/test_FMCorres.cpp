// Carrying the vector field from a coarse node lattice to the finer ones.

#include "FMTestSupport.h"

#include "FM_Corres.h"
#include "FM_State.h"

#include <cmath>
#include <vector>

using namespace fmtest;

namespace
{
class FMCorres : public Fixture
{
};

// From the top lattice (4, 4) down to (1, 1) over a 17 x 9 grid: an affine
// field set on the lattice nodes only is reproduced exactly at every node,
// and the nodes of the coarser lattice keep their values.
TEST_F(FMCorres, RefinementReproducesAffineFields)
{
    AnalysisPtr a(new FM_Analysis);
    a->setShareCount(2);
    setEngineDefaults(*a);
    ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 1));
    FM_Engine &e = a->engine();
    const int nh = 17, nv = 9;
    e.nh = nh;
    e.nv = nv;
    e.nnd = size_t(nh * nv + 1);
    e.nsp = 2;
    FM_Block<float> v;
    ASSERT_TRUE(v.allocate(4, e.nnd));
    auto field = [](int s, int c, int x, int y) {
        return float(0.5 * x - 0.25 * y + s + 3 * c) + (c ? 0.125f * float(x) : 0.0f);
    };
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &en = a->state().arsd[size_t(s)];
        en.avh = v.array(size_t(2 * s));
        en.avv = v.array(size_t(2 * s + 1));
        for (size_t k = 1; k < e.nnd; ++k)
            en.avh[k] = en.avv[k] = -100.0f; // unset
        for (int y = 0; y < nv; y += 4)
            for (int x = 0; x < nh; x += 4)
            {
                en.avh[x + 1 + nh * y] = field(s, 0, x, y);
                en.avv[x + 1 + nh * y] = field(s, 1, x, y);
            }
    }
    int lrow = 4, lcol = 4;
    const int steps[][2] = {{2, 4}, {2, 2}, {1, 2}, {1, 1}, {1, 1}};
    for (const auto &want : steps)
    {
        ASSERT_EQ(refineLattice(*a, a->state().arsd[0], lrow, lcol), 0);
        EXPECT_EQ(lrow, want[0]);
        EXPECT_EQ(lcol, want[1]);
        for (int s = 0; s < 2; ++s)
        {
            const FM_ArsData &en = a->state().arsd[size_t(s)];
            for (int y = 0; y < nv; y += lrow)
                for (int x = y % lcol; x < nh; x += lcol)
                {
                    EXPECT_FLOAT_EQ(en.avh[x + 1 + nh * y], field(s, 0, x, y)) << x << "," << y;
                    EXPECT_FLOAT_EQ(en.avv[x + 1 + nh * y], field(s, 1, x, y)) << x << "," << y;
                }
        }
    }
    // Lattices that are neither square of even step nor quincunx, and node
    // counts that do not suit the lattice, are refused unchanged.
    const int bad[][2] = {{3, 3}, {2, 3}, {4, 2}, {0, 0}, {16, 16}};
    for (const auto &b : bad)
    {
        int r = b[0], c = b[1];
        EXPECT_EQ(refineLattice(*a, a->state().arsd[0], r, c), 1) << b[0] << "," << b[1];
        EXPECT_EQ(r, b[0]);
        EXPECT_EQ(c, b[1]);
    }
}
} // namespace
