// Project text written, read into an empty network and written again gives
// the same text: names (quoted, UTF-8), flags, spare parameters, clones,
// connections, groups, GUI sizes and display words.

#include "COP_TestNetwork.h"

namespace {

class COPRoundTrip : public COP_ReaderFixture
{
};

const char *const theNetwork =
    "\"my plate\" = plate( )\n{\n  size ( locked ): 3;\n  label: \"/data/caf\xc3\xa9.tif\";\n"
    "  spare float gain;\n  gain ( default=0.25 min=0 max=2 ): 1.5;\n}\n\n"
    "\"caf\xc3\xa9\" = plate( \"my plate\", , \"my plate\" )\n{\n  DISABLED;\n"
    "  label: \"tab\\there \\\"q\\\"\";\n}\n\n"
    "twin = plate( )\n{\n  clone \"/caf\xc3\xa9\";\n}\n\n"
    "g = group( \"caf\xc3\xa9\" )\n{\n  inner = plate( )\n  {\n  }\n\n"
    "  mix = dissolve( inner )\n  {\n    dissolve: 0.25;\n  }\n\n}\n\n"
    "%% Node GUI\n"
    "\"my plate\"( 1,2 2,3 thumbnail autokey );\n"
    "\"caf\xc3\xa9\"( 4.5,-1 icon );\n"
    "twin( 0,0 timeline );\n"
    "g( 7,8 thumbnail timeline )\n{\n  inner( 1,1 );\n  mix( 2,2 );\n}\n";

} // namespace

TEST_F(COPRoundTrip, WrittenReadAndWrittenAgain)
{
    ASSERT_TRUE(read(theNetwork));
    EXPECT_EQ(errors(), "");
    const std::string first = write();
    resetProject();
    ASSERT_TRUE(read(first));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(write(), first);

    // What the first write kept of the text (image nodes size their tiles
    // from their slots, so the sizes are the nodes' own).
    for (const char *part :
         {"\"my plate\" = plate(  )\n{\n  size ( locked ): 3;\n",
          "  spare float gain;\n  gain ( default=0.25 min=0 max=2 ): 1.5;\n",
          "\"caf\xc3\xa9\" = plate( \"my plate\", /* no input */, \"my plate\" )\n{\n"
          "  DISABLED;\n  label: \"tab\\there \\\"q\\\"\";\n}\n",
          "  label: \"/data/caf\xc3\xa9.tif\";\n",
          "twin = plate(  )\n{\n  clone \"/caf\xc3\xa9\";\n}\n",
          "  mix = dissolve( inner, /* no input */ )\n  {\n    dissolve: 0.25;\n  }\n",
          "\"my plate\"( 1,2 1,3 thumbnail autokey );\n",
          "\"caf\xc3\xa9\"( 4.5,-1 1,3 icon );\n",
          "g( 7,8 1,3 thumbnail timeline )\n{\n  inner( 1,1 1,2 );\n  mix( 2,2 );\n}\n"})
        EXPECT_NE(first.find(part), std::string::npos) << part << "\n in:\n" << first;
}
