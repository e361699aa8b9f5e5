// Statements of a window layout that a read could not take go back into
// the block of the entry they stood in, at its indent, after what the
// block holds; a statement whose block is gone is named as lost.

#include "FRD_KeptEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const std::string theLayout = "main1 = mainwindow( 0, 0, 10, 10 )\n"
                              "{\n"
                              "  menu1 = mainmenu( top, 0 );\n"
                              "  viewer1 = imageviewer\n"
                              "  {\n"
                              "    main1 = main( top, 0 );\n"
                              "  }\n"
                              "  panel1 = nodepanel( bottom of viewer1, 40 )\n"
                              "  {\n"
                              "  }\n"
                              "}\n";

TEST(FRDKeptEntries, StatementsGoBackIntoTheirBlock)
{
    const struct
    {
        const char *what;
        std::vector<std::string> path;
        std::string text;
        std::string after; // the text just before the kept line, or "" when lost
    } cases[] = {
        {"in the window", {"main1"}, "w9 = frob( top, 0 );", "  }\n"},
        {"in a view of the window", {"main1", "viewer1"}, "x = ( top );",
         "    main1 = main( top, 0 );\n"},
        {"in an empty block", {"main1", "panel1"}, "a = b( c );\n      d;",
         "  panel1 = nodepanel( bottom of viewer1, 40 )\n  {\n"},
        {"at the top level", {}, "w = frob;", "}\n"},
        // A name of an inner entry does not stand for a window.
        {"a window that is gone", {"viewer1"}, "w = frob;", ""},
        {"a view that is gone", {"main1", "curves1"}, "w = frob;", ""},
    };
    for (const auto &c : cases)
    {
        FRD_KeptEntries kept;
        kept.add({c.path, "w", c.text});
        std::string layout = theLayout;
        std::vector<std::string> missing;
        kept.insertInto(layout, &missing);
        std::vector<std::string> lost;
        kept.describeLosses(theLayout, lost);
        if (c.after.empty())
        {
            EXPECT_EQ(layout, theLayout) << c.what;
            EXPECT_EQ(missing, std::vector<std::string>{"window entry 'w'"}) << c.what;
            EXPECT_EQ(lost, std::vector<std::string>{
                                "the window entry 'w', whose window is no longer there"})
                << c.what;
            continue;
        }
        const std::string line = std::string(2 * c.path.size(), ' ') + c.text + "\n";
        EXPECT_NE(layout.find(c.after + line), std::string::npos) << c.what << ":\n" << layout;
        EXPECT_EQ(layout.size(), theLayout.size() + line.size()) << c.what;
        EXPECT_TRUE(missing.empty()) << c.what;
        EXPECT_TRUE(lost.empty()) << c.what;
    }
}

TEST(FRDKeptEntries, AgreedLossesAreForgotten)
{
    FRD_KeptEntries kept;
    kept.add({{"main1"}, "a", "a = frob;"});
    kept.add({{"gone1"}, "b", "b = frob;"});
    kept.addLost(7);
    std::vector<std::string> lost;
    kept.describeLosses(theLayout, lost);
    EXPECT_EQ(lost, (std::vector<std::string>{
                        "the window entry 'b', whose window is no longer there",
                        "the window text from line 7, which could not be read"}));
    kept.forgetLosses(theLayout);
    lost.clear();
    kept.describeLosses(theLayout, lost);
    EXPECT_TRUE(lost.empty());
    ASSERT_EQ(kept.getEntries().size(), 1u);
    EXPECT_EQ(kept.getEntries()[0].name, "a");
}

} // namespace
