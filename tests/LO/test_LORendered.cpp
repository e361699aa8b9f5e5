#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "RE_TestSupport.h"

// Rendered colour fields drawn on the test window, on the server with
// shared memory and on the one without, and read back: the pixels against
// a model computed plainly here, the same bytes on both servers, and when a
// field is computed again and when its cached image is only put.

#include "IM_UtilPixel.h"
#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_ColorTransform.h"
#include "LO_ConstantLum.h"
#include "LO_Gradient.h"
#include "LO_HSVRectangle.h"
#include "LO_HueCircle.h"
#include "LO_SatValSquare.h"
#include "LO_TwoHueCircles.h"
#include "RE_DisplayImg.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "UT_Gradient.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int W = 48, H = 40;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &
operator<<(std::ostream &out, const Rgb &c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb
bytesOf(float r, float g, float b)
{
    return Rgb{ IMquantize8(r), IMquantize8(g), IMquantize8(b) };
}

Rgb
bytesOf(UT_Color c)
{
    c.setType(UT_Color::RGB);
    return bytesOf(c[0], c[1], c[2]);
}

// A model image, rows from the top of the screen.
typedef std::vector<std::vector<Rgb>> Model;

// The look's counted computations.
template <class LOOK>
class Counted : public LOOK
{
public:
    using LOOK::LOOK;
    bool renderImage(RE_Render *r, int x, int y, int w, int h, void *data) override
    {
        ++renders;
        return LOOK::renderImage(r, x, y, w, h, data);
    }
    int renders = 0;
};

// A ramp of fixed samples per channel, linear between position 0 and 1.
class TestGradient : public UT_Gradient
{
public:
    TestGradient(std::vector<float> start, std::vector<float> end)
        : myStart(std::move(start)), myEnd(std::move(end))
    {
    }
    void fill(int, unsigned char *, float, float, int) const override {}
    void fill(int, unsigned short *, float, float, int) const override {}
    void fill(int count, float *row, float s, float e, int) const override
    {
        for (int i = 0; i < count; ++i)
            getValue(count > 1 ? s + i * (e - s) / (count - 1) : s, row + i * getNumChannels());
    }
    void getValue(float position, float *values) const override
    {
        for (size_t k = 0; k < myStart.size(); ++k)
            values[k] = myStart[k] + position * (myEnd[k] - myStart[k]);
    }
    int getNumChannels() const override { return int(myStart.size()); }

private:
    std::vector<float> myStart, myEnd;
};

class Invert : public LO_ColorTransform
{
public:
    LO_ColorTransform *clone() const override { return new Invert; }
    void apply(float *rgb, int count) const override
    {
        for (int i = 0; i < 3 * count; ++i)
            rgb[i] = 1.0f - rgb[i];
    }
};

class LORendered : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        attributes.setForeground(UT_Color(UT_Color::RGB, 0, 0, 0));
        attributes.setBackground(UT_Color(UT_Color::RGB, 0.25f, 0.5f, 0.75f));
        attributes.setBevelColor(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
        attributes.setBevelType(0);
    }
    void TearDown() override
    {
        closeServer();
        LO_RenderedImg::setBufferAllocator(nullptr);
        RE_Fixture::TearDown();
    }
    void closeServer()
    {
        delete window;
        window = nullptr;
        LO_RenderStyle::deleteCurrent();
        RE_Render::stop();
        RE_Server::stop();
    }
    // Both servers: the one with shared memory and the one without.
    std::vector<std::string> displays()
    {
        std::vector<std::string> out;
        if (const char *d = std::getenv("DISPLAY"))
            out.push_back(d);
        if (const char *d = std::getenv("VONK_TEST_DISPLAY_NOSHM"))
            out.push_back(d);
        return out;
    }
    bool startOn(const std::string &display)
    {
        closeServer();
        testing::internal::CaptureStdout();
        bool ok = RE_Server::start(display.c_str());
        testing::internal::GetCapturedStdout();
        if (!ok || !RE_Render::start())
            return false;
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        r = RE_Render::get();
        window = new TEST_TopWindow(owner.address(), 0, 0, W, H);
        window->open(nullptr);
        return window->getXWindow() != 0;
    }
    // Runs the body on each server in turn.
    void onBothServers(const std::function<void(bool shared)> &body)
    {
        std::vector<std::string> names = displays();
        ASSERT_EQ(names.size(), 2u) << "set DISPLAY and VONK_TEST_DISPLAY_NOSHM";
        for (size_t k = 0; k < names.size(); ++k)
        {
            SCOPED_TRACE(names[k]);
            ASSERT_TRUE(startOn(names[k]));
            EXPECT_EQ(RE_Server::get()->hasSharedMemory(), k == 0);
            body(k == 0);
            if (HasFatalFailure())
                return;
        }
    }
    void onDefaultServer(const std::function<void()> &body)
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        ASSERT_TRUE(startOn(std::getenv("DISPLAY")));
        body();
    }
    // The window after drawing the look on white.
    std::vector<unsigned long> draw(LO_Look &look, int x, int y, int w, int h)
    {
        r->begin(window, RE_Rect(), false);
        r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
        r->fillRectI(0, 0, W, H);
        look.draw(r, x, y, w, h, nullptr);
        r->end();
        return readBack(dpy(), window->getBackPixmap(), W, H);
    }
    static Rgb at(const std::vector<unsigned long> &p, int x, int y)
    {
        unsigned long v = p[size_t(y) * W + size_t(x)];
        return Rgb{ int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255) };
    }
    // Components of the window's w x h area at (x, y) more than 1 level
    // from the model.
    static int misses(const std::vector<unsigned long> &p, int x, int y, const Model &model,
                      std::string *first = nullptr)
    {
        int n = 0;
        for (size_t row = 0; row < model.size(); ++row)
            for (size_t col = 0; col < model[row].size(); ++col)
            {
                Rgb got = at(p, x + int(col), y + int(row)), want = model[row][col];
                bool miss = std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 ||
                            std::abs(got.b - want.b) > 1;
                if (miss && n++ == 0 && first)
                {
                    std::ostringstream out;
                    out << "column " << col << " row " << row << ": " << got << " not " << want;
                    *first = out.str();
                }
            }
        return n;
    }

    // Models, rows from the top.
    static Model hsvRectangle(int w, int h)
    {
        Model m(static_cast<size_t>(h), std::vector<Rgb>(static_cast<size_t>(w)));
        float uStep = w > 1 ? 360.0f / float(w - 1) : 0.0f;
        float vStep = h > 1 ? 2.0f / float(h - 1) : 0.0f;
        float v = -1.0f;
        for (int row = 0; row < h; ++row, v += vStep)
            for (int j = 0; j < w; ++j)
            {
                float s = v >= 0 ? 1 - v : 1, val = v >= 0 ? 1 : 1 + v;
                m[size_t(h - 1 - row)][size_t(j)] =
                    bytesOf(UT_Color(UT_Color::HSV, float(j) * uStep, s, val));
            }
        return m;
    }
    Model hueCircle(int w, int h, float offset, bool radial)
    {
        Model m(static_cast<size_t>(h), std::vector<Rgb>(static_cast<size_t>(w)));
        int side = std::min(w, h) - 1;
        float step = side > 0 ? 2.0f / float(side) : 0.0f;
        for (int row = 0; row < h; ++row)
            for (int j = 0; j < w; ++j)
            {
                float u = -1 + float(j) * step, v = -1 + float(row) * step;
                float radius = std::sqrt(u * u + v * v);
                UT_Color c = attributes.getBackground();
                if (radius <= 1)
                    c = UT_Color(UT_Color::HSV, std::atan2(v, u) * 180 / 3.1415927f + offset,
                                 radial ? radius : 1, 1);
                m[size_t(h - 1 - row)][size_t(j)] = bytesOf(c);
            }
        return m;
    }

    TEST_Owner owner;
    RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
    LO_Attributes attributes;
};

// The hue runs left to right, the upper half fades to white and the lower
// half to black; on an odd height the middle row is pure: (255, 0, 0) at
// the left. The same bytes with and without shared memory.
TEST_F(LORendered, HSVRectangleOnBothServers)
{
    const int X = 3, Y = 4, w = 37, h = 21;
    std::vector<unsigned long> first;
    onBothServers([&](bool shared) {
        LO_HSVRectangle look(&attributes, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(look, X, Y, w, h);
        ASSERT_EQ(p.size(), size_t(W * H));
        ASSERT_NE(look.getImage(), nullptr);
        EXPECT_EQ(look.getImage()->isShared(), shared);
        EXPECT_EQ(at(p, X, Y + h / 2), (Rgb{ 255, 0, 0 }));
        for (int j = 0; j < w; ++j)
        {
            EXPECT_EQ(at(p, X + j, Y), (Rgb{ 255, 255, 255 })) << j;
            EXPECT_EQ(at(p, X + j, Y + h - 1), (Rgb{ 0, 0, 0 })) << j;
        }
        std::string miss;
        EXPECT_EQ(misses(p, X, Y, hsvRectangle(w, h), &miss), 0) << miss;
        // Nothing outside the interior.
        EXPECT_EQ(at(p, X - 1, Y), (Rgb{ 255, 255, 255 }));
        EXPECT_EQ(at(p, X + w, Y + h), (Rgb{ 255, 255, 255 }));
        if (first.empty())
            first = p;
        else
            EXPECT_EQ(p, first);
    });
}

// A field is computed once per change: an unchanged redraw only puts the
// image, a hue change below 0.00001 keeps it, a larger one or a new size
// computes it again.
TEST_F(LORendered, ComputedOnlyWhenDirty)
{
    onDefaultServer([&] {
        Counted<LO_SatValSquare> square(&attributes, 120.0f, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(square, 2, 2, 20, 20);
        EXPECT_EQ(square.renders, 1);
        EXPECT_FALSE(square.isDirty());
        EXPECT_EQ(draw(square, 2, 2, 20, 20), p);
        EXPECT_EQ(square.renders, 1);
        // Elsewhere in the window, same size: still only a put.
        draw(square, 10, 10, 20, 20);
        EXPECT_EQ(square.renders, 1);

        square.setHue(120.000005f);
        EXPECT_FALSE(square.isDirty());
        draw(square, 2, 2, 20, 20);
        EXPECT_EQ(square.renders, 1);
        square.setHue(240.0f);
        EXPECT_TRUE(square.isDirty());
        std::vector<unsigned long> q = draw(square, 2, 2, 20, 20);
        EXPECT_EQ(square.renders, 2);
        EXPECT_NE(q, p);
        // Saturation grows to the right, value upward: top right is the
        // hue, top left white.
        EXPECT_EQ(at(q, 21, 2), (Rgb{ 0, 0, 255 }));
        EXPECT_EQ(at(q, 2, 21), (Rgb{ 0, 0, 0 }));
        EXPECT_EQ(at(q, 2, 2), (Rgb{ 255, 255, 255 }));

        square.setParameterRect(0.000001f, 0.0f, 1.0f, 1.0f);
        EXPECT_FALSE(square.isDirty());
        square.setParameterRect(0.0f, 0.0f, 0.5f, 1.0f);
        EXPECT_TRUE(square.isDirty());

        Counted<LO_HueCircle> circle(&attributes, 0.0f, true, LO_Look::KIND_FILL);
        draw(circle, 0, 0, 20, 20);
        draw(circle, 0, 0, 20, 20);
        EXPECT_EQ(circle.renders, 1);
        std::vector<unsigned long> bigger = draw(circle, 0, 0, 30, 30);
        EXPECT_EQ(circle.renders, 2);
        EXPECT_EQ(circle.getImage()->getWidth(), 30);
        EXPECT_EQ(misses(bigger, 0, 0, hueCircle(30, 30, 0, true)), 0);
        circle.setHueOffset(0.000001f);
        draw(circle, 0, 0, 30, 30);
        EXPECT_EQ(circle.renders, 2);
        circle.setHueOffset(90.0f);
        draw(circle, 0, 0, 30, 30);
        EXPECT_EQ(circle.renders, 3);
    });
}

// In a non-square image the circle's diameter is the smaller side, from the
// parameter origin's corner; the rest shows the background colour.
TEST_F(LORendered, HueCircleFitsTheSmallerSide)
{
    onBothServers([&](bool) {
        const int w = 40, h = 25;
        LO_HueCircle look(&attributes, 30.0f, false, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(look, 0, 0, w, h);
        std::string miss;
        EXPECT_EQ(misses(p, 0, 0, hueCircle(w, h, 30.0f, false), &miss), 0) << miss;
        Rgb background = bytesOf(attributes.getBackground());
        int inside = 0;
        for (int j = 0; j < w; ++j)
            inside += !(at(p, j, h / 2) == background);
        EXPECT_EQ(inside, h);
        for (int j = h; j < w; ++j)
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(at(p, j, y), background) << j << "," << y;
        // Hue 0 + 30 at the right end of the middle row.
        EXPECT_EQ(at(p, h - 1, h / 2), bytesOf(UT_Color(UT_Color::HSV, 30, 1, 1)));
    });
}

// Transforms reach the wheel only; the background around it is stored as
// it is.
TEST_F(LORendered, TransformsApplyInsideTheWheel)
{
    onDefaultServer([&] {
        LO_HueCircle look(&attributes, 0.0f, true, LO_Look::KIND_FILL);
        Invert invert;
        look.setTransforms({ &invert });
        EXPECT_EQ(look.getNumTransforms(), 1);
        std::vector<unsigned long> p = draw(look, 0, 0, 21, 21);
        EXPECT_EQ(at(p, 0, 0), bytesOf(attributes.getBackground()));
        // The centre is white, inverted black; the right end red, cyan.
        EXPECT_EQ(at(p, 10, 10), (Rgb{ 0, 0, 0 }));
        EXPECT_EQ(at(p, 20, 10), (Rgb{ 0, 255, 255 }));
    });
}

// A horizontal ramp with alpha over 16-pixel squares (rows from the
// bottom): transparent parts show the squares, an opaque sample hides them.
TEST_F(LORendered, GradientOverCheckerboard)
{
    onBothServers([&](bool) {
        const int w = 40, h = 36;
        TestGradient ramp({ 1, 0, 0, 0 }, { 1, 0, 0, 1 });
        LO_Gradient look(&ramp, &attributes, false, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(look, 0, 0, w, h);
        Model m(static_cast<size_t>(h), std::vector<Rgb>(static_cast<size_t>(w)));
        for (int row = 0; row < h; ++row)
            for (int j = 0; j < w; ++j)
            {
                float a = float(j) / float(w - 1);
                float g = ((row / 16 + j / 16) % 2) ? 0.2f : 0.8f;
                m[size_t(h - 1 - row)][size_t(j)] =
                    bytesOf((1 - g) * a + g, (0 - g) * a + g, (0 - g) * a + g);
            }
        std::string miss;
        EXPECT_EQ(misses(p, 0, 0, m, &miss), 0) << miss;
        // Fully transparent at the left: light, then dark, squares upward.
        EXPECT_EQ(at(p, 0, h - 1), (Rgb{ 204, 204, 204 }));
        EXPECT_EQ(at(p, 0, h - 17), (Rgb{ 51, 51, 51 }));
        EXPECT_EQ(at(p, 0, h - 33), (Rgb{ 204, 204, 204 }));
        // Opaque at the right, whatever the square.
        EXPECT_EQ(at(p, w - 1, h - 1), (Rgb{ 255, 0, 0 }));
        EXPECT_EQ(at(p, w - 1, h - 17), (Rgb{ 255, 0, 0 }));
    });
}

// Grey ramps of one channel, and of two: a grey level and its alpha; an
// owned colour ramp, vertical.
TEST_F(LORendered, GradientChannelCounts)
{
    onDefaultServer([&] {
        const int w = 20, h = 20;
        TestGradient grey({ 0 }, { 1 });
        LO_Gradient one(&grey, &attributes, false, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(one, 0, 0, w, h);
        for (int j = 0; j < w; ++j)
        {
            int level = IMquantize8(float(j) / float(w - 1));
            EXPECT_EQ(at(p, j, 0), (Rgb{ level, level, level })) << j;
            EXPECT_EQ(at(p, j, h - 1), (Rgb{ level, level, level })) << j;
        }

        TestGradient greyAlpha({ 1, 0 }, { 1, 1 });
        LO_Gradient two(&greyAlpha, &attributes, false, LO_Look::KIND_FILL);
        p = draw(two, 0, 0, w, h);
        EXPECT_EQ(at(p, 0, h - 1), (Rgb{ 204, 204, 204 }));
        EXPECT_EQ(at(p, 16, h - 1), (Rgb{ IMquantize8((1 - 0.2f) * (16.0f / 19) + 0.2f),
                                          IMquantize8((1 - 0.2f) * (16.0f / 19) + 0.2f),
                                          IMquantize8((1 - 0.2f) * (16.0f / 19) + 0.2f) }));
        EXPECT_EQ(at(p, w - 1, 0), (Rgb{ 255, 255, 255 }));

        LO_Gradient owned(UT_Color::RGB, UT_Color(UT_Color::RGB, 0, 0, 1),
                          UT_Color(UT_Color::RGB, 1, 0, 0), &attributes, true, LO_Look::KIND_FILL);
        p = draw(owned, 0, 0, w, h);
        // Upward from blue to red; every row one colour.
        EXPECT_EQ(at(p, 0, h - 1), (Rgb{ 0, 0, 255 }));
        EXPECT_EQ(at(p, w - 1, h - 1), (Rgb{ 0, 0, 255 }));
        EXPECT_EQ(at(p, 5, 0), (Rgb{ 255, 0, 0 }));

        // Without a ramp nothing is computed (the new image stays as made).
        LO_Gradient none(nullptr, &attributes, false, LO_Look::KIND_FILL);
        draw(none, 0, 0, w, h);
        EXPECT_FALSE(none.isDirty());
    });
}

// Two drawings of the double wheel, the second recomputed, are the same;
// the border circle is drawn over the image.
TEST_F(LORendered, TwoHueCirclesRepeat)
{
    onDefaultServer([&] {
        LO_TwoHueCircles look(&attributes, 10.0f, 200.0f, 0.5f, LO_Look::KIND_FILL);
        std::vector<unsigned long> p = draw(look, 2, 2, 31, 31);
        look.setDirty();
        EXPECT_EQ(draw(look, 2, 2, 31, 31), p);
        // The inner disc turned by 360 - 200, the ring by 360 - 10; the
        // foreground circle of radius floor(15 * 0.5 + 0.5) = 8 between.
        EXPECT_EQ(at(p, 2 + 15 + 3, 2 + 15), bytesOf(UT_Color(UT_Color::HSV, 160, 1, 1)));
        EXPECT_EQ(at(p, 2 + 30, 2 + 15), bytesOf(UT_Color(UT_Color::HSV, 350, 1, 1)));
        EXPECT_EQ(at(p, 2 + 15 + 8, 2 + 15), (Rgb{ 0, 0, 0 }));
        EXPECT_FLOAT_EQ(look.getInnerHueOffset(), 200.0f);
    });
}

// The mends: a luminance plane before any setLuminance draws at 0.5; a row
// buffer that cannot be had keeps the field dirty; one-pixel sides take a
// step of 0; NaN stores 0.
TEST_F(LORendered, SoundWhereTheFieldCannotBeComputed)
{
    onDefaultServer([&] {
        LO_ConstantLum plane(&attributes, LO_Look::KIND_FILL);
        EXPECT_FLOAT_EQ(plane.getLuminance(), 0.5f);
        std::vector<unsigned long> p = draw(plane, 0, 0, 17, 17);
        // The centre of the plane is grey 0.5 (times the space's scale);
        // the corners lie outside RGB and show the background.
        UT_Color centre(UT_Color::CLU, 0.5f, -0.81f + 8 * (1.62f / 16), -0.81f + 8 * (1.62f / 16));
        EXPECT_EQ(at(p, 8, 8), bytesOf(centre));
        EXPECT_EQ(at(p, 0, 0), bytesOf(attributes.getBackground()));

        LO_RenderedImg::setBufferAllocator([](size_t) -> void * { return nullptr; });
        Counted<LO_HSVRectangle> rect(&attributes, LO_Look::KIND_FILL);
        draw(rect, 0, 0, 9, 9);
        EXPECT_EQ(rect.renders, 1);
        EXPECT_TRUE(rect.isDirty());
        draw(rect, 0, 0, 9, 9);
        EXPECT_EQ(rect.renders, 2);
        LO_RenderedImg::setBufferAllocator(nullptr);
        p = draw(rect, 0, 0, 9, 9);
        EXPECT_EQ(rect.renders, 3);
        EXPECT_FALSE(rect.isDirty());
        EXPECT_EQ(misses(p, 0, 0, hsvRectangle(9, 9)), 0);

        // One column: hue 0 all the way; one row: v = -1, black.
        LO_HSVRectangle column(&attributes, LO_Look::KIND_FILL);
        p = draw(column, 0, 0, 1, 5);
        EXPECT_EQ(misses(p, 0, 0, hsvRectangle(1, 5)), 0);
        EXPECT_EQ(at(p, 0, 2), (Rgb{ 255, 0, 0 }));
        LO_HSVRectangle row(&attributes, LO_Look::KIND_FILL);
        p = draw(row, 0, 0, 6, 1);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(at(p, j, 0), (Rgb{ 0, 0, 0 }));

        TestGradient broken({ NAN, 0.5f, 2.0f }, { NAN, 0.5f, 2.0f });
        LO_Gradient nan(&broken, &attributes, false, LO_Look::KIND_FILL);
        p = draw(nan, 0, 0, 4, 4);
        EXPECT_EQ(at(p, 2, 2), (Rgb{ 0, 128, 255 }));

        // The base look has no colours of its own to give.
        LO_RenderedImg bare(&attributes, LO_Look::KIND_FILL);
        testing::internal::CaptureStdout();
        draw(bare, 0, 0, 4, 4);
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Virtual member: LO_RenderedImg::renderLine must be defined in file "
                            "lib/LO/LO_RenderedImg,line"),
                  std::string::npos)
            << said;
    });
}

// A row of values at the edges of the 8-bit store, every component
// (through the four-pixel store and the single pixels after it): the levels
// the engine's quantiser gives.
class EdgeRow : public LO_RenderedImg
{
public:
    EdgeRow(LO_Attributes *attributes, std::vector<float> values)
        : LO_RenderedImg(attributes, LO_Look::KIND_FILL), myValues(std::move(values))
    {
    }
    void renderLine(float *rgb, float, float, float, int count) override
    {
        for (int i = 0; i < 3 * count; ++i)
            rgb[i] = myValues[size_t(i) % myValues.size()];
    }

private:
    std::vector<float> myValues;
};

TEST_F(LORendered, EightBitStoreEdges)
{
    const std::vector<float> values = {
        0.0f, -0.0f, -0.001f, -1e30f, 1e-30f, 0.5f / 255.0f, 0.0019607842f, 0.0019607843f,
        0.5f, 127.5f / 255.0f, 0.9980392f, 0.99803925f, 0.9980393f, 1.0f, 2.5f, 1e30f,
        INFINITY, -INFINITY, NAN, 254.49999f / 255.0f, 100.5f / 255.0f, 0.25f, 0.75f,
    };
    onDefaultServer([&] {
        // 23 values over 3 components: every value in every component.
        const int w = 23, h = 3;
        EdgeRow look(nullptr, values);
        std::vector<unsigned long> p = draw(look, 0, 0, w, h);
        int wrong = 0;
        for (int j = 0; j < w; ++j)
        {
            Rgb want{ IMquantize8(values[size_t(3 * j) % values.size()]),
                      IMquantize8(values[size_t(3 * j + 1) % values.size()]),
                      IMquantize8(values[size_t(3 * j + 2) % values.size()]) };
            for (int y = 0; y < h; ++y)
                if (!(at(p, j, y) == want))
                {
                    ++wrong;
                    ADD_FAILURE() << "column " << j << ": " << at(p, j, y) << " not " << want;
                }
        }
        EXPECT_EQ(wrong, 0);
    });
}

// An empty interior makes no image and draws the plain background; the
// natural sizes of the fields.
TEST_F(LORendered, EmptyInteriorAndSizes)
{
    onDefaultServer([&] {
        attributes.setBevelType(2);
        LO_HSVRectangle look(&attributes, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL);
        draw(look, 0, 0, 4, 4);
        EXPECT_EQ(look.getImage(), nullptr);
        std::vector<unsigned long> p = draw(look, 0, 0, 20, 10);
        ASSERT_NE(look.getImage(), nullptr);
        EXPECT_EQ(look.getImage()->getWidth(), 16);
        EXPECT_EQ(look.getImage()->getHeight(), 6);
        EXPECT_EQ(at(p, 2, 7), (Rgb{ 0, 0, 0 }));
        int w, h;
        look.getNaturalSize(w, h);
        EXPECT_EQ(w, 132);
        EXPECT_EQ(h, 36);
        LO_HueCircle circle(&attributes, 0, true, 3);
        circle.getNaturalSize(w, h);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 20);
        LO_Gradient ramp(nullptr, &attributes, true, 3);
        ramp.getNaturalSize(w, h);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 5);
    });
}

} // namespace
