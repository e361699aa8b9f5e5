// Projects whose parameters a cook must refuse, rendered by the built
// program: each ends with the message naming the node and the parameter,
// status 1, and the output of an earlier render left as it was.

#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

// An expression that evaluates to NaN, as a parameter's curve.
const std::string theNaN = "constant 0@-10000 expression( \"acos(2)\" ) 0@10000 constant";

class RenderRefusals : public VRProgramTest
{
protected:
    // A 16 x 9 colour c, the node n given, into out (frame 1, out.0001.tif);
    // native keeps the node's own bit depth.
    void writeProject(const std::string &node, bool native = true)
    {
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "c = color(  )\n{\n  size.width: 16;\n  size.height: 9;\n  color.red: 0.5;\n}\n"
               "n = " << node << "\n"
               "out = imageout( n )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n"
            << (native ? "  conversion.bit_depth: \"native\";\n" : "")
            << "  range.begin: 1;\n  range.end: 1;\n}\n";
    }
    std::string readBack(const std::string &file) const
    {
        std::ifstream in(myDir + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(RenderRefusals, EachCookSaysWhatItRefused)
{
    const struct
    {
        std::string node;
        std::string message;
        bool native;
    } cases[] = {
        {"colorbars(  )\n{\n  bit_depth: 7;\n}\n",
         "Parameter 'bit_depth' of node 'n' has no menu item 7", true},
        // Converted on output, the refusal is the same, not a failed
        // allocation of nothing or a write of a temporary file.
        {"colorbars(  )\n{\n  bit_depth: 7;\n}\n",
         "Parameter 'bit_depth' of node 'n' has no menu item 7", false},
        {"gradient(  )\n{\n  bit_depth: 9;\n}\n",
         "Parameter 'bit_depth' of node 'n' has no menu item 9", true},
        {"color(  )\n{\n  bit_depth: 12;\n  size.width: 16;\n  size.height: 9;\n}\n",
         "Parameter 'bit_depth' of node 'n' has no menu item 12", true},
        {"multicomp( c, c )\n{\n  inputlist: L0 L1\n  {\n    L1 { composite_type: 14; }\n  }\n}\n",
         "Parameter 'inputlist.c_2.composite_type' of node 'n' has no menu item 14", true},
        {"edge( c )\n{\n  method: 2;\n}\n", "Parameter 'method' of node 'n' has no menu item 2",
         true},
        {"rank( c )\n{\n  operation: median;\n  kernel_size: 20000.15;\n}\n",
         "Parameter 'kernel_size' of node 'n' gives a window 320001 pixels wide, more than 46340",
         true},
        {"skew( c )\n{\n  direction: 2;\n}\n",
         "Parameter 'direction' of node 'n' has no menu item 2", true},
        {"transform( c )\n{\n  filtops.filter: 9;\n}\n",
         "Parameter 'filtops.filter' of node 'n' has no menu item 9", true},
        // Values that are no number, whichever node reads them.
        {"monochrome( c )\n{\n  amount: " + theNaN + ";\n}\n",
         "Parameter 'amount' of node 'n' is not a finite number", true},
        {"crop( c )\n{\n  corner.x: " + theNaN + ";\n}\n",
         "Parameter 'corner.x' of node 'n' is not a finite number", true},
        {"vectorblur( c )\n{\n  angle: " + theNaN + ";\n}\n",
         "Parameter 'angle' of node 'n' is not a finite number", true},
        {"edge( c )\n{\n  kernel_size: " + theNaN + ";\n}\n",
         "Parameter 'kernel_size' of node 'n' is not a finite number", true},
        // Sizes and counts no memory holds are refused before anything is
        // allocated.
        {"edge( c )\n{\n  kernel_size: 1e30;\n}\n",
         "Out of memory in node 'n': parameter 'kernel_size' needs 1.6e+19 bytes", true},
        {"timeblur( c )\n{\n  kernel_size: 1000000000;\n}\n",
         "Out of memory in node 'n': parameter 'kernel_size' needs 4.096e+12 bytes", true},
        {"bumpmap( c )\n{\n  samples: 100000000;\n}\n",
         "Out of memory in node 'n': parameter 'samples' needs", true},
        {"crop( c )\n{\n  size.width: 1e30;\n}\n",
         "Parameter 'size.width' of node 'n' is beyond 16777216 pixels of the image", true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.node);
        writeProject(c.node, c.native);
        std::ofstream(myDir + "/out.0001.tif") << "older output";
        VRResult r = run(theRender, {"p.vonk"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("Rendering failed: " + c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("tmp."), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Out of memory trying to allocate 0 bytes"), std::string::npos)
            << r.output;
        EXPECT_EQ(readBack("out.0001.tif"), "older output");
    }
}

// A time blur has no image for a frame its input does not have, like every
// other node: frame 3 of a two-frame clip fails, frames 1 and 2 are written.
TEST_F(RenderRefusals, TimeBlurRefusesFramesOutsideItsInput)
{
    std::ofstream(myDir + "/clip.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  size.width: 16;\n  size.height: 9;\n}\n"
           "out = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"t.$F4.tif\";\n"
           "  range.begin: 1;\n  range.end: 2;\n}\n";
    ASSERT_EQ(run(theRender, {"clip.vonk"}).status, 0);
    std::ofstream(myDir + "/p.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "i = imagein(  )\n{\n  full.file_info.file_id: \"t.$F4.tif\";\n}\n"
           "n = timeblur( i )\n{\n}\n"
           "out = imageout( n )\n{\n  path.format: tiff;\n  path.file_id: \"out.$F4.tif\";\n"
           "  range.begin: 1;\n  range.end: 3;\n}\n";
    VRResult r = run(theRender, {"p.vonk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Rendering failed: Frame 3 is out of range"), std::string::npos)
        << r.output;
    struct stat info;
    EXPECT_EQ(stat((myDir + "/out.0002.tif").c_str(), &info), 0);
    EXPECT_NE(stat((myDir + "/out.0003.tif").c_str(), &info), 0);
}
