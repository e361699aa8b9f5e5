// Display-converter panels: the widgets made of a plug-in's declarations,
// reverting, the saved lines and their loading, and the folding of change
// notices into one event.

#include "DC_Converter.h"
#include "DC_EvalContext.h"
#include "DC_ParmButton.h"
#include "DC_ParmIconButton.h"
#include "DC_ParmFilePath.h"
#include "DC_ParmMenu.h"
#include "DC_ParmMenuChoices.h"
#include "DC_ParmSlider.h"
#include "PI_LUT.h"
#include "SI_Looks.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

#include "DC_TestSupport.h"

#include <memory>
#include <string>

namespace {

// Adds two things to the shared fixture: the "dctest" plug-in, registered for each test, and one
// event counter that listens to every panel obtained from make.
class DCConverter : public DC_Fixture
{
protected:
    void SetUp() override
    {
        DC_Fixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before the manager is used.
        if (HasFatalFailure())
            return;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(addLUT(DCtestLUT()));
        testing::internal::GetCapturedStdout();
        // Made once the message system is up, so that it has an address.
        counter = std::make_unique<DC_EventCounter>();
    }
    void TearDown() override
    {
        // The counter has an address in the message system, so it must go before the base class
        // stops that system.
        counter.reset();
        DC_Fixture::TearDown();
    }
    // Role 0 gives a panel whose lines start with "conversion_", role 1 one with
    // "reference_conversion_". Building a "dctest" panel always prints the refused parameters, so
    // the output is captured and handed over only when asked for.
    std::unique_ptr<DC_Converter> make(int role, std::string *printed = nullptr)
    {
        testing::internal::CaptureStdout();
        auto panel = std::make_unique<DC_Converter>("dctest", role);
        std::string out = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = out;
        panel->addListener(counter->getAddress());
        return panel;
    }
    UI_Value *value(DC_Converter &panel, const char *key)
    {
        // A key the panel does not have gives null rather than failing the test, so callers must
        // pass one that exists.
        auto it = panel.parms().find(key);
        return it == panel.parms().end() ? nullptr : it->second.value;
    }
    // A user's edit: the value set and announced as a widget does.
    void edit(UI_Value *v, float number)
    {
        // The setter follows the value's own type, so an edit does not turn an integer parameter
        // into a float.
        if (v->getType() == UT_Value::INT)
            v->setInt(int(number));
        else
            v->setFloat(number);
        // Setting a value alone tells nobody. This call sends the notice that the panel turns into
        // its event.
        v->changed(nullptr, UI_VALUE_CHANGED);
    }

    std::unique_ptr<DC_EventCounter> counter;
};

} // namespace

TEST_F(DCConverter, UnsupportedKindsAreRefusedAndTheRestIsBuilt)
{
    std::string printed;
    auto panel = make(0, &printed);
    // Each as the text stands, without a line end of its own.
    EXPECT_EQ(printed, "Sorry type for parameter 'flip' is not available for LUT plugins"
                       "Sorry type for parameter 'note' is not available for LUT plugins"
                       "Sorry type for parameter 'blob' is not available for LUT plugins"
                       "Sorry type for parameter 'sequence_range' is not available for LUT "
                       "plugins");
    std::string keys;
    for (const auto &entry : panel->parms())
        keys += entry.first + " ";
    // The file parameter became two entries, while the four refused kinds left none behind.
    EXPECT_EQ(keys, "count gamma mode table.file_id table.file_mgr ");
    auto *count = dynamic_cast<DC_ParmSlider *>(panel->findParmFeel("count"));
    auto *gamma = dynamic_cast<DC_ParmSlider *>(panel->findParmFeel("gamma"));
    ASSERT_TRUE(count && gamma);
    EXPECT_TRUE(count->isInteger());
    EXPECT_FALSE(gamma->isInteger());
    EXPECT_EQ(count->getTextField()->getInputType(), 3);
    EXPECT_EQ(gamma->getTextField()->getInputType(), 2);
    EXPECT_NE(dynamic_cast<DC_ParmMenu *>(panel->findParmFeel("mode")), nullptr);
    EXPECT_NE(dynamic_cast<DC_ParmFilePath *>(panel->findParmFeel("table.file_id")), nullptr);
    // The file manager's key has a value in the panel but no widget. Later tests rely on this when
    // they count pending changes.
    EXPECT_EQ(panel->findParmFeel("table.file_mgr"), nullptr);
    // An unknown plug-in is reported and gives an empty panel.
    testing::internal::CaptureStdout();
    DC_Converter unknown("nosuchlut", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LUT Plugin 'nosuchlut' doesn't exist or is invalid\n");
    EXPECT_EQ(unknown.getNumParms(), 0);
}

TEST_F(DCConverter, RevertingMovesOnlyValuesThatDiffer)
{
    auto panel = make(0);
    // The default is 0.5. A difference of 0.000001 is taken as equal, so the value stays and no
    // event follows; a difference of 0.0001 is enough to revert it. Each row sets gamma afresh, so
    // the rows do not depend on one another.
    struct
    {
        float gamma;
        int pending;
        float after;
    } cases[] = {{0.500001f, 0, 0.500001f}, {0.5001f, 1, 0.5f}, {3.0f, 1, 0.5f}};
    for (const auto &c : cases)
    {
        value(*panel, "gamma")->setFloat(c.gamma);
        counter->mySenders.clear();
        panel->revertToDefaults();
        EXPECT_EQ(panel->getPendingChanges(), c.pending) << c.gamma;
        // This comparison allows only about four float steps. Near 0.5 a step is roughly
        // 0.00000006, so 0.500001 lies some 17 steps away and a value wrongly moved to 0.5 would
        // be noticed.
        EXPECT_FLOAT_EQ(value(*panel, "gamma")->getFloat(), c.after) << c.gamma;
        pump();
        EXPECT_EQ(counter->count(), c.pending) << c.gamma;
        EXPECT_EQ(panel->getPendingChanges(), 0);
    }
}

TEST_F(DCConverter, AFileParameterHasTwoKeysThatRevertToTheBuiltInManager)
{
    auto panel = make(0);
    value(*panel, "table.file_id")->setString("/luts/film.lut");
    value(*panel, "table.file_mgr")->setString("other");
    panel->revertToDefaults();
    // Both keys are reverted but only the path is counted, because only it has a widget that will
    // send a change notice.
    EXPECT_EQ(panel->getPendingChanges(), 1);
    // The context is made before the queue has run, which shows that reverting changes the values
    // at once and only the notices are still to come.
    DC_EvalContext context(panel.get());
    const DC_EvalContext::Snapshot &snap = context.getSnapshot();
    ASSERT_EQ(snap.count("table.file_id"), 1u);
    EXPECT_STREQ(snap.at("table.file_id").getString(), "");
    EXPECT_STREQ(snap.at("table.file_mgr").getString(), "filemanager");
    pump();
    EXPECT_EQ(counter->count(), 1);
    // A loaded file manager has no widget: it is not waited for, and the
    // next edit comes through at once.
    EXPECT_TRUE(apply(*panel, "ui_action set_value conversion_dctest_table.file_mgr {other}"));
    // Counting a change that no widget will announce would leave the panel waiting, and the event
    // for the edit below would be held back.
    EXPECT_EQ(panel->getPendingChanges(), 0);
    EXPECT_STREQ(value(*panel, "table.file_mgr")->getString(), "other");
    counter->mySenders.clear();
    edit(value(*panel, "count"), 4);
    pump();
    EXPECT_EQ(counter->count(), 1);
}

TEST_F(DCConverter, SavedLinesHoldRememberedValuesThatDifferFromTheirDefaults)
{
    auto reference = make(1);
    // This changes only the current value. Saving looks at the remembered ones, so nothing is
    // written until rememberValues has run.
    EXPECT_TRUE(reference->setParmValue("count", UT_Value(3)));
    EXPECT_EQ(saved(*reference), "") << "nothing remembered yet";
    reference->rememberValues();
    EXPECT_TRUE(reference->hasChanges());
    // An indentation of 1 comes out as two spaces, and role 1 shows as the "reference_" prefix.
    EXPECT_EQ(saved(*reference, 1), "  reference_conversion_dctest_count: 3;\n");

    auto front = make(0);
    front->rememberValues();
    EXPECT_FALSE(front->hasChanges()) << "the menu starts at its declared item";
    EXPECT_EQ(saved(*front), "");
    // Item 0 is written by its token, "lin", not by its number. The path has a space in it and is
    // written in quotes. The file manager still has its default and so gets no line.
    front->setParmValue("mode", UT_Value(0));
    front->setParmValue("table.file_id", UT_Value("/luts/a b.lut"));
    front->rememberValues();
    EXPECT_EQ(saved(*front), "conversion_dctest_mode: lin;\n"
                             "conversion_dctest_table.file_id: \"/luts/a b.lut\";\n");
    // Remembered values are written, not the current ones.
    front->setParmValue("gamma", UT_Value(2.0f));
    EXPECT_EQ(saved(*front), "conversion_dctest_mode: lin;\n"
                             "conversion_dctest_table.file_id: \"/luts/a b.lut\";\n");
}

TEST_F(DCConverter, LoadedLinesReachOnlyThePanelOfTheirPrefix)
{
    auto front = make(0);
    auto reference = make(1);
    // The rows build on one another, so their order matters: "count" goes 4, 0, 1 and the last two
    // rows expect that 1 to be untouched. An unknown menu word is accepted but leaves item 3 in
    // place. A toggle works on the integer and is refused by the float, and a line for an unknown
    // key or another plug-in is refused.
    struct
    {
        const char *text;
        bool frontTakes;
        const char *key;
        float value;
    } cases[] = {
        {"ui_action set_value conversion_dctest_count {4}", true, "count", 4},
        {"ui_action set_value conversion_dctest_gamma {1.25}", true, "gamma", 1.25f},
        {"ui_action set_value conversion_dctest_mode {raw}", true, "mode", 3},
        {"ui_action set_value conversion_dctest_mode {nosuchmode}", true, "mode", 3},
        {"ui_action toggle_value conversion_dctest_count off", true, "count", 0},
        {"ui_action toggle_value conversion_dctest_count on", true, "count", 1},
        {"ui_action toggle_value conversion_dctest_gamma on", false, "gamma", 1.25f},
        {"ui_action set_value conversion_dctest_nosuch {1}", false, "count", 1},
        {"ui_action set_value conversion_other_count {7}", false, "count", 1},
    };
    for (const auto &c : cases)
    {
        counter->mySenders.clear();
        testing::internal::CaptureStdout();
        EXPECT_EQ(apply(*front, c.text), c.frontTakes) << c.text;
        // None of the lines has the "reference_" prefix, so the second panel must turn down even
        // those that the first one takes.
        EXPECT_FALSE(apply(*reference, c.text)) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
        // Integers and menus are read as integers and converted, so that one float column can
        // serve all rows.
        EXPECT_FLOAT_EQ(value(*front, c.key)->getType() == UT_Value::INT
                            ? float(value(*front, c.key)->getInt())
                            : value(*front, c.key)->getFloat(),
                        c.value)
            << c.text;
        pump();
        // One at most, not exactly one: a refused line or a value that stays the same need not
        // give an event.
        EXPECT_LE(counter->count(), 1) << c.text;
        EXPECT_EQ(front->getPendingChanges(), 0) << c.text;
    }
    EXPECT_TRUE(apply(*reference, "ui_action set_value reference_conversion_dctest_count {9}"));
    EXPECT_EQ(value(*reference, "count")->getInt(), 9);
    // A saved menu choice comes back through its token.
    front->rememberValues();
    // A fresh panel starts at "video", so a saved "raw" can only come from the loaded line. The
    // token is turned into item 3 on loading and back into the word on saving.
    auto again = make(0);
    EXPECT_TRUE(apply(*again, "ui_action set_value conversion_dctest_mode {raw}"));
    again->rememberValues();
    EXPECT_EQ(saved(*again), "conversion_dctest_mode: raw;\n");
}

TEST_F(DCConverter, ABatchOfProgramChangesGivesOneEventAfterTheLast)
{
    auto panel = make(0);
    EXPECT_TRUE(panel->setParmValue("count", UT_Value(5)));
    EXPECT_TRUE(panel->setParmValue("gamma", UT_Value(2.0f)));
    EXPECT_TRUE(panel->setParmValue("mode", UT_Value(1)));
    EXPECT_TRUE(panel->setParmValue("mode", UT_Value(1))) << "unchanged: not counted";
    EXPECT_FALSE(panel->setParmValue("nosuch", UT_Value(1)));
    // Three values really changed. The repeated "mode" succeeds without being counted, and the
    // unknown name fails.
    EXPECT_EQ(panel->getPendingChanges(), 3);
    pump();
    // Three notices were outstanding, yet the counter hears once, and the sender is the panel
    // rather than one of its widgets.
    ASSERT_EQ(counter->count(), 1);
    EXPECT_EQ(counter->mySenders[0], panel->getAddress());
    // A plug-in setting three values while it sets up for an image, through
    // a context on the panel: one event, after the third change's.
    {
        DC_EvalContext context(panel.get());
        PI_LUT lut("dctest");
        CPI_ImageDesc desc{};
        // Must be set before process runs, since a negative number makes the plug-in set nothing.
        // The panel now holds 5, 2 and 1, and the plug-in sets 9, 3 and 0, so all three values
        // change and three notices are pending.
        DCtestSetCount = 9;
        lut.open(desc);
        EXPECT_TRUE(lut.process(&context, desc));
        lut.close();
        EXPECT_EQ(DCtestProcessRuns, 1);
        EXPECT_EQ(panel->getPendingChanges(), 3);
        pump();
        // The counter is not cleared in this test, so its totals add up: one event for the batch
        // above and one for the plug-in's.
        EXPECT_EQ(counter->count(), 2);
        EXPECT_EQ(value(*panel, "count")->getInt(), 9);
        EXPECT_EQ(value(*panel, "mode")->getInt(), 0);
    }
    // A float from a plug-in keeps an integer parameter an integer.
    EXPECT_TRUE(panel->setParmValue("count", UT_Value(7.0f)));
    EXPECT_EQ(value(*panel, "count")->getType(), UT_Value::INT);
    EXPECT_EQ(value(*panel, "count")->getInt(), 7);
    pump();
    EXPECT_EQ(counter->count(), 3);
    // A user's edit: one event at once.
    edit(value(*panel, "gamma"), 3.5f);
    pump();
    EXPECT_EQ(counter->count(), 4);
    // Restoring counts every value with a widget and folds them.
    panel->rememberValues();
    // The values restored are the ones just remembered, so nothing differs, yet four are counted:
    // "count", "gamma", "mode" and the file path. The file manager has no widget and is left out.
    panel->restoreValues();
    EXPECT_EQ(panel->getPendingChanges(), 4);
    pump();
    EXPECT_EQ(counter->count(), 5);
}

TEST_F(DCConverter, AMenuStartsAtItsDeclaredItem)
{
    auto panel = make(0);
    auto *choices = dynamic_cast<DC_ParmMenuChoices *>(value(*panel, "mode"));
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->getInt(), 2);
    EXPECT_EQ(choices->getNumItems(), 4);
    EXPECT_STREQ(choices->getItemToken(2), "video");
    EXPECT_STREQ(choices->getChosenLabel(), "video");
    // The four items have positions 0 to 3, so 4 is just past the end and gives null.
    EXPECT_EQ(choices->getItemToken(4), nullptr);
    // Set directly, without a notice, so the one pending change below comes from the revert alone.
    choices->setInt(0);
    panel->revertToDefaults();
    EXPECT_EQ(choices->getInt(), 2);
    EXPECT_EQ(panel->getPendingChanges(), 1);
}

namespace {

// Notes the last call and how many there were. It is a global because the buttons take a plain
// function, which cannot carry a test's own variables.
struct Fired
{
    MSG_Address address;
    std::string name;
    float frame = 0;
    int count = 0;
} theFired;

void
recordFire(const MSG_Address &address, const char *name, const UT_Frame &frame)
{
    theFired.address = address;
    // A null name is stored as an empty text, because a std::string cannot be assigned from null.
    theFired.name = name ? name : "";
    theFired.frame = float(frame);
    ++theFired.count;
}

} // namespace

TEST_F(DCConverter, PressButtonsCallTheirCallbackWithAddressNameAndFrame)
{
    DC_ParmButton button("reset", "Reset", SI_Looks::BUTTON, recordFire, counter->getAddress());
    DC_ParmIconButton icon("flip", "File Browser/Launch", SI_Looks::BUTTON, recordFire,
                           counter->getAddress());
    DC_ParmButton silent("none", "None", SI_Looks::BUTTON, nullptr, counter->getAddress());
    // Clears what an earlier run of the test in the same process may have left.
    theFired = Fired();
    UI_Value one(1);
    // Plays the part of a press: the button reacts to being given a value together with a change
    // notice.
    button.setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    EXPECT_EQ(theFired.count, 1);
    EXPECT_EQ(theFired.address, counter->getAddress());
    EXPECT_EQ(theFired.name, "reset");
    // No frame was set on this button, so it reports frame 1. The icon button below is given 12
    // first and reports that.
    EXPECT_FLOAT_EQ(theFired.frame, 1.0f);
    icon.setFrame(UT_Frame(12));
    icon.setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    EXPECT_EQ(theFired.count, 2);
    EXPECT_EQ(theFired.name, "flip");
    EXPECT_FLOAT_EQ(theFired.frame, 12.0f);
    silent.setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    // A button made without a callback accepts the press and calls nothing, so the count stays at
    // 2.
    EXPECT_EQ(theFired.count, 2);
}
