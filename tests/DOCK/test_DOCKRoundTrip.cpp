// A layout read into the test-bed dock, written, read into a fresh dock and
// written again gives the same text: strips, areas, a shut corner view, a
// tiled row with a nested column, and names that are not plain words.

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_CornerChild.h"
#include "DOCK_TestSupport.h"
#include "OS_Stream.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ValueHolders.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

typedef DOCK_ChildCreator C;

// A tool area whose tag is no plain word.
C &
oddCreator()
{
    static C c("Odd Tools", "my tools \xc3\xa9", DOCK_ChildId(DOCK_TestBedDock::TYPE, 0, 20),
               C::DOCKABLE, &DOCKmakeTestView);
    return c;
}

class DOCKRoundTrip : public DOCK_ViewFixture
{
protected:
    void SetUp() override
    {
        DOCK_ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        DOCK_TestBedDock::registerCreators();
        DOCK_ChildCreator::registerCommands(&oddCreator());
        UT_ErrorMgr::get()->pushErrorList(&errors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        DOCK_ChildCreator::unregisterCommands(&oddCreator());
        DOCK_TestBedDock::unregisterCreators();
        DOCK_ViewFixture::TearDown();
    }

    // A fresh dock of 800 x 600 that reads the text; its entry as written.
    std::string readAndWrite(const std::string &text, bool &shut)
    {
        DOCK_TestBedDock dock;
        dock.setName("TestBed1");
        dock.setSize(800, 600);
        dock.open();
        EXPECT_TRUE(dock.applyLayoutText(text.c_str()));
        shut = false;
        for (int i = 0; i < dock.getNumChildren(); ++i)
            if (auto *corner = dynamic_cast<DOCK_CornerChild *>(dock.getChild(i)))
                shut = corner->isShut();
        UT_CharString out;
        EXPECT_TRUE(dock.writeLayout(0, out));
        return out.buffer() ? out.buffer() : "";
    }

    UT_ErrorList errors;
};

TEST_F(DOCKRoundTrip, WrittenReadAndWrittenAgainIsTheSame)
{
    const std::string text = "version 2.2 \"01-May-2002\";\n\n"
                             "TestBed1 = testbed( 0, 0, 800, 600 )\n"
                             "{\n"
                             "  testbar1 = testbar( top, 0 );\n"
                             "  testbar2 = testbar( top, 1 );\n"
                             "  testtools1 = testtools( left, 140, 0, open );\n"
                             "  \"my tools \xc3\xa9" "1\" = \"my tools \xc3\xa9\"( right, 140, 0, "
                             "shutter );\n"
                             "  testcorner1 = testcorner( topleft, 120, 90, shutter );\n"
                             "  testview1 = testview\n  {\n  }\n"
                             "  testview2 = testview( right of testview1, 50 )\n  {\n  }\n"
                             "  otherview1 = otherview( bottom of testview2, 50 )\n  {\n  }\n"
                             "}\n";
    bool shut = false;
    const std::string first = readAndWrite(text, shut);
    EXPECT_TRUE(shut);
    const std::string second = readAndWrite(first, shut);
    EXPECT_TRUE(shut);
    EXPECT_EQ(second, first);
    UT_CharString messages;
    errors.getMessages(messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.buffer();

    // What the first dock wrote holds every entry.
    for (const char *line :
         {"testbar1 = testbar( top, ", "testbar2 = testbar( top, ",
          "testtools1 = testtools( left, 140, 0, open );", "\"my tools \xc3\xa9" "1\" = \"my tools \xc3\xa9\"( right, 140, 0, shutter );",
          "testcorner1 = testcorner( topleft, 120, 90, shutter );", "testview1 = testview\n",
          "testview2 = testview( right of testview1, 50 )", "otherview1 = otherview( bottom of testview2, 50 )"})
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
}

// The test-bed dock counting the layouts that lay it out.
class CountingDock : public DOCK_TestBedDock
{
public:
    void layout() override
    {
        if (!isLayoutValid() && !isLayoutHeld() && getRequestedWidth() > 0)
            ++layouts;
        DOCK_TestBedDock::layout();
    }
    int layouts = 0;
};

TEST_F(DOCKRoundTrip, AReadLaysTheDockOutOnce)
{
    CountingDock dock;
    dock.setSize(800, 600);
    dock.open();
    dock.layout();
    dock.layouts = 0;
    EXPECT_TRUE(dock.applyLayoutText("a = testtools( left, 140, 0, open );\n"
                                     "b = testbar( top, 0 );\n"
                                     "c = testbar( top, 1 );\n"
                                     "v = testview\n{\n}\n"
                                     "w = testview( right of v, 50 )\n{\n}\n"));
    EXPECT_EQ(dock.getNumViews(), 5);
    EXPECT_EQ(dock.layouts, 1);
}

// A state that writes one line and takes its value back.
class LineState : public SI_State
{
public:
    bool saveState(int level, OS_Stream &os) override
    {
        std::string line(size_t(2 * level), ' ');
        line += "mode: " + mode + ";\n";
        return os.write(line.data(), int64_t(line.size())) == int64_t(line.size());
    }
    void addValueHolders(UI_ValueHolders &holders) override
    {
        holders.addNames(
            this, [this](const UI_ActionSetValue &action) { return takeMode(action); }, nullptr,
            true);
    }
    bool takeMode(const UI_ActionSetValue &action)
    {
        if (std::string(action.getName()) != "mode" || !action.getValueText(0))
            return false;
        mode = action.getValueText(0);
        return true;
    }
    std::string mode = "fast";
};

// The dock's state lines come first in its entry and are read back into
// the state of the dock that reads them.
TEST_F(DOCKRoundTrip, StateLinesComeFirstAndReadBack)
{
    auto *state = new LineState;
    DOCK_Dock dock(DOCK_TestBedDock::TYPE, "Stated1", nullptr, nullptr, 0, state);
    dock.setSize(400, 300);
    UT_CharString out;
    ASSERT_TRUE(dock.writeLayout(0, out));
    const std::string text = out.buffer();
    EXPECT_EQ(text.rfind("Stated1 = \"\"( 0, 0, 400, 300 )\n{\n  mode: fast;\n", 0), 0u) << text;

    auto *other = new LineState;
    other->mode = "slow";
    DOCK_Dock reader(DOCK_TestBedDock::TYPE, "Stated2", nullptr, nullptr, 0, other);
    EXPECT_TRUE(reader.applyLayoutText(text.c_str()));
    EXPECT_EQ(other->mode, "fast");
}

} // namespace
