// Project text of the built-in node types: read and written back
// unchanged, and the text the command-line front end writes loads as is.

#include "COP_TestNodeTypes.h"

#include "COP_Table.h"
#include "IM_Combine.h"
#include "IM_Pixmath.h"
#include "IM_Scale.h"
#include "IM_SepConvolve.h"
#include "IM_UnsharpMask.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"

#include <string>
#include <vector>

namespace {

// Every registered type at its defaults, as the writer writes it.
const char *const theDefaults =
    "c = color(  )\n{\n  sequence_range ( !user_set ): 0;\n}\n\n"
    "c2 = color(  )\n{\n  sequence_range ( !user_set ): 0;\n}\n\n"
    "n0 = blur( c )\n{\n}\n\n"
    "n1 = brightness( n0 )\n{\n}\n\n"
    "n2 = fstops( n1 )\n{\n}\n\n"
    "n3 = printerlights( n2 )\n{\n}\n\n"
    "n4 = gamma( n3 )\n{\n}\n\n"
    "n5 = invert( n4 )\n{\n}\n\n"
    "n6 = posterize( n5 )\n{\n}\n\n"
    "n7 = transform( n6 )\n{\n}\n\n"
    "n8 = resize( n7 )\n{\n}\n\n"
    "n9 = premultiply( n8 )\n{\n}\n\n"
    "n10 = over( n9, c2 )\n{\n}\n\n"
    "n11 = under( n9, c2 )\n{\n}\n\n"
    "n12 = inside( n9, c2 )\n{\n}\n\n"
    "n13 = outside( n9, c2 )\n{\n}\n\n"
    "n14 = multiply( n9, c2 )\n{\n}\n\n"
    "n15 = subtract( n9, c2 )\n{\n}\n\n"
    "n16 = unpremultiply( n9 )\n{\n}\n\n"
    "n17 = skew( n16 )\n{\n}\n\n"
    "n18 = channelswap( n17, c2 )\n{\n  channel_list: swap_channel_red swap_channel_green "
    "swap_channel_blue swap_channel_alpha\n  {\n  }\n}\n\n"
    "n19 = colorcurves( n18 )\n{\n}\n\n"
    "n20 = colorcorrect( n19 )\n{\n  adjustments: bright_contrast_gamma hueadjust curves "
    "monochrome swap contrast_stretch invert fstops printer_lights\n  {\n"
    "    adjustments[4].channel_list: swap_channel_red swap_channel_green swap_channel_blue "
    "swap_channel_alpha\n    {\n    }\n  }\n}\n\n"
    "n21 = minmax( n20, c2 )\n{\n}\n\n"
    "n22 = pixmath( n21 )\n{\n}\n\n"
    "n23 = unsharpmask( n22 )\n{\n}\n\n"
    "n24 = rank( n23 )\n{\n}\n\n"
    "n25 = sharpen( n24 )\n{\n}\n\n"
    "n26 = vectorblur( n25 )\n{\n}\n\n"
    "n27 = vectorwarp( n26, c2 )\n{\n}\n\n"
    "n28 = text( n27 )\n{\n}\n\n"
    "n29 = grain( n28 )\n{\n}\n\n"
    "%% Node GUI\n"
    "c( 0,1 1,3 thumbnail timeline );\n"
    "c2( 0,5 1,3 thumbnail timeline );\n"
    "n0( 1.5,9 );\n"
    "n1( 1.5,11 );\n"
    "n10( 1.5,29 );\n"
    "n11( 1.5,31 );\n"
    "n12( 1.5,33 );\n"
    "n13( 1.5,35 );\n"
    "n14( 1.5,37 );\n"
    "n15( 1.5,39 );\n"
    "n16( 1.5,41 );\n"
    "n17( 1.5,43 );\n"
    "n18( 1.5,45 );\n"
    "n19( 1.5,47 );\n"
    "n2( 1.5,13 );\n"
    "n20( 1.5,49 );\n"
    "n21( 1.5,51 );\n"
    "n22( 1.5,53 );\n"
    "n23( 1.5,55 );\n"
    "n24( 1.5,57 );\n"
    "n25( 1.5,59 );\n"
    "n26( 1.5,61 );\n"
    "n27( 1.5,63 );\n"
    "n28( 1.5,65 );\n"
    "n29( 1.5,67 1,2 );\n"
    "n3( 1.5,15 );\n"
    "n4( 1.5,17 );\n"
    "n5( 1.5,19 );\n"
    "n6( 1.5,21 );\n"
    "n7( 1.5,23 );\n"
    "n8( 1.5,25 );\n"
    "n9( 1.5,27 );\n";

// What the front end writes for "--over <file> --gamma 2.2 --blur <size>
// --resize <w> <h> --scale 2f 2f", with the blur and resize sizes as
// given.
std::string
frontEndText(const std::string &blurSize, const std::string &width, const std::string &height)
{
    return "node1 = imagein()\n{\n  full.file_info.file_id: \"plate.#.tif\";\n}\n\n"
           "node2 = over(  , node1 )\n{\n}\n\n"
           "node3 = gamma( node2 )\n{\n  gamma: 2.2;\n}\n\n"
           "node4 = blur( node3 )\n{\n  kernel_size: " + blurSize + ";\n}\n\n"
           "node5 = resize( node4 )\n{\n  size.width: " + width + ";\n  size.height: " + height +
           ";\n}\n\n"
           "node6 = transform( node5 )\n{\n  scale.width: 2;\n  scale.height: 2;\n}\n\n"
           "%% Node GUI\n\nselection node6;\n";
}

std::string
pixels(const char *count, const char *divisor)
{
    return std::string("constant 0@-10000 expression( \"") + count + "/" + divisor +
           "\" ) 0@10000 constant";
}

// The image input node's file parameter, on a test source.
OP_Operator *
defineImageIn()
{
    auto *info = new PRM_DeclList;
    info->append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("file_id", "File"), PRM_DeclDefault(""),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *full = new PRM_DeclList;
    full->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("file_info", "File"), info,
                          PRM_UI_BY_TYPE));
    PRM_DeclList list;
    list.append(
        PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("full", "Full"), full, PRM_UI_BY_TYPE));
    return new OP_Operator("imagein", "Image In", &list, nullptr, "", 0, 0, 1, 1, 0);
}

class COPNodeTypesText : public COP_NodeTypesFixture
{
protected:
    void SetUp() override
    {
        COP_NodeTypesFixture::SetUp();
        COPreplaceType(new OP_Creator(&COPmakeTestNode<COP_TestSource>, &defineImageIn, nullptr));
    }
};

} // namespace

TEST_F(COPNodeTypesText, DefaultsWrittenBackUnchanged)
{
    ASSERT_TRUE(read(theDefaults));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(write(), theDefaults);
}

TEST_F(COPNodeTypesText, FrontEndTextLoads)
{
    struct Case
    {
        std::string blur, width, height;
        float kernel;       // pixels on a 1000 x 100 input
        int fullW, fullH;   // of the resize
    } cases[] = {
        {"0.01", "0.5", "0.5", 10.0f, 500, 50},
        {pixels("40", "$W"), pixels("100", "$W"), pixels("25", "$H"), 40.0f, 100, 25},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.blur);
        resetProject();
        ASSERT_TRUE(read(frontEndText(c.blur, c.width, c.height)));
        EXPECT_EQ(errors(), "");
        setSource("node1", 1000, 100, 0, 4);

        float gamma = 0.0f;
        EXPECT_TRUE(get<COP_Node>("node3")->evalFloat("gamma_list.red", gamma, UT_Frame(1.0f)));
        EXPECT_FLOAT_EQ(gamma, 2.2f);
        EXEC_ProcessList list;
        auto *blur = opOf<IM_SepConvolve>("node4", list);
        ASSERT_NE(blur, nullptr) << errors();
        EXPECT_NEAR(blur->getKernelSizeX(), c.kernel, 1e-3);
        int width = 0, height = 0;
        EXPECT_TRUE(get<COP_Node>("node5")->getFullSize(width, height, IM_Context(UT_Frame(1.0f))));
        EXPECT_EQ(width, c.fullW);
        EXPECT_EQ(height, c.fullH);
        float scale = 0.0f;
        EXPECT_TRUE(get<COP_Node>("node6")->evalFloat("scale.width", scale, UT_Frame(1.0f)));
        EXPECT_FLOAT_EQ(scale, 2.0f);
        EXEC_ProcessList all;
        EXPECT_NE(cook("node6", all), nullptr) << errors();
    }
}

// What the front end writes for "--channelswap <channels> [<luminance>]"
// loads into a channel swap that combines those sources.
TEST_F(COPNodeTypesText, FrontEndChannelSwapLoads)
{
    ASSERT_TRUE(read("node1 = imagein()\n{\n  full.file_info.file_id: \"plate.#.tif\";\n}\n\n"
                     "node2 = channelswap( node1 )\n{\n  channels_out: 5;\n"
                     "  channel_list: swap_channel_red swap_channel_green swap_channel_blue "
                     "swap_channel_alpha swap_channel_red\n  {\n"
                     "    channel_list[0]: \"input1.blue\";\n"
                     "    channel_list[1]: \"black\";\n"
                     "    channel_list[2]: \"input1.red\";\n"
                     "    channel_list[3]: \"white\";\n"
                     "    channel_list[4]: \"input1.luminance\";\n  }\n"
                     "  luminance_type: ntsc;\n}\n\n"
                     "%% Node GUI\n\nselection node2;\n"));
    EXPECT_EQ(errors(), "");
    setSource("node1", 16, 8, 0, 4);
    EXEC_ProcessList list;
    auto *combine = opOf<IM_Combine>("node2", list);
    ASSERT_NE(combine, nullptr) << errors();
    EXPECT_EQ(combine->getChannels(),
              (std::vector<int>{0x50002, 0x10000, 0x50000, 0x20000, 0x30000}));
    EXPECT_EQ(combine->getLuminanceType(), 1);
}

// What the front end writes for "--pixmath <expression>" loads into a
// pixmath that compiles the expression.
TEST_F(COPNodeTypesText, FrontEndPixmathLoads)
{
    ASSERT_TRUE(read("node1 = imagein()\n{\n  full.file_info.file_id: \"plate.#.tif\";\n}\n\n"
                     "node2 = pixmath( node1 )\n{\n  expression: \"[1] * 0.5\";\n}\n\n"
                     "%% Node GUI\n\nselection node2;\n"));
    EXPECT_EQ(errors(), "");
    setSource("node1", 16, 8, 0, 4);
    EXEC_ProcessList list;
    EXPECT_NE(opOf<IM_Pixmath>("node2", list), nullptr) << errors();
}

// What the front end writes for "--unsharpmask <amount> <size>p" loads
// into an unsharp mask of that amount and pixel size.
TEST_F(COPNodeTypesText, FrontEndUnsharpMaskLoads)
{
    ASSERT_TRUE(read("node1 = imagein()\n{\n  full.file_info.file_id: \"plate.#.tif\";\n}\n\n"
                     "node2 = unsharpmask( node1 )\n{\n  mask_amount: 0.5;\n  kernel_size: " +
                     pixels("8", "$W") + ";\n}\n\n%% Node GUI\n\nselection node2;\n"));
    EXPECT_EQ(errors(), "");
    setSource("node1", 1000, 100, 0, 4);
    EXEC_ProcessList list;
    auto *op = opOf<IM_UnsharpMask>("node2", list);
    ASSERT_NE(op, nullptr) << errors();
    EXPECT_FLOAT_EQ(op->getAmount(), 0.5f);
    EXPECT_NEAR(op->getKernelSizeX(), 8.0f, 1e-3);
}
