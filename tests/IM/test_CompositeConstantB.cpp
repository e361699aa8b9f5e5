// A constant colour as the background of the over operation: composited
// from its colour, without its pixels, to the same bytes and descriptor as
// the image filled with it.

#include "IMCompositeTestUtil.h"

#include "IM_Img.h"
#include "IM_Over.h"
#include "IM_Set.h"

#include <memory>
#include <string>

using namespace imtest;

namespace {

class IMConstantB : public OpsTest
{
};

struct OpDeleter
{
    // The operations are reference counted, so the smart pointers in the test give up their
    // reference through decRef instead of calling delete.
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

} // namespace

TEST_F(IMConstantB, SameBytesAsTheFilledImage)
{
    const int depths[] = {U8, U16, F32};
    const float alphas[] = {1.0f, 0.7f};
    // A is 5 x 7 at (0, 0); B's window inside it, around it, across a
    // corner, and apart from it.
    const IM_Region windows[] = {IM_Region(3, 4, 1, 2), IM_Region(9, 11, -2, -3),
                                 IM_Region(4, 3, 3, 5), IM_Region(2, 2, 8, 9)};
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        for (int depth : depths)
            for (float alpha : alphas)
                for (const IM_Region &window : windows)
                    for (bool premultiplyB : {false, true})
                    {
                        // There are 144 combinations (3 worker counts, 3 depths, 2 alphas, 4
                        // windows, 2 premultiply settings), so each failure has to name its own.
                        SCOPED_TRACE("workers " + std::to_string(workers) + " depth " +
                                     std::to_string(depth) + " alpha " + std::to_string(alpha) +
                                     " window at " + std::to_string(window.getX()) +
                                     (premultiplyB ? " premultiplied" : ""));
                        ImgPtr a = makeImage(5, 7, 0, 0, depth, 4);
                        fillPattern(a.get(), uint32_t(depth * 7 + window.getX() + 11));
                        // Both images get backing colours with a nonzero alpha, so the parts of
                        // the result outside A's or B's window also depend on the inputs and are
                        // compared too.
                        a->setBackingColor({0.1f, 0.2f, 0.3f, 0.4f});
                        ImgPtr b = makeImage(window.getWidth(), window.getHeight(), window.getX(),
                                             window.getY(), depth, 4);
                        b->setBackingColor({0.5f, 0.0f, 0.25f, 0.3f});
                        std::unique_ptr<IM_Set, OpDeleter> set(new IM_Set);
                        set->setValues({0.2f, 0.6f, 0.9f, alpha});
                        ASSERT_TRUE(set->execute(b.get()));
                        // The constant is read back from a filled pixel, not taken from the
                        // numbers given to set. An 8-bit image holds only multiples of 1/255,
                        // which 0.7 is not, so passing 0.7 itself could describe a slightly
                        // different colour from the one in the pixels.
                        std::vector<float> values;
                        for (int c = 0; c < 4; ++c)
                            values.push_back(float(sample(b.get(), window.getX(), window.getY(), c) /
                                                   fullOf(depth)));

                        std::unique_ptr<IM_Over, OpDeleter> plain(new IM_Over);
                        plain->setPremultiplyB(premultiplyB);
                        ImgPtr expected = resultFor(*plain, {a.get(), b.get()});
                        ASSERT_TRUE(expected);
                        ASSERT_TRUE(plain->execute(expected.get(), {a.get(), b.get(), nullptr, nullptr}));

                        // B as the engine hands it when no region of it is
                        // asked for: its descriptor without pixels.
                        IM_ImgDesc bare(*b);
                        // Only the window is emptied. Depth, channels and backing colour stay
                        // those of b, and the window B would have covered reaches the operation
                        // through setConstantB alone.
                        bare.setWindow(IM_Region());
                        ImgPtr noPixels(IM_Img::create(bare, "test"));
                        ASSERT_TRUE(noPixels);
                        std::unique_ptr<IM_Over, OpDeleter> constant(new IM_Over);
                        constant->setPremultiplyB(premultiplyB);
                        constant->setConstantB(window, values);
                        std::vector<IM_Region> needed;
                        // A must be requested over the whole result window and B not at all. If a
                        // region of B were requested here, its pixels would be produced for
                        // nothing.
                        ASSERT_TRUE(constant->computeInputDescs(expected->getWindow(), needed));
                        ASSERT_EQ(needed.size(), 4u);
                        EXPECT_EQ(needed[0], expected->getWindow());
                        EXPECT_TRUE(needed[1].isEmpty());
                        // The result window has to come out as with the filled image, although the
                        // B passed here has an empty one.
                        ImgPtr result = resultFor(*constant, {a.get(), noPixels.get()});
                        ASSERT_TRUE(result);
                        EXPECT_EQ(result->getWindow(), expected->getWindow());
                        EXPECT_EQ(result->getBackingColor(), expected->getBackingColor());
                        ASSERT_TRUE(constant->execute(result.get(),
                                                      {a.get(), noPixels.get(), nullptr, nullptr}));
                        // Whole buffers are compared, so even float results must agree bit for
                        // bit, with no tolerance.
                        EXPECT_EQ(bytesOf(result.get()), bytesOf(expected.get()));
                    }
    }
    EXPECT_EQ(messages(), "");
}
