// The motion-blurred transform: its passes, descriptors, values against
// the passes' sum computed plainly, its fills and refusals, and equal
// bytes on any number of workers.

#include "IMOpsTestUtil.h"
#include "IMTransformReference.h"

#include "IM_MotionBlurXForm.h"
#include "IM_Transform.h"
#include "IM_TransformBilinear.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

// Records every pass (index, kind, add or store, weight) and runs it.
class RecordingBlur : public IM_MotionBlurXForm
{
public:
    // One entry per pass, in the order run. In kind, 0 is a point-sampling pass and 1 a bilinear
    // one, as PassesAndValues checks.
    struct Pass
    {
        int index, kind;
        bool add;
        float weight;
    };
    // Grows across execute calls and is never cleared, so a count taken after several runs covers
    // them all.
    std::vector<Pass> passes;

protected:
    bool runPass(int index, IM_Transform &pass, IM_Img *result, IM_Img *input) override
    {
        // Recorded before the base class runs the pass, so a pass that fails is still listed. The
        // refusal tests count on this.
        passes.push_back({index, pass.getKind(), pass.isAccumulating(), pass.getWeight()});
        return IM_MotionBlurXForm::runPass(index, pass, result, input);
    }
};

using BlurPtr = std::unique_ptr<RecordingBlur, OpDeleter>;

const float theNaN = std::numeric_limits<float>::quiet_NaN();

UT_Matrix3
translation(float tx, float ty)
{
    UT_Matrix3 m;
    m.translate(tx, ty);
    return m;
}

// n matrices moving right by step pixels each and turning a little.
std::vector<UT_Matrix3>
sweep(int n, float step, float turn)
{
    // Each matrix moves (6, 4) to the origin, turns, then moves back with the offset added, so the
    // turn is about (6, 4). Matrix 0 is the identity. With step 0.7, matrix 2 shifts that pivot by
    // 1.4 right and 0.6 in y.
    std::vector<UT_Matrix3> matrices;
    for (int i = 0; i < n; ++i)
    {
        UT_Matrix3 m;
        m.translate(-6.0f, -4.0f);
        m.rotate(turn * float(i));
        m.translate(6.0f + step * float(i), 4.0f + 0.3f * float(i));
        matrices.push_back(m);
    }
    return matrices;
}

// Matrices are added in list order, which is also pass order: matrix i drives pass i.
BlurPtr
makeBlur(const std::vector<UT_Matrix3> &matrices)
{
    BlurPtr blur(new RecordingBlur);
    for (const UT_Matrix3 &m : matrices)
        blur->addMatrix(m);
    return blur;
}

// The blur's result over its described window, NaN before the run.
ImgPtr
run(IM_MotionBlurXForm &blur, IM_Img *source, bool expectOk = true)
{
    IM_ImgDesc desc;
    EXPECT_TRUE(blur.computeResultDesc({*source}, desc));
    EXPECT_EQ(desc.getBitDepth(), F32);
    ImgPtr result(IM_Img::create(desc, "blurred"));
    const IM_Region &w = desc.getWindow();
    // Any sample the blur leaves unwritten stays NaN and fails the later near comparisons. NaN
    // also survives addition, so pass 0 has to store; if it added, the whole sum would be NaN.
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < desc.getChannels(); ++c)
                setSample(result.get(), x, y, c, theNaN);
    EXPECT_EQ(blur.execute(result.get(), Inputs{source}), expectOk);
    return result;
}

class IMMotionBlurXForm : public OpsTest
{
};

// Pass 0 stores bilinearly, the rest add; passes 3 to N - 5 point-sample.
// The sum over every pixel equals the passes' sum computed plainly.
TEST_F(IMMotionBlurXForm, PassesAndValues)
{
    ImgPtr source = makeImage(12, 9, 0, 0, U8, 3);
    fillPattern(source.get(), 4);
    // The three channels differ, so swapped channels would show. The backing is non-zero because
    // parts of the window lie outside the source in some passes, and those passes must add backing
    // colour rather than nothing.
    source->setBackingColor(std::vector<float>{0.2f, 0.4f, 1.0f});
    // These counts straddle the point where point sampling starts: with 7 no pass qualifies, with
    // 8 only pass 3, with 10 passes 3, 4 and 5.
    for (int n : {7, 8, 10})
    {
        SCOPED_TRACE(n);
        BlurPtr blur = makeBlur(sweep(n, 0.7f, 0.05f));
        ImgPtr result = run(*blur, source.get());
        ASSERT_EQ(blur->passes.size(), size_t(n));
        for (int i = 0; i < n; ++i)
        {
            const RecordingBlur::Pass &p = blur->passes[size_t(i)];
            EXPECT_EQ(p.index, i);
            EXPECT_EQ(p.kind, i >= 3 && i < n - 4 ? 0 : 1) << i;
            EXPECT_EQ(p.add, i > 0) << i;
            // Exact comparison: the weight has to be this very float quotient, the same for the
            // storing pass and the adding ones.
            EXPECT_EQ(p.weight, 1.0f / float(n));
        }
        const IM_Region &w = result->getWindow();
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const double want = IMTest::motionBlurReference(source.get(), blur->getMatrices(), x, y, c);
                    ASSERT_NEAR(sample(result.get(), x, y, c), want, 1e-3) << x << "," << y << "," << c;
                }
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMMotionBlurXForm, DescriptorsAndDisplacement)
{
    // The input covers x 0 to 99 and its shifted copy 10 to 109, so the union is 110 wide and the
    // height stays 50.
    BlurPtr blur = makeBlur({UT_Matrix3(), translation(10.0f, 0.0f)});
    IM_ImgDesc desc;
    ASSERT_TRUE(blur->computeResultDesc({IM_ImgDesc(IM_Region(100, 50), U8, 3)}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(110, 50));
    EXPECT_EQ(desc.getBitDepth(), F32);
    EXPECT_EQ(desc.getChannels(), 3);
    EXPECT_FALSE(blur->computeResultDesc({}, desc));

    // What a bilinear transform needs under each matrix, united.
    std::vector<IM_Region> needed;
    // The asked region spans x 5 to 24 and y 5 to 14. Undoing the 10 pixel shift gives x -5 to 14,
    // so the union is -5 to 24. Two more pixels on each side make x -7 to 26 and y 3 to 16, which
    // is 34 by 14 at (-7, 3).
    ASSERT_TRUE(blur->computeInputDescs(IM_Region(20, 10, 5, 5), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>{IM_Region(34, 14, -7, 3)});
    // Without matrices the region passes through unchanged, with no filter margin.
    BlurPtr none = makeBlur({});
    needed.clear();
    ASSERT_TRUE(none->computeInputDescs(IM_Region(20, 10, 5, 5), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>{IM_Region(20, 10, 5, 5)});

    // A pure translation moves every point alike, so neither size nor position of the region may
    // matter. The answer is the larger axis shift, 3, not the sum of 5.
    UT_Matrix3 up;
    up.translate(3.0f, -2.0f);
    for (const IM_Region &r : {IM_Region(1, 1), IM_Region(40, 7, -5, 3)})
        EXPECT_EQ(IM_MotionBlurXForm::getMaxDisplacement(UT_Matrix3(), up, r), 3);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMMotionBlurXForm, SpecialCounts)
{
    ImgPtr source = makeImage(9, 7, -2, 1, U8, 4);
    fillPattern(source.get(), 6);

    // One matrix: one bilinear store of weight 1.
    UT_Matrix3 turn;
    turn.rotate(0.4f);
    turn.translate(1.5f, -0.75f);
    BlurPtr one = makeBlur({turn});
    ImgPtr blurred = run(*one, source.get());
    std::unique_ptr<IM_Transform, OpDeleter> store(new IM_TransformBilinear);
    store->setMatrix(turn);
    store->setWeighting(false, 1.0f);
    // Same window, depth and channels as the blurred image, so the two byte arrays can be compared
    // directly.
    ImgPtr stored = makeImage(blurred->getWidth(), blurred->getHeight(), blurred->getX(),
                              blurred->getY(), F32, 4);
    ASSERT_TRUE(store->execute(stored.get(), Inputs{source.get()}));
    EXPECT_EQ(bytesOf(blurred.get()), bytesOf(stored.get()));

    // Ten identity matrices give the code values back.
    BlurPtr ten = makeBlur(std::vector<UT_Matrix3>(10));
    // Ten weights of 0.1 are summed in float, hence a tolerance instead of equality. Passes 3 to 5
    // point-sample, which under an identity must read the same pixel as the bilinear passes.
    ImgPtr same = run(*ten, source.get());
    ASSERT_EQ(same->getWindow(), source->getWindow());
    for (int y = 1; y < 8; ++y)
        for (int x = -2; x < 7; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(sample(same.get(), x, y, c), sample(source.get(), x, y, c), 1e-3);

    // Three samples of a constant 200 weigh 0.33333334 each.
    ImgPtr flat = makeImage(5, 5, 0, 0, U8, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            setSample(flat.get(), x, y, 0, 200);
    BlurPtr three = makeBlur({translation(0.25f, 0), translation(0.5f, 0), translation(0.75f, 0)});
    ImgPtr mean = run(*three, flat.get());
    // Pixel (2, 2) is far enough inside the 5 by 5 image that shifts below one pixel bring in no
    // backing colour.
    EXPECT_NEAR(sample(mean.get(), 2, 2, 0), 200.0, 1e-4);
    EXPECT_EQ(three->passes[1].weight, 0.33333334f);

    // No matrices, or an empty input: the backing colour in code values.
    struct Fill { int depth; float backing; double want; bool emptyInput; };
    // Backing is scaled by the input's depth and kept fractional: 0.5 * 65535 = 32767.5. For 0.2f
    // * 255 the product is about 51.0000008, which becomes 51 when held as a float, so the tight
    // tolerance below holds.
    for (const Fill &f : {Fill{U8, 1.0f, 255.0, false}, Fill{U16, 0.5f, 32767.5, false},
                          Fill{F32, 0.25f, 0.25, false}, Fill{U8, 0.2f, 51.0, true}})
    {
        ImgPtr input = f.emptyInput ? makeImage(0, 0, 0, 0, f.depth, 2) : makeImage(3, 3, 0, 0, f.depth, 2);
        input->setBackingColor(std::vector<float>{f.backing, 0.0f});
        // The empty input comes with three matrices, so there it is the input alone that causes
        // the fill.
        BlurPtr blur = makeBlur(f.emptyInput ? std::vector<UT_Matrix3>(3) : std::vector<UT_Matrix3>());
        ImgPtr result = makeImage(4, 2, 1, 1, F32, 2);
        ASSERT_TRUE(blur->execute(result.get(), Inputs{input.get()}));
        // (4, 2) and (1, 1) are opposite corners of the result window, and the two channels have
        // different backings.
        EXPECT_NEAR(sample(result.get(), 4, 2, 0), f.want, 1e-9) << f.depth << " " << f.backing;
        EXPECT_EQ(sample(result.get(), 1, 1, 1), 0.0);
        EXPECT_TRUE(blur->passes.empty());
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMMotionBlurXForm, RefusalsAndWorkers)
{
    ImgPtr source = makeImage(23, 17, -3, 2, U16, 3);
    fillPattern(source.get(), 2);
    BlurPtr blur = makeBlur(sweep(9, 0.8f, 0.03f));
    ImgPtr result = makeImage(5, 5, 0, 0, F32, 3);
    EXPECT_FALSE(blur->execute(nullptr, Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    EXPECT_FALSE(blur->execute(result.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Input is NULL");
    // The first pass fails and nothing more runs.
    ImgPtr words = makeImage(5, 5, 0, 0, U16, 3);
    EXPECT_FALSE(blur->execute(words.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result needs to be Float");
    // One pass after three calls: the two null refusals came before any pass ran.
    EXPECT_EQ(blur->passes.size(), 1u);

    // A singular sample fails the region mapping and the run at its pass.
    std::vector<UT_Matrix3> matrices = sweep(9, 0.8f, 0.03f);
    // Scaling x by zero makes the matrix singular. Of nine passes, 3 and 4 point-sample, so the
    // failure falls on a point-sampling pass.
    matrices[4].scale(0.0f, 1.0f);
    BlurPtr singular = makeBlur(matrices);
    std::vector<IM_Region> needed;
    EXPECT_FALSE(singular->computeInputDescs(IM_Region(10, 10), needed));
    // Even on failure the list holds one region, so callers must go by the return value.
    EXPECT_EQ(needed.size(), 1u);
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    EXPECT_FALSE(singular->execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    // Passes 0 to 4 are listed, the failing one included; 5 to 8 never start.
    EXPECT_EQ(singular->passes.size(), 5u);

    // The one-worker run sets the reference bytes. Float addition depends on order, so each pixel
    // must receive its twelve contributions in the same order however the work is split. Twelve
    // passes cover both kinds, with 3 to 7 point-sampling.
    std::vector<unsigned char> first;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        BlurPtr b = makeBlur(sweep(12, 0.9f, 0.04f));
        ImgPtr r = run(*b, source.get());
        if (first.empty())
            first = bytesOf(r.get());
        else
            EXPECT_EQ(bytesOf(r.get()), first) << workers;
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
