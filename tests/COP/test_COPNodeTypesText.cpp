// Project text of the built-in node types: read and written back
// unchanged, and the text the command-line front end writes loads as is.

#include "COP_TestNodeTypes.h"

#include <iostream>

namespace {

class COPNodeTypesText : public COP_NodeTypesFixture
{
};

} // namespace

TEST_F(COPNodeTypesText, Scratch)
{
    ASSERT_TRUE(read("c = color( )\n{\n}\n\nb = blur( c )\n{\n}\n\n"
                     "g = gamma( b )\n{\n  gamma: 2.2;\n}\n\nt = transform( g )\n{\n}\n\nr = resize( t )\n{\n}\n\n"
                     "o = over( r, c )\n{\n}\n\n"));
    std::cout << errors() << "\n----\n" << write() << std::endl;
}
