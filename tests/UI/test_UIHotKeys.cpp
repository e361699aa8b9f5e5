// Hot keys over "User Interface/Hot Keys": stroke texts read and shown,
// the tables rebuilt from the preference tree once enabled, key presses
// run through global bindings first, then the feel's contexts innermost
// first.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "FRD_Reader.h"
#include "MSG_Handlers.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "UI_Action.h"
#include "UI_Feel.h"
#include "UI_HotKeyMgr.h"
#include "UI_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A feel that reports fixed contexts after its parent's and records the
// UI actions sent to it.
class ContextFeel : public UI_Feel
{
public:
    explicit ContextFeel(std::vector<const char *> contexts)
        : UI_Feel(nullptr, 0, 0), myOwn(std::move(contexts))
    {
    }

    void getHotKeyContexts(std::vector<UT_CharString> &list) const override
    {
        UI_Feel::getHotKeyContexts(list);
        for (const char *c : myOwn)
            list.emplace_back(c);
    }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
    }

    std::vector<int> myActions;

private:
    void onAction(const UI_Action &action) { myActions.push_back(action.getType()); }
    static const MSG_Handlers<ContextFeel> theHandlers;

    std::vector<const char *> myOwn;
};

const MSG_Handlers<ContextFeel> ContextFeel::theHandlers = {
    MSG_Handlers<ContextFeel>::on<&ContextFeel::onAction>(UI_Action::getTable(), 0, 1000),
};

const char *const theContexts = "User Interface/Hot Keys/Context Sensitive";
const char *const theGlobal = "User Interface/Hot Keys/Global";

int
key(const char *name)
{
    return REgetKeyByName(name);
}

RE_Event
press(const char *name, unsigned state, int type = RE_Event::KEY_PRESS)
{
    return RE_Event(MSG_Address(), type, nullptr, state, RE_Event::KeyForm(), key(name), 0, 0,
                    0, 0);
}

class UIHotKeys : public UI_Fixture
{
protected:
    void SetUp() override
    {
        UI_Fixture::SetUp();
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(CMD_Manager::start());
        commands = CMD_Manager::get();
        const int message = CMD_Command::INTERP_MESSAGE;
        ASSERT_TRUE(commands->registerCommand("Copy", "", message, "ui_action copy", false));
        ASSERT_TRUE(commands->registerCommand("Paste", "", message, "ui_action paste", false));
        ASSERT_TRUE(commands->registerCommand("Export Connection", "", "Worksheet", message,
                                              "ui_action cut", false));
        ASSERT_TRUE(commands->registerCommand("Export Parameter", "", "Node View", message,
                                              "ui_action delete", false));
        ASSERT_TRUE(commands->registerCommand("Shape", "Display",
                                              "Image Viewer/Overlay/Shape Editing", message,
                                              "ui_action select_all", false));
        ASSERT_TRUE(commands->registerCommand("Secret", "", message, "ui_action revert", true));
        ASSERT_TRUE(UI_HotKeyMgr::start());
        mgr = UI_HotKeyMgr::get();
    }
    void TearDown() override
    {
        UI_HotKeyMgr::stop();
        CMD_Manager::stop();
        PREF_Manager::stop();
        UI_Fixture::TearDown();
    }
    static PREF_Group *group(const std::string &path)
    {
        return PREF_Manager::get()->findGroup(path.c_str());
    }
    // Enables the manager and rebuilds; the error messages it gave.
    std::string enable()
    {
        mgr->setEnabled(true);
        UT_ErrorList list;
        UT_ErrorMgr::get()->pushErrorList(&list);
        mgr->prefChanged();
        UT_ErrorMgr::get()->popErrorList();
        UT_CharString text;
        list.getMessages(text);
        return text.buffer() ? text.buffer() : "";
    }
    CMD_Command *command(const char *context, const char *name)
    {
        return commands->findCommand(context, name);
    }

    CMD_Manager *commands = nullptr;
    UI_HotKeyMgr *mgr = nullptr;
};

} // namespace

TEST_F(UIHotKeys, StrokeTexts)
{
    struct Case
    {
        const char *text;
        bool parses;
        const char *keyName;
        unsigned modifiers;
        const char *printed;
        const char *shown;   // formatKeyStroke; null for none
    };
    const Case cases[] = {
        {"SC-g", true, "g", UI_HotKey::SHIFT | UI_HotKey::CTRL, "", "Shift-Ctrl-g"},
        {"CS-g", true, "g", UI_HotKey::SHIFT | UI_HotKey::CTRL, "", "Ctrl-Shift-g"},
        {"-F5", true, "F5", 0, "", "F5"},
        {"S-<", true, "<", UI_HotKey::SHIFT, "", "Shift-<"},
        {"-<", true, "<", 0, "", "<"},
        {"--", true, "-", 0, "", "-"},
        {"AA-ESC", true, "ESC", UI_HotKey::ALT, "", "Alt-Alt-ESC"},
        {"-", false, nullptr, 0, "", nullptr},
        {"S", false, nullptr, 0, "", nullptr},
        {"", false, nullptr, 0, "", nullptr},
        {"-esc", false, nullptr, 0, "", "esc"},
        {"SC", false, nullptr, 0, "", "Shift-Ctrl-"},
        {"x-g", false, nullptr, 0, "Unexpected character 'x' in keystroke 'x-g'\n",
         "Unparseable hot key"},
        {"Sc-g", false, nullptr, 0, "Unexpected character 'c' in keystroke 'Sc-g'\n",
         "Unparseable hot key"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        UI_HotKey out(key("q"), false, false, false);
        // A malformed stroke is the user's error: standard error names it,
        // standard output stays empty.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = UI_HotKeyMgr::parseKeyStroke(out, UT_CharString(c.text));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(ok, c.parses);
        if (ok)
        {
            EXPECT_EQ(out.getKey(), key(c.keyName));
            EXPECT_EQ(out.getModifiers(), c.modifiers);
        }
        else
            EXPECT_EQ(out.getKey(), key("q"));
        const char *shown = mgr->formatKeyStroke(c.text);
        EXPECT_EQ(std::string(shown ? shown : "(null)"), c.shown ? c.shown : "(null)");
    }
    EXPECT_FALSE(UI_HotKey(key("<"), true, false, false) == UI_HotKey(key("<"), false, false,
                                                                     false));
}

// While disabled the tree changes only empty the tables; the first enabled
// rebuild gives every bindable command an entry, creating the context
// groups on their paths, and leaves hidden commands out.
TEST_F(UIHotKeys, EnablingBuildsTheTree)
{
    ContextFeel feel({"Worksheet"});
    ASSERT_NE(group(theGlobal), nullptr);
    // The default stroke of "Copy" is in the tree from the start.
    UT_CharString stored;
    ASSERT_TRUE(group(theGlobal)->getString("Copy", stored));
    EXPECT_STREQ(stored.buffer(), "C-c");
    mgr->prefChanged();
    EXPECT_FALSE(mgr->handleKey(press("c", RE_Event::CTRL_KEY), &feel));
    EXPECT_EQ(mgr->getHotKeyText(&feel, command("", "Copy")), nullptr);
    EXPECT_TRUE(feel.myActions.empty());
    EXPECT_EQ(group(std::string(theContexts) + "/Image Viewer/Overlay"), nullptr);

    EXPECT_EQ(enable(), "");
    const std::string shape = std::string(theContexts) + "/Image Viewer/Overlay/Shape Editing";
    ASSERT_NE(group(shape), nullptr);
    EXPECT_NE(PREF_Manager::get()->findValue((shape + "/Display/Shape").c_str()), nullptr);
    EXPECT_NE(group(std::string(theContexts) + "/Worksheet")->findValue("Export Connection"),
              nullptr);
    EXPECT_NE(group(theGlobal)->findValue("Paste"), nullptr);
    EXPECT_EQ(group(theGlobal)->findValue("Secret"), nullptr);
    EXPECT_NE(mgr->getContextTable("Image Viewer/Overlay/Shape Editing"), nullptr);
    EXPECT_EQ(mgr->getContextTable("Image Viewer"), nullptr);

    // The default stroke survived and now runs its message command on the
    // feel that had the key.
    mgr->handleKey(press("c", RE_Event::CTRL_KEY), &feel);
    EXPECT_EQ(feel.myActions, std::vector<int>{UI_Action::COPY});
    EXPECT_STREQ(mgr->getHotKeyText(&feel, command("", "Copy")), "Ctrl-c");
}

// Global bindings win; contexts are tried innermost first and those without
// a table passed over; only presses count, matched on the modifiers alone;
// of two equal strokes in one table the later wins.
TEST_F(UIHotKeys, KeyPrecedence)
{
    enable();
    PREF_Group *contexts = group(theContexts);
    // The defaults bind "-e" in both contexts.
    ASSERT_NE(mgr->getContextTable("Worksheet"), nullptr);
    EXPECT_EQ(mgr->getContextTable("Worksheet")->size(), 1u);
    group(theGlobal)->setString("Copy", "S-x");
    group(theGlobal)->setString("Paste", "S-x");
    contexts->findGroup("Worksheet")->setString("Export Connection", "-e");

    ContextFeel parent({"Node View"});
    ContextFeel inWorksheet({"Worksheet"});
    inWorksheet.setParent(&parent);
    ContextFeel inEditing({"Parameter Editing", "No Such Context"});
    inEditing.setParent(&parent);

    inWorksheet.myActions.clear();
    mgr->handleKey(press("e", 0), &inWorksheet);
    mgr->handleKey(press("e", 0), &inEditing);
    EXPECT_EQ(inWorksheet.myActions, std::vector<int>{UI_Action::CUT});
    EXPECT_EQ(inEditing.myActions, std::vector<int>{UI_Action::DELETE});

    // Released keys run nothing; a held button does not change the stroke.
    mgr->handleKey(press("e", 0, RE_Event::KEY_RELEASE), &inWorksheet);
    mgr->handleKey(press("x", RE_Event::SHIFT_KEY | RE_Event::LEFT_BUTTON), &inWorksheet);
    EXPECT_EQ(inWorksheet.myActions, (std::vector<int>{UI_Action::CUT, UI_Action::PASTE}));
    EXPECT_EQ(mgr->getHotKeyText(nullptr, command("", "Copy")), nullptr);
    EXPECT_STREQ(mgr->getHotKeyText(nullptr, command("", "Paste")), "Shift-x");

    // A global binding of the same stroke beats every context.
    group(theGlobal)->setString("Copy", "-e");
    mgr->handleKey(press("e", 0), &inWorksheet);
    EXPECT_EQ(inWorksheet.myActions.back(), UI_Action::COPY);
    group(theGlobal)->setString("Copy", "");
    EXPECT_STREQ(mgr->getHotKeyText(&inWorksheet, command("", "Export Connection")), "e");
    EXPECT_EQ(mgr->getHotKeyText(nullptr, command("", "Export Connection")), nullptr);
}

// A stroke that does not parse is reported with its item and file and dropped, the rest loads; a
// binding of an unknown command is ignored; a hidden command's stroke
// stored by hand still binds.
TEST_F(UIHotKeys, BadBindings)
{
    enable();
    PREF_Group *global = group(theGlobal);
    global->setString("Copy", "C-c");
    global->setString("Paste", "C-v");
    ASSERT_NE(global->createValue("Secret"), nullptr);
    global->setString("Secret", "A-u");
    ASSERT_NE(global->createValue("Nobody"), nullptr);
    global->setString("Nobody", "A-n");

    testing::internal::CaptureStderr();
    global->setString("Copy", "x-g");
    testing::internal::GetCapturedStderr();
    global->findValue("Copy")->setSourceFile("/prefs/keys.pref");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string errors = enable();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unexpected character 'x' in keystroke 'x-g'\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The report names the item and the file it came from.
    UT_CharString item;
    global->findValue("Copy")->getPath(item);
    EXPECT_NE(errors.find(std::string("Cannot parse Hot Key Stroke value x-g as it contains an "
                                      "unknown keystroke (") +
                          item.buffer() + ") in '/prefs/keys.pref'"),
              std::string::npos)
        << errors;

    ContextFeel feel({});
    EXPECT_FALSE(mgr->handleKey(press("c", RE_Event::CTRL_KEY), &feel));
    mgr->handleKey(press("v", RE_Event::CTRL_KEY), &feel);
    mgr->handleKey(press("u", RE_Event::ALT_KEY), &feel);
    EXPECT_EQ(feel.myActions, (std::vector<int>{UI_Action::PASTE, UI_Action::REVERT}));
    EXPECT_EQ(mgr->getGlobalTable().size(), 2u);
}

// A stroke bound to two commands of one table gives one warning naming the
// key, both commands and the preference file; the binding read later wins,
// and reading the tables again does not repeat the warning.
TEST_F(UIHotKeys, StrokeBoundTwiceIsReported)
{
    enable();
    {
        const std::string entries = "\"User Interface/Hot Keys/Global/Copy\": \"-F9\";\n"
                                    "\"User Interface/Hot Keys/Global/Paste\": \"-F9\";\n";
        UT_StrStream text;
        text.setData(entries.data(), int64_t(entries.size()));
        PREF_Reader reader;
        reader.setFileName("/home/u/.vonk/2.2/Preferences/keys.pref");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(FRD_Reader::readSection(text, nullptr, &reader, nullptr));
        mgr->prefChanged();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Hot key 'F9' is bound to 'Copy' and to 'Paste' in "
                  "'/home/u/.vonk/2.2/Preferences/keys.pref': 'Paste' is used\n");
    }
    ContextFeel feel({});
    mgr->handleKey(press("F9", 0), &feel);
    EXPECT_EQ(feel.myActions, std::vector<int>{UI_Action::PASTE});
    testing::internal::CaptureStderr();
    mgr->prefChanged();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // One stroke for one command is no conflict.
    group(theGlobal)->setString("Copy", "-F8");
    testing::internal::CaptureStderr();
    mgr->prefChanged();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A key no feel uses reaches the hot keys through the key road, with the
// modal feel as the target even while another feel has the focus; once the
// modal state is over, the focus feel is the target.
TEST_F(UIHotKeys, UnusedKeysOfTheModalFeel)
{
    group(theGlobal)->createValue("Copy");
    group(theGlobal)->setString("Copy", "C-c");
    EXPECT_EQ(enable(), "");
    ContextFeel modal({}), focus({});
    modal.setModal(true);
    focus.setFocus(true);
    RE_Event key = press("c", RE_Event::CTRL_KEY);
    delete focus.handleMessage(&key);
    EXPECT_EQ(modal.myActions, std::vector<int>{UI_Action::COPY});
    EXPECT_TRUE(focus.myActions.empty());
    modal.setModal(false);
    dispatch();
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
    delete focus.handleMessage(&key);
    EXPECT_EQ(focus.myActions, std::vector<int>{UI_Action::COPY});
    focus.setFocus(false);
}

namespace {

// The default strokes installed by the manager's start, before any rebuild.
class UIDefaultHotKeys : public UIHotKeys
{
protected:
    // Every value below the group, by path relative to the hot-key group,
    // after checking each list is sorted and each item carries its label,
    // type and presentation flag.
    void collect(const PREF_Group *g, const std::string &path,
                 std::vector<std::pair<std::string, std::string>> &values,
                 std::vector<std::string> &groups)
    {
        std::string previous;
        for (auto it = g->childBegin(); it != g->childEnd(); ++it)
        {
            const PREF_Base *item = *it;
            std::string name = item->getName();
            EXPECT_LT(previous, name) << path;
            previous = name;
            std::string full = path.empty() ? name : path + "/" + name;
            const PREF_Template &t = item->getTemplate();
            if (auto *sub = dynamic_cast<const PREF_Group *>(item))
            {
                EXPECT_EQ(std::string(t.getLabel()), name + " List");
                EXPECT_EQ(t.getFlags(), 8) << full;
                groups.push_back(full);
                collect(sub, full, values, groups);
                continue;
            }
            EXPECT_EQ(t.getType(), PREF_Template::STRING) << full;
            EXPECT_EQ(t.getFlags(), 4) << full;
            EXPECT_EQ(std::string(t.getLabel()).rfind("Hot Key for command '", 0), 0u) << full;
            UT_CharString stroke;
            EXPECT_TRUE(static_cast<const PREF_Value *>(item)->getString(stroke)) << full;
            values.emplace_back(full, stroke.buffer() ? stroke.buffer() : "");
        }
    }
};

} // namespace

// The tree: two lists, each sorted with groups among values, every stroke a
// key of the X layer; labels name the command as the editor shows it.
TEST_F(UIDefaultHotKeys, Tree)
{
    PREF_Group *hotKeys = group("User Interface/Hot Keys");
    ASSERT_NE(hotKeys, nullptr);
    EXPECT_EQ(hotKeys->getTemplate().getFlags(), 4);
    ASSERT_EQ(hotKeys->getNumChildren(), 2);
    EXPECT_STREQ((*hotKeys->childBegin())->getName(), "Context Sensitive");

    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> groups;
    collect(hotKeys, "", values, groups);
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "Context Sensitive", "Context Sensitive/Image Viewer",
                          "Context Sensitive/Node View", "Context Sensitive/Parameter Editing",
                          "Context Sensitive/Worksheet", "Context Sensitive/Worksheet/Node",
                          "Global", "Global/Display", "Global/Movement", "Global/Window"}));
    std::map<std::string, int> perGroup;
    for (const auto &v : values)
    {
        perGroup[v.first.substr(0, v.first.rfind('/'))]++;
        UI_HotKey parsed;
        EXPECT_TRUE(UI_HotKeyMgr::parseKeyStroke(parsed, UT_CharString(v.second.c_str())))
            << v.first << " = " << v.second;
    }
    EXPECT_EQ(perGroup, (std::map<std::string, int>{{"Context Sensitive/Image Viewer", 15},
                                                    {"Context Sensitive/Node View", 2},
                                                    {"Context Sensitive/Parameter Editing", 2},
                                                    {"Context Sensitive/Worksheet", 3},
                                                    {"Context Sensitive/Worksheet/Node", 3},
                                                    {"Global", 24},
                                                    {"Global/Display", 2},
                                                    {"Global/Movement", 12},
                                                    {"Global/Window", 9}}));

    const struct
    {
        const char *path, *stroke, *label;
    } spots[] = {
        {"Global/Confirm Yes", "-enter", "Hot Key for command 'Confirm'"},
        {"Global/Ungroup", "SC-g", "Hot Key for command 'Ungroup'"},
        {"Global/Select All", "C-a", "Hot Key for command 'Select All'"},
        {"Global/Movement/Zoom Out", "--", "Hot Key for command 'Zoom Out'"},
        {"Global/Window/Replace Render Control", "-F7",
         "Hot Key for command 'Switch View to Render Control View'"},
        {"Context Sensitive/Image Viewer/View Normal Image", "-c",
         "Hot Key for command 'View RGB'"},
        {"Context Sensitive/Worksheet/Node/Create Image Viewer Window", "-1",
         "Hot Key for command 'Create Image Viewer Window'"},
    };
    for (const auto &spot : spots)
    {
        std::string path = std::string("User Interface/Hot Keys/") + spot.path;
        const PREF_Value *value = PREF_Manager::get()->findValue(path.c_str());
        ASSERT_NE(value, nullptr) << spot.path;
        UT_CharString stroke;
        value->getString(stroke);
        EXPECT_STREQ(stroke.buffer(), spot.stroke) << spot.path;
        EXPECT_STREQ(value->getTemplate().getLabel(), spot.label) << spot.path;
    }
}

// Key presses no feel used, with the defaults and the commands registered
// under the names and command contexts the defaults bind.
TEST_F(UIDefaultHotKeys, Strokes)
{
    const int message = CMD_Command::INTERP_MESSAGE;
    ASSERT_TRUE(commands->registerCommand("Close", "", message, "ui_action close", false));
    ASSERT_TRUE(commands->registerCommand("Help", "", message, "ui_action help", false));
    // Stand-ins for the project module's commands.
    ASSERT_TRUE(commands->registerCommand("Current Sample Beginning", "", message,
                                          "ui_action go_home", false));
    ASSERT_TRUE(commands->registerCommand("Current Sample End", "", message,
                                          "ui_action go_center", false));
    ASSERT_TRUE(commands->registerCommand("Zoom In", "Movement", message,
                                          "ui_action increment_value zoom_factor 1", false));
    ASSERT_TRUE(commands->registerCommand("Zoom Out", "Movement", message,
                                          "ui_action decrement_value zoom_factor 1", false));
    EXPECT_EQ(enable(), "");

    ContextFeel nodeView({"Node View"});
    ContextFeel worksheet({"Worksheet"});
    worksheet.setParent(&nodeView);
    ContextFeel editing({"Parameter Editing"});
    editing.setParent(&nodeView);
    ContextFeel plain({});

    const unsigned shift = RE_Event::SHIFT_KEY, ctrl = RE_Event::CTRL_KEY;
    const struct
    {
        const char *what;
        ContextFeel *feel;
        const char *key;
        unsigned state;
        int action;  // -1: nothing runs
    } cases[] = {
        {"Ctrl+w closes", &plain, "w", ctrl, UI_Action::CLOSE},
        {"F1 helps in every window", &plain, "F1", 0, UI_Action::HELP},
        {"F1 in a context", &worksheet, "F1", 0, UI_Action::HELP},
        {"plain w", &plain, "w", 0, -1},
        {"-e innermost Worksheet", &worksheet, "e", 0, UI_Action::CUT},
        {"-e falls to Node View", &editing, "e", 0, UI_Action::DELETE},
        {"-e without a context", &plain, "e", 0, -1},
        {"Shift+<", &plain, "<", shift, UI_Action::GO_HOME},
        {"unshifted <", &plain, "<", 0, -1},
        {"Shift+>", &plain, ">", shift, UI_Action::GO_CENTER},
        {"unshifted >", &plain, ">", 0, -1},
        {"minus zooms out", &plain, "-", 0, UI_Action::DECREMENT_VALUE},
        {"Shift+minus", &plain, "-", shift, -1},
        {"equals zooms in", &plain, "=", 0, UI_Action::INCREMENT_VALUE},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        c.feel->myActions.clear();
        bool ran = mgr->handleKey(press(c.key, c.state), c.feel);
        if (c.action < 0)
        {
            EXPECT_FALSE(ran);
            EXPECT_TRUE(c.feel->myActions.empty());
        }
        else
            EXPECT_EQ(c.feel->myActions, std::vector<int>{c.action});
    }
    EXPECT_STREQ(mgr->getHotKeyText(&plain, command("Movement", "Zoom Out")), "-");
    EXPECT_STREQ(mgr->getHotKeyText(&plain, command("", "Current Sample End")), "Shift->");

    // A stroke the user cleared stays unbound; the others keep theirs.
    ASSERT_TRUE(group(theGlobal)->setString("Close", ""));
    plain.myActions.clear();
    EXPECT_FALSE(mgr->handleKey(press("w", ctrl), &plain));
    mgr->handleKey(press("F1", 0), &plain);
    EXPECT_EQ(plain.myActions, std::vector<int>{UI_Action::HELP});
}
