// Saved view states: the line writers with their omission rule and
// indentation, the readers that apply toggle and set actions, the notices
// to listeners, the stop at a stream error, and lines written and read
// back through the project file's window section.

#include "FRD_TestReaders.h"

#include "IM_Region.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Stream.h"
#include "SI_DynMenuList.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Brings up the error manager, message names and message queue for a test and takes them down
// after it, so that one test's states and listeners meet no leftovers of another. Destroying a
// state still sends a notice, so states have to die inside the test body, before TearDown stops
// the queue.
class SIState : public ::testing::Test
{
protected:
    // The first start that fails ends SetUp and the test body is skipped, but googletest still
    // calls TearDown, so the stops can run for parts that were not started.
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
    }
    void TearDown() override
    {
        // Stops in the reverse of the starting order, so the queue goes while names and errors are
        // still there.
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }
};

// Zoom choices with a separator; the labels can change while the menu
// lives.
class ZoomMenu : public SI_DynMenuList
{
public:
    // The null entry is the separator. It takes up an index like a real item, so "50%" is choice 2
    // and "100%" is choice 3.
    std::vector<const char *> labels{"Fit", nullptr, "50%", "100%"};
    int getNumItems() override { return int(labels.size()); }
    // Indexes the vector without a check, so a caller has to stay below getNumItems(). The null of
    // the separator is handed on as it is.
    const char *getItemLabel(int index) override { return labels[size_t(index)]; }
};

// A state with one setting of every kind, written and read in one order.
class TestState : public SI_State
{
public:
    // The initial values from here down equal the defaults saveState passes to the writers, so an
    // untouched state saves no lines at all. Changing one of them means changing the matching
    // default too.
    bool flag = false;
    int count = 0;
    int pairA = 0, pairB = 0;
    float zoom = 1.0f;
    float offX = 0.0f, offY = 0.0f;
    float box[4] = {0, 0, 1, 1};
    UT_CharString title = "untitled";
    IM_Region area{0, 0, 0, 0};
    // Start and length, not start and end: frame 1 with length 10 covers frames 1 to 10.
    UT_FrameRange frames{UT_Frame(1.0f), 10.0f};
    std::vector<UT_Value> list;
    ZoomMenu zoomMenu;
    // Counts the changes seen by finish(), independently of whether a listener is attached.
    int notices = 0;

    // A writer that leaves its line out also returns true, so the chain goes on past settings at
    // their default and ends at the first one that fails to write. The order here is the order of
    // the lines in the text, while reading goes by name and needs no order.
    bool saveState(int level, OS_Stream &os) override
    {
        return saveBool(level, os, "flag", flag, false) &&
               saveInt(level, os, "count", count, 0) &&
               saveInt2(level, os, "pair", pairA, pairB, 0, 0) &&
               saveFloat(level, os, "zoom", zoom, 1.0f) &&
               saveFloat2(level, os, "offset", offX, offY, 0.0f, 0.0f) &&
               saveFloat4(level, os, "box", box[0], box[1], box[2], box[3], 0, 0, 1, 1) &&
               saveString(level, os, "title", title.buffer(), "untitled") &&
               saveRect(level, os, "area", area, IM_Region(0, 0, 0, 0)) &&
               saveFrameRange(level, os, "frames", frames,
                              UT_FrameRange(UT_Frame(1.0f), 10.0f)) &&
               saveValues(level, os, "list", list, {}) &&
               saveMenu(level, os, "zoom_menu", zoomMenu, 0);
    }
    // Hooks the two readers up for actions that arrive by name; handleSetValue and handleToggle
    // reach takeSet and takeToggle this way. The callbacks hold a bare pointer to this state, so
    // they may not be called once it is gone.
    void addValueHolders(UI_ValueHolders &holders) override
    {
        holders.addNames(
            this, [this](const UI_ActionSetValue &action) { return takeSet(action); },
            [this](const UI_ActionToggleValue &action) { return takeToggle(action); }, true);
    }
    // Two answers are kept apart: the return value says that the name belongs to this state, while
    // changed says that the flag took a new value. Setting a flag that is already set is therefore
    // taken but sends no notice.
    bool takeToggle(const UI_ActionToggleValue &action)
    {
        bool changed = false;
        bool taken = toggleBool(action, "flag", flag, changed);
        finish(changed);
        return taken;
    }
    // A reader returns false only when the name is not its own, which passes the action on to the
    // next one. Once the name matches it returns true even if the arguments are unusable, so
    // "count" with "12x" stops at the first reader and leaves count alone.
    bool takeSet(const UI_ActionSetValue &action)
    {
        bool changed = false;
        bool taken = setInt(action, "count", count, changed) ||
                     setInt2(action, "pair", pairA, pairB, changed) ||
                     setFloat(action, "zoom", zoom, changed) ||
                     setFloat2(action, "offset", offX, offY, changed) ||
                     setFloat4(action, "box", box[0], box[1], box[2], box[3], changed) ||
                     setString(action, "title", title, changed) ||
                     setRect(action, "area", area, changed) ||
                     setFrameRange(action, "frames", frames, changed) ||
                     setValues(action, "list", list, changed) ||
                     setMenu(action, "zoom_menu", zoomMenu, changed);
        // Called once after the whole chain, so a setting of several numbers such as "box" gives
        // one notice and not four.
        finish(changed);
        return taken;
    }
    // Hands the action a saved line becomes to the state.
    bool apply(const UI_Action &action)
    {
        // The toggle is tried with a pointer cast, which yields null for another type. The
        // reference cast below throws std::bad_cast for an action that is neither, which fails the
        // test.
        if (auto *toggle = dynamic_cast<const UI_ActionToggleValue *>(&action))
            return handleToggle(*toggle);
        return handleSetValue(dynamic_cast<const UI_ActionSetValue &>(action));
    }

private:
    // Shared end of both readers. It runs for unknown names and unusable arguments too, and then
    // returns without telling anybody.
    void finish(bool changed)
    {
        if (!changed)
            return;
        ++notices;
        // The first argument is the address to leave out. Passing the state's own address leaves
        // out none of the separate listeners.
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
    }
};

// Records the sub types of the notices it hears.
class Listener : public UI_Object
{
public:
    // Kept in the order of arrival, so a test can check that the deletion comes after the changes.
    std::vector<int> heard;
    // Notices are recorded and end here with a null result; other messages take the way of the
    // base class.
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *notice = dynamic_cast<SI_Notify *>(msg))
            heard.push_back(notice->getType());
        else
            return UI_Object::handleMessage(msg);
        return nullptr;
    }
};

// Takes the first limit bytes, then fails every write.
class FailingStream : public OS_Stream
{
public:
    explicit FailingStream(int64_t limit) : myLimit(limit) {}
    int64_t read(void *, int64_t) override { return 0; }
    // A write is taken whole or not at all. With 14 bytes of room the 14 characters of "  flag:
    // true;\n" fit and leave 0, so the next write of even one byte is refused.
    int64_t write(const void *data, int64_t count) override
    {
        if (myFailed || count > myLimit)
        {
            // The failure sticks: a later, shorter write is refused too, even if it would fit in
            // the room left.
            myFailed = true;
            return 0;
        }
        myLimit -= count;
        myText.append(static_cast<const char *>(data), int(count));
        return count;
    }
    // Null until the first refused write, so a caller can notice the failure by the error text as
    // well as by the short count.
    const char *getError() const override { return myFailed ? "disk full" : nullptr; }
    // The buffer can be null while nothing has been written, and a std::string may not be built
    // from a null pointer.
    std::string text() const { return myText.buffer() ? myText.buffer() : ""; }

private:
    int64_t myLimit;
    bool myFailed = false;
    UT_CharString myText;
};

// Runs a writer on a stream in memory and returns its text. A stream without a string gives "",
// which is how a line that was left out shows in the comparisons. The writer's own result goes to
// ok, if the caller wants it.
std::string
written(const std::function<bool(OS_Stream &)> &writer, bool *ok = nullptr)
{
    UT_StrStream os;
    bool result = writer(os);
    if (ok)
        *ok = result;
    return os.getString() ? os.getString() : "";
}

// Builds the action a reader receives; type chooses between set, increment and decrement. An empty
// list of values makes an action without arguments.
std::unique_ptr<UI_ActionSetValue>
setAction(int type, const char *name, std::vector<UT_Value> values)
{
    auto action = std::make_unique<UI_ActionSetValue>(type);
    action->setName(name);
    for (const UT_Value &v : values)
        action->addValue(v);
    return action;
}

} // namespace

TEST_F(SIState, WritersAtLevelsZeroAndTwo)
{
    // One writer call with its expected text at two levels. The lambdas take the level as a
    // parameter so that the same call can run at both.
    struct Case
    {
        const char *what;
        std::function<bool(int, OS_Stream &)> write;
        const char *level0;   // "" when the line is left out
        // A level indents by two blanks, so level 2 starts with four. The writers of several
        // numbers also widen the gaps between them by the indentation, 1 + 4 = 5 blanks, while
        // frame ranges and value lists keep single blanks.
        const char *level2;
    } cases[] = {
        {"bool differs",
         [](int l, OS_Stream &os) { return SI_State::saveBool(l, os, "b", true, false); },
         "b: true;\n", "    b: true;\n"},
        {"bool same",
         [](int l, OS_Stream &os) { return SI_State::saveBool(l, os, "b", true, true); },
         "", ""},
        {"int",
         [](int l, OS_Stream &os) { return SI_State::saveInt(l, os, "n", -7, 0); },
         "n: -7;\n", "    n: -7;\n"},
        {"int same",
         [](int l, OS_Stream &os) { return SI_State::saveInt(l, os, "n", 5, 5); },
         "", ""},
        {"two ints",
         [](int l, OS_Stream &os) { return SI_State::saveInt2(l, os, "name", 3, 4, 0, 4); },
         "name: 3 4;\n", "    name: 3     4;\n"},
        {"two ints same",
         [](int l, OS_Stream &os) { return SI_State::saveInt2(l, os, "name", 3, 4, 3, 4); },
         "", ""},
        {"float 0.00002 away",
         [](int l, OS_Stream &os) { return SI_State::saveFloat(l, os, "f", 1.00002f, 1.0f); },
         "f: 1.00002;\n", "    f: 1.00002;\n"},
        {"float 0.000005 away",
         [](int l, OS_Stream &os) { return SI_State::saveFloat(l, os, "f", 0.000005f, 0.0f); },
         "", ""},
        {"float below",
         [](int l, OS_Stream &os) { return SI_State::saveFloat(l, os, "f", -0.00002f, 0.0f); },
         "f: -2e-05;\n", "    f: -2e-05;\n"},
        {"two floats one differs",
         [](int l, OS_Stream &os) {
             // The second value is within the tolerance of its default by itself, but the first is
             // not. The line needs both numbers, so 5e-06 is written along with 0.5.
             return SI_State::saveFloat2(l, os, "o", 0.5f, 0.000005f, 0, 0);
         },
         "o: 0.5 5e-06;\n", "    o: 0.5     5e-06;\n"},
        {"two floats inside",
         [](int l, OS_Stream &os) {
             // Deviations of 0.000005 to either side count as no difference, so the sign must not
             // matter to the comparison.
             return SI_State::saveFloat2(l, os, "o", 0.000005f, -0.000005f, 0, 0);
         },
         "", ""},
        {"four floats",
         [](int l, OS_Stream &os) {
             // One differing number out of four is enough for the whole line, with the three
             // defaults written out.
             return SI_State::saveFloat4(l, os, "r", 0, 0, 1, 2.5f, 0, 0, 1, 1);
         },
         "r: 0 0 1 2.5;\n", "    r: 0     0     1     2.5;\n"},
        {"four floats same",
         [](int l, OS_Stream &os) {
             return SI_State::saveFloat4(l, os, "r", 0, 0, 1, 1, 0, 0, 1, 1);
         },
         "", ""},
        {"text",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", "main", "other"); },
         "t: \"main\";\n", "    t: \"main\";\n"},
        {"text with blank",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", "my view", "x"); },
         "t: \"my view\";\n", "    t: \"my view\";\n"},
        {"text same",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", "a", "a"); },
         "", ""},
        {"text absent",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", nullptr, nullptr); },
         "t: \"\";\n", "    t: \"\";\n"},
        {"text, default absent",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", "a", nullptr); },
         "t: \"a\";\n", "    t: \"a\";\n"},
        {"text escaped",
         [](int l, OS_Stream &os) { return SI_State::saveString(l, os, "t", "a\"b;c\nd\\", ""); },
         "t: \"a\\\"b;c\\nd\\\\\";\n", "    t: \"a\\\"b;c\\nd\\\\\";\n"},
        {"rectangle",
         [](int l, OS_Stream &os) {
             // The constructor takes width, height, x, y, while the line holds x, y, width,
             // height: (30, 40, 10, 20) becomes "10 20 30 40".
             return SI_State::saveRect(l, os, "rc", IM_Region(30, 40, 10, 20), IM_Region());
         },
         "rc: 10 20 30 40;\n", "    rc: 10     20     30     40;\n"},
        {"rectangle same",
         [](int l, OS_Stream &os) {
             return SI_State::saveRect(l, os, "rc", IM_Region(3, 4, 1, 2), IM_Region(3, 4, 1, 2));
         },
         "", ""},
        {"frame range",
         [](int l, OS_Stream &os) {
             // The line holds the first and last frame, not the length: start 10 and length 5 end
             // at 10 + 5 - 1 = 14.
             return SI_State::saveFrameRange(l, os, "fr", UT_FrameRange(UT_Frame(10.0f), 5.0f),
                                             UT_FrameRange());
         },
         "fr: 10.00000000 14.00000000;\n", "    fr: 10.00000000 14.00000000;\n"},
        {"frame range same",
         [](int l, OS_Stream &os) {
             // The default's start is about one float step above 10. Such a difference counts as
             // none, so the line is left out.
             return SI_State::saveFrameRange(l, os, "fr", UT_FrameRange(UT_Frame(10.0f), 5.0f),
                                             UT_FrameRange(UT_Frame(10.000001f), 5.0f));
         },
         "", ""},
        {"value list",
         [](int l, OS_Stream &os) {
             // Quotes are put only round the text with a blank in it; "red" stays a bare word. The
             // boolean in the list is written as the word true.
             return SI_State::saveValues(l, os, "v",
                                         {UT_Value(2), UT_Value(1.5f), UT_Value("red"),
                                          UT_Value("a b"), UT_Value(true)},
                                         {});
         },
         "v: 2 1.5 red \"a b\" true;\n", "    v: 2 1.5 red \"a b\" true;\n"},
        {"empty list",
         [](int l, OS_Stream &os) { return SI_State::saveValues(l, os, "v", {}, {UT_Value(1)}); },
         "v:;\n", "    v:;\n"},
        {"list same",
         [](int l, OS_Stream &os) {
             return SI_State::saveValues(l, os, "v", {UT_Value(1)}, {UT_Value(1)});
         },
         "", ""},
        {"list of another type",
         [](int l, OS_Stream &os) {
             // Integer 1 and float 1.0 are equal as numbers but differ in type, and lists compare
             // the type too, so the line is written.
             return SI_State::saveValues(l, os, "v", {UT_Value(1)}, {UT_Value(1.0f)});
         },
         "v: 1;\n", "    v: 1;\n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int level : {0, 2})
        {
            // Starts as false so that the writer itself has to report success, which it also must
            // for a line it leaves out.
            bool ok = false;
            std::string text = written([&](OS_Stream &os) { return c.write(level, os); }, &ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(text, level ? c.level2 : c.level0) << "level " << level;
        }
    }

    // The menu line holds the chosen item's label; a separator or an index
    // past the items has none.
    ZoomMenu menu;
    // The default passed below is 0, so choice 0 writes nothing. Choices 1 and 9 differ from it
    // and still get a line, with an empty text because neither has a label.
    struct Menu
    {
        int chosen;
        const char *line;
    } menus[] = {{0, ""}, {3, "    m: \"100%\";\n"}, {1, "    m: \"\";\n"}, {9, "    m: \"\";\n"}};
    for (const Menu &m : menus)
    {
        menu.setInt(m.chosen);
        EXPECT_EQ(written([&](OS_Stream &os) { return SI_State::saveMenu(2, os, "m", menu, 0); }),
                  m.line)
            << m.chosen;
    }
}

TEST_F(SIState, ReadersTakeAndChange)
{
    using T = UI_Action;
    // Here taken is the expected return value and changed decides whether one notice or none is
    // expected. A bad argument under a known name is taken and unchanged.
    struct Case
    {
        const char *what;
        std::unique_ptr<UI_ActionSetValue> action;
        bool taken, changed;
        std::function<bool(const TestState &)> check;
    };
    // The cases own their actions through unique_ptr, which cannot be copied out of an initializer
    // list, so they are moved into the vector one at a time.
    std::vector<Case> cases;
    auto add = [&](const char *what, std::unique_ptr<UI_ActionSetValue> a, bool taken,
                   bool changed, std::function<bool(const TestState &)> check) {
        cases.push_back({what, std::move(a), taken, changed, std::move(check)});
    };
    // The text "0" is converted before the comparison, so it equals the count of 0 and is no
    // change.
    add("same int", setAction(T::SET_VALUE, "count", {UT_Value("0")}), true, false,
        [](const TestState &s) { return s.count == 0; });
    add("new int from text", setAction(T::SET_VALUE, "count", {UT_Value("12")}), true, true,
        [](const TestState &s) { return s.count == 12; });
    // 2.5 becomes 3: the half goes up, where cutting off the fraction would give 2.
    add("int from float rounds", setAction(T::SET_VALUE, "count", {UT_Value(2.5f)}), true, true,
        [](const TestState &s) { return s.count == 3; });
    // An increment counts as a change without comparing old and new, so a step of 0 still sends a
    // notice although count stays 0.
    add("increment by 0", setAction(T::INCREMENT_VALUE, "count", {UT_Value(0)}), true, true,
        [](const TestState &s) { return s.count == 0; });
    // The step may be text as well: 1.0 - 0.25 = 0.75. These numbers are exact in binary, which
    // allows the plain comparison.
    add("decrement", setAction(T::DECREMENT_VALUE, "zoom", {UT_Value("0.25")}), true, true,
        [](const TestState &s) { return s.zoom == 0.75f; });
    // The whole text has to be a number; the leading "12" is not used by itself.
    add("int text not a number", setAction(T::SET_VALUE, "count", {UT_Value("12x")}), true,
        false, [](const TestState &s) { return s.count == 0; });
    add("no argument", setAction(T::SET_VALUE, "count", {}), true, false,
        [](const TestState &s) { return s.count == 0; });
    // A boolean is not turned into 1.0 for a float setting.
    add("another kind", setAction(T::SET_VALUE, "zoom", {UT_Value(true)}), true, false,
        [](const TestState &s) { return s.zoom == 1.0f; });
    add("two ints", setAction(T::SET_VALUE, "pair", {UT_Value("3"), UT_Value("4")}), true, true,
        [](const TestState &s) { return s.pairA == 3 && s.pairB == 4; });
    // The number of arguments has to match exactly. The first two are not taken from a list of
    // three.
    add("three for two floats",
        setAction(T::SET_VALUE, "offset", {UT_Value(1.0f), UT_Value(2.0f), UT_Value(3.0f)}),
        true, false, [](const TestState &s) { return s.offX == 0 && s.offY == 0; });
    // The valid "1" is not stored either: both arguments must convert before one of them is
    // written, so a pair is never left half changed.
    add("two floats, second no number",
        setAction(T::SET_VALUE, "offset", {UT_Value("1"), UT_Value("y")}), true, false,
        [](const TestState &s) { return s.offX == 0 && s.offY == 0; });
    add("four floats",
        setAction(T::SET_VALUE, "box",
                  {UT_Value("1"), UT_Value("2"), UT_Value("3"), UT_Value("4.5")}),
        true, true, [](const TestState &s) { return s.box[0] == 1 && s.box[3] == 4.5f; });
    add("same text", setAction(T::SET_VALUE, "title", {UT_Value("untitled")}), true, false,
        [](const TestState &s) { return s.title.compare("untitled") == 0; });
    // Text has nothing to add to, so an increment action replaces it just as a set does.
    add("new text", setAction(T::INCREMENT_VALUE, "title", {UT_Value("a;b")}), true, true,
        [](const TestState &s) { return s.title.compare("a;b") == 0; });
    add("rectangle",
        setAction(T::SET_VALUE, "area",
                  {UT_Value("10"), UT_Value("20"), UT_Value("30"), UT_Value("40")}),
        true, true, [](const TestState &s) {
            return s.area.getX() == 10 && s.area.getY() == 20 && s.area.getWidth() == 30 &&
                   s.area.getHeight() == 40;
        });
    // First and last frame come in and a length is kept: 14 - 10 + 1 = 5.
    add("frame range from first and last",
        setAction(T::SET_VALUE, "frames", {UT_Value("10"), UT_Value("14")}), true, true,
        [](const TestState &s) {
            return s.frames.getStart() == 10.0f && s.frames.getLength() == 5.0f;
        });
    // The start is far below the lowest frame allowed and is held at -1000000 instead of being
    // refused, so this counts as a change.
    add("frame range clamps", setAction(T::SET_VALUE, "frames", {UT_Value("-5e9"), UT_Value("1")}),
        true, true, [](const TestState &s) { return s.frames.getStart() == -1000000.0f; });
    add("list", setAction(T::SET_VALUE, "list", {UT_Value("a"), UT_Value("b")}), true, true,
        [](const TestState &s) { return s.list.size() == 2 && s.list[1] == UT_Value("b"); });
    // Without arguments there is nothing to take over; the name is still recognised.
    add("empty list stays", setAction(T::SET_VALUE, "list", {}), true, false,
        [](const TestState &s) { return s.list.empty(); });
    // The label is looked up in the menu and its index stored, with the separator counted: "100%"
    // is 3.
    add("menu label", setAction(T::SET_VALUE, "zoom_menu", {UT_Value("100%")}), true, true,
        [](const TestState &s) { return s.zoomMenu.getInt() == 3; });
    add("menu label chosen now", setAction(T::SET_VALUE, "zoom_menu", {UT_Value("Fit")}), true,
        false, [](const TestState &s) { return s.zoomMenu.getInt() == 0; });
    // A label the menu does not have leaves the choice as it was. The line is still taken, so a
    // saved state can outlive the menu items it was saved with.
    add("vanished menu label", setAction(T::SET_VALUE, "zoom_menu", {UT_Value("200%")}), true,
        false, [](const TestState &s) { return s.zoomMenu.getInt() == 0; });
    // The separator's null label must not be treated as an empty text, or this would choose index
    // 1.
    add("no label matches a separator", setAction(T::SET_VALUE, "zoom_menu", {UT_Value("")}),
        true, false, [](const TestState &s) { return s.zoomMenu.getInt() == 0; });
    // No reader owns the name, so the whole chain returns false.
    add("unknown name", setAction(T::SET_VALUE, "nothing", {UT_Value("1")}), false, false,
        [](const TestState &s) { return s.count == 0; });

    for (Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, so the expected values can be worked out from the defaults
        // alone.
        TestState state;
        EXPECT_EQ(state.handleSetValue(*c.action), c.taken);
        EXPECT_EQ(state.notices, c.changed ? 1 : 0);
        EXPECT_TRUE(c.check(state));
    }

    // Toggle modes: invert, set, clear; set when already set is no change.
    TestState state;
    struct Toggle
    {
        int mode;
        bool before, after, changed;
    } toggles[] = {
        {UI_ActionToggleValue::TOGGLE, false, true, true},
        {UI_ActionToggleValue::ON, true, true, false},
        {UI_ActionToggleValue::OFF, true, false, true},
        {UI_ActionToggleValue::OFF, false, false, false},
    };
    for (const Toggle &t : toggles)
    {
        // Written straight to the field, past the readers, so that preparing the flag sends no
        // notice. The counter is reset because one state serves the whole table.
        state.flag = t.before;
        state.notices = 0;
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName("flag");
        action.setToggle(t.mode);
        EXPECT_TRUE(state.handleToggle(action));
        EXPECT_EQ(state.flag, t.after);
        EXPECT_EQ(state.notices, t.changed ? 1 : 0);
    }
    // "count" is a setting of this state but not a flag, so a toggle for it is not taken.
    UI_ActionToggleValue other(UI_Action::TOGGLE_VALUE);
    other.setName("count");
    EXPECT_FALSE(state.handleToggle(other));
}

TEST_F(SIState, SavedLinesComeBackAsActions)
{
    // A lone "true" or "false" is a toggle that sets or clears; a lone
    // number and everything else a set_value of texts.
    std::unique_ptr<UI_Action> on(SI_State::actionForLine("flag", {"true"}));
    auto *toggle = dynamic_cast<UI_ActionToggleValue *>(on.get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getToggle(), UI_ActionToggleValue::ON);
    std::unique_ptr<UI_Action> off(SI_State::actionForLine("flag", {"false"}));
    // The cast to a reference throws if the line became another kind of action, so it needs no
    // null check.
    EXPECT_EQ(dynamic_cast<UI_ActionToggleValue &>(*off).getToggle(), UI_ActionToggleValue::OFF);

    std::unique_ptr<UI_Action> number(SI_State::actionForLine("count", {"7"}));
    auto *set = dynamic_cast<UI_ActionSetValue *>(number.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getType(), UI_Action::SET_VALUE);
    ASSERT_EQ(set->getValues().size(), 1u);
    // The number stays text in the action. The type is known only to the reader of the setting,
    // which converts it.
    EXPECT_EQ(set->getValues()[0].getType(), UT_Value::STRING);
    // Two words are a list even if both read like booleans; the toggle is for a lone word.
    std::unique_ptr<UI_Action> two(SI_State::actionForLine("list", {"true", "false"}));
    EXPECT_NE(dynamic_cast<UI_ActionSetValue *>(two.get()), nullptr);

    TestState state;
    EXPECT_TRUE(state.apply(*on));
    EXPECT_TRUE(state.flag);
    EXPECT_TRUE(state.apply(*number));
    EXPECT_EQ(state.count, 7);
}

TEST_F(SIState, ListenersHearChangesAndDeletion)
{
    // Declared before the state, so both listeners outlive it and can still receive its last
    // notice.
    Listener a, b;
    auto state = std::make_unique<TestState>();
    state->addListener(a.getAddress());
    state->addListener(b.getAddress());
    auto action = setAction(UI_Action::SET_VALUE, "zoom", {UT_Value("2")});
    EXPECT_TRUE(state->handleSetValue(*action));
    // The same value again changes nothing and tells nobody.
    EXPECT_TRUE(state->handleSetValue(*action));
    // One entry after two equal actions. The notice has arrived although no queue was run in
    // between, so it is delivered within the call.
    EXPECT_EQ(a.heard, std::vector<int>{SI_Notify::STATE_CHANGED});

    // The skipped address hears nothing.
    state->sendNotify(a.getAddress(), SI_Notify::STATE_CHANGED);
    EXPECT_EQ(a.heard.size(), 1u);
    // The second listener has the notice of the zoom change and this one.
    EXPECT_EQ(b.heard.size(), 2u);

    state->removeListener(b.getAddress());
    // Destroying the state sends the deletion notice to the listeners left. The one removed just
    // before stays at two.
    state.reset();
    EXPECT_EQ(a.heard, (std::vector<int>{SI_Notify::STATE_CHANGED, SI_Notify::STATE_DELETED}));
    EXPECT_EQ(b.heard.size(), 2u);
}

TEST_F(SIState, StreamErrorStopsTheSave)
{
    TestState state;
    state.flag = true;
    state.count = 3;
    state.zoom = 2.0f;
    // Three settings differ from their defaults and give three lines; the other eight are left out
    // and do not end the chain.
    std::string full = written([&](OS_Stream &os) { return state.saveState(1, os); });
    EXPECT_EQ(full, "  flag: true;\n  count: 3;\n  zoom: 2;\n");

    // Room for the first line only: the second fails and the save stops
    // there, the first line kept.
    FailingStream os(int64_t(std::string("  flag: true;\n").size()));
    // The failed "count" line makes the chain return false, so "zoom" is not tried.
    EXPECT_FALSE(state.saveState(1, os));
    EXPECT_EQ(os.text(), "  flag: true;\n");
    // A writer whose line is not needed does not fail on a failed stream.
    EXPECT_TRUE(SI_State::saveInt(0, os, "n", 1, 1));
    // This value differs from its default and has to be written, so the stream's earlier failure
    // shows.
    EXPECT_FALSE(SI_State::saveInt(0, os, "n", 2, 1));
}

namespace {

// Hands every state line of the window section to the state as the
// action it becomes.
class StateReader : public frdtest::WindowLog
{
public:
    StateReader(frdtest::Log &log, TestState &state) : WindowLog(log), myState(state) {}
    // A single value has no children and is its own word; a list gives one word per child. For a
    // single value the loop below runs zero times.
    void setState(const char *name, const FRD_Value &value) override
    {
        std::vector<const char *> words;
        if (value.getNumChildren() == 0)
            words.push_back(value.getCText());
        for (int i = 0; i < value.getNumChildren(); ++i)
            words.push_back(value.getChild(i).getCText());
        std::unique_ptr<UI_Action> action(SI_State::actionForLine(name, words));
        // Collects names the state does not know. A known name with an unusable value is taken and
        // does not show up here, so the test compares the values as well.
        if (!myState.apply(*action))
            missed.push_back(name);
    }
    std::vector<std::string> missed;

private:
    // A reference only: the state has to outlive the reader.
    TestState &myState;
};

} // namespace

TEST_F(SIState, LinesReadBackThroughTheWindowSection)
{
    // Every setting gets a value away from its default, since one left at it would write no line
    // and its way back would go untested. The floats are exact in binary and short in decimal, so
    // they can be compared exactly afterwards.
    TestState saved;
    saved.flag = true;
    saved.count = -3;
    saved.pairA = 3;
    saved.pairB = 4;
    saved.zoom = 0.125f;
    saved.offX = 12.5f;
    saved.offY = -7.0f;
    saved.box[2] = 640.0f;
    // Holds the characters that could break a line apart: quotes, a semicolon, a line break and a
    // backslash, and two bytes outside ASCII.
    saved.title = "a \"quoted\"; name\nnext line \\ caf\xc3\xa9";
    saved.area.set(30, 40, 10, 20);
    saved.frames.setStartEnd(UT_Frame(10.0f), UT_Frame(14.0f));
    saved.list = {UT_Value("red"), UT_Value("two words")};
    saved.zoomMenu.setInt(2);

    std::string lines = written([&](OS_Stream &os) { return saved.saveState(1, os); });
    // The text stays on one line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 11) << lines;

    TestState read;
    frdtest::Log log;
    StateReader reader(log, read);
    // State lines belong inside a window's section, so the saved text is wrapped in a viewer block
    // before it is parsed.
    frdtest::Result result = frdtest::parse("v = viewer(0, 0, 100, 100) {\n" + lines + "}\n",
                                            nullptr, nullptr, &reader);
    EXPECT_EQ(result.code, 0) << lines;
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(reader.missed.empty());

    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.count, -3);
    EXPECT_EQ(read.pairA, 3);
    EXPECT_EQ(read.pairB, 4);
    EXPECT_EQ(read.zoom, 0.125f);
    EXPECT_EQ(read.offX, 12.5f);
    EXPECT_EQ(read.offY, -7.0f);
    EXPECT_EQ(read.box[2], 640.0f);
    EXPECT_STREQ(read.title.buffer(), saved.title.buffer());
    EXPECT_TRUE(read.area == saved.area);
    EXPECT_TRUE(read.frames == saved.frames);
    // Fatal on purpose: the next line reads the second element.
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_STREQ(read.list[1].getString(), "two words");
    EXPECT_EQ(read.zoomMenu.getInt(), 2);
    // Once the label is gone from the menu the choice stays.
    read.zoomMenu.setInt(0);
    // The saved line still says "50%", which no item has now. The choice was put to 0 first, so
    // that a wrong match would be seen.
    read.zoomMenu.labels[2] = "75%";
    frdtest::parse("v = viewer(0, 0, 100, 100) {\n" + lines + "}\n", nullptr, nullptr, &reader);
    EXPECT_EQ(read.zoomMenu.getInt(), 0);
    // The label and the choice are put back so that the final save writes the "50%" line again and
    // can equal the first text.
    read.zoomMenu.labels[2] = "50%";
    read.zoomMenu.setInt(2);

    // Read back, the state writes the same lines.
    EXPECT_EQ(written([&](OS_Stream &os) { return read.saveState(1, os); }), lines);
}
