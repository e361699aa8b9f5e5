// Node types rendered by the built program over 8-bit, 16-bit and float
// files of odd sizes, their pixels read back and compared with models
// worked here: the edges of a corner pin and a morph, depth composites of
// unequal sizes, text drawn beyond its source's data, and the messages a
// user reads on the way.

#include "VRProgramTest.h"
#include "VRTiff.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

// A file of random samples: levels for 8 and 16 bits, [0, 1) for float.
VRTiff
randomTiff(int width, int height, int channels, int bits, uint32_t seed)
{
    std::mt19937 random(seed);
    VRTiff t;
    t.width = width;
    t.height = height;
    t.channels = channels;
    t.bits = bits;
    const double top = bits == 8 ? 255.0 : 65535.0;
    for (int i = 0; i < width * height * channels; ++i)
    {
        const double u = double(random() % 65536) / 65536.0;
        t.v.push_back(bits == 32 ? double(float(u)) : std::floor(u * (top + 1)));
    }
    return t;
}

class RenderNodeEdges : public VRProgramTest
{
protected:
    bool write(const std::string &file, const VRTiff &t)
    {
        return VRwriteTiff(myDir + "/" + file, t, false);
    }
    bool read(const std::string &file, VRTiff &t) { return VRreadTiff(myDir + "/" + file, t); }

    // Renders the project, which must succeed, and reads its out.0001.tif,
    // which must have that size.
    void renderTo(const std::string &project, VRTiff &out, int width, int height)
    {
        const VRResult r = render(project);
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(read("out.0001.tif", out));
        ASSERT_EQ(out.width, width);
        ASSERT_EQ(out.height, height);
    }

    // Renders the project text (after its version line) in myDir.
    VRResult render(const std::string &project, const std::vector<std::string> &options = {})
    {
        std::ofstream(myDir + "/p.vonk") << "version 2.2 \"01-May-2002\";\n" << project;
        std::vector<std::string> args = options;
        args.push_back("p.vonk");
        return run(theRender, args);
    }
};

std::string
imageIn(const std::string &name, const std::string &file)
{
    return name + " = imagein(  )\n{\n  full.file_info.file_id: \"" + file + "\";\n}\n";
}

// The output node on out.0001.tif at the input's depth, fed by the node
// named.
std::string
output(const std::string &input)
{
    return "out1 = imageout( " + input +
           " )\n{\n  path.format: tiff;\n  path.file_id: \"out.$F4.tif\";\n"
           "  range.begin: 1;\n  range.end: 1;\n}\n";
}

} // namespace

// A frame pinned 5 lines up (each corner 5 / 150 higher, no exact float)
// is its input moved by whole pixels, bit for bit, in both filter kinds
// and at every depth; the 5 lines below it are the black backing.
TEST_F(RenderNodeEdges, CornerPinByWholePixelsIsExact)
{
    for (int bits : {8, 16, 32})
    {
        const VRTiff in = randomTiff(7, 150, 3, bits, uint32_t(bits));
        ASSERT_TRUE(write("in.tif", in));
        for (int filter : {0, 1})
        {
            SCOPED_TRACE(std::to_string(bits) + " bits, filter " + std::to_string(filter));
            VRTiff out;
            ASSERT_NO_FATAL_FAILURE(renderTo(
                imageIn("in", "in.tif") +
                    "pin = cornerpin( in )\n{\n  bottom_left.y: 0.0333333333;\n"
                    "  bottom_right.y: 0.0333333333;\n  top_left.y: 1.0333333333;\n"
                    "  top_right.y: 1.0333333333;\n  filter: " + std::to_string(filter) +
                    ";\n}\n" + output("pin"),
                out, 7, 150));
            ASSERT_EQ(out.bits, bits);
            for (int row = 0; row < 150; ++row)
                for (int x = 0; x < 7; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(out.at(x, row, c), row < 145 ? in.at(x, row + 5, c) : 0.0)
                            << x << "," << row << " c " << c;
        }
    }
}

namespace
{

// A closed square outline as spline text, straight sides.
std::string
square(const char *name, double x0, double y0, double x1, double y1)
{
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string text = std::string("    ") + name + "\n    {\n      spline: constant [";
    for (const auto &c : corners)
        for (int k = 0; k < 3; ++k)
            text += " < " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " >";
    return text + " ]@1 constant;\n      spline_closed: 1;\n    }\n";
}

// A morph of "in" from a small square to a larger one.
std::string
morph(const std::string &distortion)
{
    return "m = morph( in )\n{\n  splines: a b\n  {\n" + square("a", 0.25, 0.25, 0.75, 0.75) +
           square("b", 0.125, 0.125, 0.875, 0.875) +
           "  }\n  connections: c\n  {\n    c\n    {\n"
           "      connection_points: constant [ < 0 0 > < 0.25 0.25 > < 0.5 0.5 > ]@1 "
           "constant;\n      connection_subsamples: 2;\n      distortion: " +
           distortion +
           ";\n      connection_spline_references\n      {\n        source: \"m:a\";\n"
           "        destination: \"m:b\";\n      }\n    }\n  }\n}\n";
}

} // namespace

// A morph with distortion 0 warps by the identity: at each quality of the
// output (high, the default, samples bilinearly; medium and low take the
// pixel under each position) the result is its input, top row and last
// column included.
TEST_F(RenderNodeEdges, MorphByTheIdentityKeepsTheEdges)
{
    for (int bits : {8, 16, 32})
    {
        const VRTiff in = randomTiff(41, 37, 3, bits, uint32_t(bits + 1));
        ASSERT_TRUE(write("in.tif", in));
        for (const char *quality : {"high", "medium", "low"})
        {
            SCOPED_TRACE(std::to_string(bits) + " bits, quality " + quality);
            std::string out1 = output("m");
            out1.insert(out1.rfind('}'), std::string("  quality: ") + quality + ";\n");
            VRTiff out;
            ASSERT_NO_FATAL_FAILURE(
                renderTo(imageIn("in", "in.tif") + morph("0") + out1, out, 41, 37));
            ASSERT_GE(out.channels, 3);
            for (int row = 0; row < 37; ++row)
                for (int x = 0; x < 41; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(out.at(x, row, c), in.at(x, row, c), bits == 32 ? 1e-5 : 0.0)
                            << x << "," << row << " c " << c;
        }
    }
}

namespace
{

// A premultiplied RGBA file: each colour at most its alpha.
VRTiff
randomLayer(int width, int height, int bits, uint32_t seed)
{
    VRTiff t = randomTiff(width, height, 4, bits, seed);
    for (size_t p = 0; p < t.v.size(); p += 4)
        for (int c = 0; c < 3; ++c)
            t.v[p + size_t(c)] = bits == 32 ? double(float(t.v[p + size_t(c)] * t.v[p + 3]))
                                            : std::floor(t.v[p + size_t(c)] *
                                                         (t.v[p + 3] + 1) /
                                                         (bits == 8 ? 256.0 : 65536.0));
    return t;
}

} // namespace

// Colour and depth of different sizes composited by depth: every input is
// read over the union of the windows (origin at the bottom left), colour
// and depth being 0 where an input has no data, against the layers
// composited here.
TEST_F(RenderNodeEdges, DepthCompositeUnitesTheWindows)
{
    for (int bits : {8, 16, 32})
    {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const double top = bits == 8 ? 255.0 : bits == 16 ? 65535.0 : 1.0;
        const VRTiff c0 = randomLayer(13, 7, bits, 5), c1 = randomLayer(9, 5, bits, 6);
        VRTiff z0 = randomTiff(9, 5, 1, 32, 7), z1 = randomTiff(11, 7, 1, 32, 8);
        for (double &v : z0.v)
            v = std::floor(v * 8) / 8;
        for (double &v : z1.v)
            v = std::floor(v * 8) / 8;
        ASSERT_TRUE(write("c0.tif", c0) && write("c1.tif", c1) && write("z0.tif", z0) &&
                    write("z1.tif", z1));
        VRTiff out;
        ASSERT_NO_FATAL_FAILURE(renderTo(
            imageIn("c0", "c0.tif") + imageIn("z0", "z0.tif") + imageIn("c1", "c1.tif") +
                imageIn("z1", "z1.tif") +
                "z = zcomp( c0, z0, c1, z1 )\n{\n  input_list: c0 c1\n  {\n  }\n}\n" +
                output("z"),
            out, 13, 7));
        ASSERT_EQ(out.channels, 4);
        // A sample of a file at union coordinates (x, y from the bottom).
        auto at = [](const VRTiff &t, int x, int y, int c) {
            const int row = t.height - 1 - y;
            return x < t.width && row >= 0 ? t.at(x, row, c) : 0.0;
        };
        int mixed = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
            {
                // Equal depths keep the first pair farther.
                const bool firstNearer = at(z0, x, y, 0) < at(z1, x, y, 0);
                const VRTiff &nearLayer = firstNearer ? c0 : c1, &farLayer = firstNearer ? c1 : c0;
                mixed += at(nearLayer, x, y, 3) > 0 && at(farLayer, x, y, 3) > 0;
                for (int c = 0; c < 4; ++c)
                {
                    const double want =
                        at(nearLayer, x, y, c) +
                        (1.0 - at(nearLayer, x, y, 3) / top) * at(farLayer, x, y, c);
                    ASSERT_NEAR(out.at(x, 6 - y, c), want, bits == 32 ? 1e-5 : 1.0)
                        << x << "," << y << " c " << c;
                }
            }
        EXPECT_GT(mixed, 20);
    }
}

namespace
{

const char *const theFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The coverage (0 .. 1) of a line of text drawn by FreeType itself at a
// pixel size, the pen starting at (0, 0) on the baseline: one value per
// pixel of the box from (x0, y0) (y upward), width by height.
struct Coverage
{
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<double> v;
    double at(int x, int y) const
    {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0;
        return v[size_t(y) * size_t(width) + size_t(x)];
    }
};

bool
coverage(const char *text, int pixels, Coverage &out)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    bool ok = FT_New_Face(library, theFont, 0, &face) == 0 &&
              FT_Set_Pixel_Sizes(face, FT_UInt(pixels), FT_UInt(pixels)) == 0;
    struct Piece
    {
        int left, top, width, rows;
        std::vector<uint8_t> bytes;
    };
    std::vector<Piece> pieces;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (const char *c = text; ok && *c; ++c)
    {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(uint8_t(*c)));
        if (previous && index && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
                pen += kern.x;
        }
        ok = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
             FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        if (!ok)
            break;
        const FT_Bitmap &b = face->glyph->bitmap;
        Piece p{int(pen >> 6) + face->glyph->bitmap_left, face->glyph->bitmap_top, int(b.width),
                int(b.rows), {}};
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned x = 0; x < b.width; ++x)
                p.bytes.push_back(b.buffer[ptrdiff_t(r) * b.pitch + x]);
        pieces.push_back(p);
        pen += face->glyph->advance.x;
        previous = index;
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok || pieces.empty())
        return false;
    int x1 = pieces[0].left, y1 = pieces[0].top;
    out.x0 = pieces[0].left;
    out.y0 = pieces[0].top - pieces[0].rows;
    for (const Piece &p : pieces)
    {
        out.x0 = std::min(out.x0, p.left);
        out.y0 = std::min(out.y0, p.top - p.rows);
        x1 = std::max(x1, p.left + p.width);
        y1 = std::max(y1, p.top);
    }
    out.width = x1 - out.x0;
    out.height = y1 - out.y0;
    out.v.assign(size_t(out.width) * size_t(out.height), 0.0);
    for (const Piece &p : pieces)
        for (int r = 0; r < p.rows; ++r)
            for (int x = 0; x < p.width; ++x)
            {
                const int y = p.top - 1 - r - out.y0;
                double &v = out.v[size_t(y) * size_t(out.width) + size_t(p.left + x - out.x0)];
                v = std::min(1.0, v + p.bytes[size_t(r) * size_t(p.width) + size_t(x)] / 255.0);
            }
    return true;
}

} // namespace

// Text laid over a frame moved half its width to the right: the glyphs left
// of the moved frame's data are drawn over the black backing as well as
// those over the data, each pixel the coverage FreeType gives the same font
// in white over what lies below, at every depth.
TEST_F(RenderNodeEdges, TextIsDrawnWhereTheSourceHasNoData)
{
    const int size = 320;
    Coverage glyphs;
    ASSERT_TRUE(coverage("Hgq Hello", 64, glyphs));
    for (int bits : {8, 16, 32})
    {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const double top = bits == 8 ? 255.0 : bits == 16 ? 65535.0 : 1.0;
        const VRTiff in = randomTiff(size, size, 3, bits, uint32_t(bits + 9));
        ASSERT_TRUE(write("in.tif", in));
        VRTiff out;
        ASSERT_NO_FATAL_FAILURE(renderTo(
            imageIn("in", "in.tif") + "moved = transform( in )\n{\n  offset.x: 0.5;\n}\n"
                "words = text( moved )\n{\n  text: \"Hgq Hello\";\n  font: \"" + theFont +
                "\";\n  char_size: 0.2;\n  offset.x: 0.05;\n  offset.y: 0.25;\n}\n" +
                output("words"),
            out, size, size));
        // What lies below the text: the input moved 160 pixels right.
        auto below = [&](int x, int y, int c) {
            return x >= size / 2 ? in.at(x - size / 2, size - 1 - y, c) : 0.0;
        };
        // The text's place: the move of FreeType's line that best fits the
        // columns left of the moved input (over black), near the node's
        // offset of (16, 80) pixels.
        auto misfit = [&](int dx, int dy) {
            double sum = 0.0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size / 2; ++x)
                    sum += std::fabs(out.at(x, size - 1 - y, 0) - top * glyphs.at(x - dx, y - dy));
            return sum;
        };
        int dx = 16, dy = 80;
        for (int ex = 14; ex <= 18; ++ex)
            for (int ey = 78; ey <= 82; ++ey)
                if (misfit(ex, ey) < misfit(dx, dy))
                {
                    dx = ex;
                    dy = ey;
                }
        int drawnLeft = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const double a = glyphs.at(x - dx, y - dy);
                drawnLeft += x < size / 2 && a > 0.5;
                for (int c = 0; c < 3; ++c)
                {
                    const double want = below(x, y, c) * (1.0 - a) + top * a;
                    const double tolerance = bits == 32 ? 1e-3 : top * 1e-3 + 1;
                    ASSERT_NEAR(out.at(x, size - 1 - y, c), want, tolerance)
                        << x << "," << y << " c " << c;
                }
            }
        EXPECT_GT(drawnLeft, 500);
    }
}

// The messages a user reads, each once, on the stream it belongs to: an
// unknown node type with its line, a plug-in that does not load, an
// expression that does not parse with its node and column, a transform
// that cannot be made with its node, a stabilize that has no point to
// follow with what to pick, a cook warning
// in the render log of a render that succeeds, and a resize's failure.
TEST_F(RenderNodeEdges, MessagesNameWhereAndAppearOnce)
{
    myCaptureErrors = true;
    const VRTiff in = randomTiff(5, 3, 3, 8, 1);
    ASSERT_TRUE(write("in.tif", in));
    ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
    std::ofstream(myDir + "/plugins/junk.so") << "not a shared object\n";
    const std::string plugins =
        "VONK_PLUGIN_PATH=" + myDir + "/plugins:" + std::string(VONK_BINARY_DIR) + "/gbin/plugIns";
    const std::string input = imageIn("in", "in.tif");
    const struct
    {
        const char *what;
        std::string program;
        std::vector<std::string> args, settings;
        std::string project;
        bool onErrors; // standard error, else standard output
        std::string text;
        int status;
    } cases[] = {
        {"unknown node type", theRender, {"p.vonk"}, {},
         input + "n = x( in )\n{\n}\n" + output("in"), true,
         "Error on line 6 (col 10): Unknown node type 'x'\n", 255},
        {"plug-in that does not load", std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk",
         {"--help-file-types"}, {plugins}, "", false,
         "Unable to load so file '" + myDir + "/plugins/junk.so'", 0},
        {"expression that does not parse", theRender, {"p.vonk"}, {},
         input + "p = pixmath( in )\n{\n  expression: \"x + sin(1, 2)\";\n}\n" + output("p"),
         false,
         "Invalid pixmath expression in node 'p'\nIn node 'p', column 10: parse error at line 1 near "
         "\",\"\nx + sin(1, 2)\n         ^\n",
         1},
        {"unknown name in an expression", theRender, {"p.vonk"}, {},
         input + "p = pixmath( in )\n{\n  expression: \"x * nosuch\";\n}\n" + output("p"), false,
         "In node 'p', column 5: parse error at line 1 near \"nosuch\"\nx * nosuch\n    ^\n", 1},
        {"corner pin that crosses its sides", theRender, {"p.vonk"}, {},
         input + "cp = cornerpin( in )\n{\n  top_left.x: 1;\n  top_right.x: 0;\n}\n" +
             output("cp"),
         false, "Rendering failed: Invalid transform in node 'cp'\n", 1},
        {"new stabilize without a translate point", theRender, {"p.vonk"}, {},
         input + "s = stabilize( in )\n{\n}\n" + output("s"), false,
         "Pick a Translate Point (a point of a tracker node, tracked first) or set "
         "Translation to \"No Translation\" in node 's'\n",
         1},
        {"cook warning over three frames", theRender, {"p.vonk"}, {},
         input + std::string(morph("0.5")).replace(morph("0.5").find("m:a"), 3, "m:nosuch") +
             std::string(output("m")).replace(output("m").find("end: 1"), 6, "end: 3"),
         true, "Warning from node 'm': Connection 'c' refers to the missing spline 'nosuch'\n", 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.project.empty())
            std::ofstream(myDir + "/p.vonk")
                << "version 2.2 \"01-May-2002\";\n" << c.project;
        const VRResult r = run(c.program, c.args, c.settings);
        EXPECT_EQ(r.status, c.status) << r.output << r.errors;
        const std::string &stream = c.onErrors ? r.errors : r.output;
        const size_t at = stream.find(c.text);
        EXPECT_NE(at, std::string::npos) << stream;
        EXPECT_EQ(stream.rfind(c.text), at) << "more than once:\n" << stream;
        const std::string &other = c.onErrors ? r.output : r.errors;
        EXPECT_EQ(other.find(c.text), std::string::npos) << other;
    }

    // A resize to no size prints its failure once before the refusal, not
    // once for every question of the render.
    std::ofstream(myDir + "/p.vonk") << "version 2.2 \"01-May-2002\";\n"
                                     << input << "r = resize( in )\n{\n  size.width: 1e-9;\n}\n"
                                     << output("r");
    const VRResult r = run(theRender, {"p.vonk"});
    EXPECT_EQ(r.status, 1);
    const std::string once = "Couldn't get transform\nRendering failed: Invalid transform in 'r'";
    EXPECT_EQ(r.output.rfind(once, 0), 0u) << r.output;
}

// Input that gives no image gets a message, input that does an image;
// nothing crashes: a pin whose corners all meet, a depth composite whose
// depth plane has no pixels, and 10,000 characters of text beyond the
// frame.
TEST_F(RenderNodeEdges, BadInputGivesAMessageOrAnImage)
{
    const VRTiff in = randomTiff(13, 7, 4, 8, 3);
    ASSERT_TRUE(write("in.tif", in));
    std::string corners;
    for (const char *c : {"bottom_left", "bottom_right", "top_left", "top_right"})
        corners += std::string("  ") + c + ".x: 0.5;\n  " + c + ".y: 0.5;\n";
    const struct
    {
        const char *what;
        std::string nodes, last;
        int status;
        const char *message;
    } cases[] = {
        {"pin onto one point", "pin = cornerpin( in )\n{\n" + corners + "}\n", "pin", 1,
         "Invalid transform"},
        {"depth plane of no pixels",
         // A size below one pixel in the text is refused at the load; one
         // that an expression gives is taken in as one pixel.
         "zz = color(  )\n{\n  size.width: constant 0@-10000 expression( \"0\" ) 0@10000 "
         "constant;\n  size.height: constant 0@-10000 expression( \"0\" ) 0@10000 constant;\n"
         "  output: alpha;\n}\n"
         "z = zcomp( in, zz )\n{\n  input_list: in\n  {\n  }\n}\n",
         "z", 0, ""},
        {"long text beyond the frame",
         "t = text( in )\n{\n  text: \"" + std::string(10000, 'W') + "\";\n  font: \"" + theFont +
             "\";\n  offset.x: 1.5;\n}\n",
         "t", 0, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const VRResult r = render(imageIn("in", "in.tif") + c.nodes + output(c.last));
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        VRTiff out;
        if (c.status == 0)
        {
            ASSERT_TRUE(read("out.0001.tif", out));
            EXPECT_EQ(out.width, 13);
            EXPECT_EQ(out.height, 7);
        }
    }
}
