// The interface settings over "User Interface/Settings": defaults and
// fallbacks, the help-browser lookup in the system search path, autosave
// directory, the help-tag switch.

#include "PI_FileMgr.h"
#include "PI_FileTestSupport.h"
#include "PI_PathCache.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UI_Action.h"
#include "UI_Feel.h"
#include "UI_Settings.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const theVariables[] = {"VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                    "VONK_LAYOUT_PATH",      "VONK_PRESET_PATH",
                                    "VONK_CUSTOMNODE_PATH"};

class UISettings : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        // No per-user directories are made in the home.
        for (const char *name : theVariables)
            setenv(name, dir().c_str(), 1);
        ASSERT_TRUE(PI_PathCache::start());
        makeDirs("bin");
        setSystemPath({});
    }
    void TearDown() override
    {
        UI_Settings::stop();
        for (const char *name : theVariables)
            unsetenv(name);
        PI_FileFixture::TearDown();
    }

    // The system search path holds only a directory with these programs:
    // recorders that note their arguments.
    void setSystemPath(const std::vector<std::string> &programs)
    {
        std::string bin = path("bin");
        for (const char *name : {"netscape", "konqueror", "xdg-open", "mybrowser"})
            remove((bin + "/" + std::string(name)).c_str());
        for (const std::string &name : programs)
        {
            std::string program = bin + "/" + name;
            writeFile(program, "#!/bin/sh\necho \"$@\" >> " + path("recorded") + "\n");
            chmod(program.c_str(), 0755);
        }
        PREF_Group *paths = PREF_Manager::get()->findGroup("User Interface/File Paths");
        ASSERT_NE(paths, nullptr);
        paths->setString("System Search Path", bin.c_str());
        PI_PathCache::get()->prefChanged();
    }

    static PREF_Group *group() { return PREF_Manager::get()->findGroup("User Interface/Settings"); }

    // Starts the settings; what the first read printed.
    std::string start()
    {
        testing::internal::CaptureStdout();
        bool started = UI_Settings::start();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(started);
        return printed;
    }

    // Sets a value of the group, whose change notice the settings handle at
    // once; what they printed.
    static std::string set(const char *name, const char *value)
    {
        testing::internal::CaptureStdout();
        group()->setString(name, value);
        return testing::internal::GetCapturedStdout();
    }
    // Reads the group again; what that printed.
    static std::string reread()
    {
        testing::internal::CaptureStdout();
        UI_Settings::get()->prefChanged();
        return testing::internal::GetCapturedStdout();
    }

    static std::string browser()
    {
        const char *p = UI_Settings::get()->getHelpBrowser();
        return p ? p : "(none)";
    }
    // The browser as a help request finds it, and what the search printed.
    static std::pair<std::string, std::string> askBrowser()
    {
        testing::internal::CaptureStdout();
        std::string found = browser();
        return {found, testing::internal::GetCapturedStdout()};
    }
};

TEST_F(UISettings, DefaultsDeclaredAndRead)
{
    setSystemPath({"netscape"});
    EXPECT_EQ(UI_Settings::get(), nullptr);
    EXPECT_EQ(start(), "");
    UI_Settings *s = UI_Settings::get();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(UI_Settings::start());

    EXPECT_EQ(s->getMouseSensitivity(), 3);
    EXPECT_FLOAT_EQ(s->getDoubleClickTimeout(), 0.5f);
    EXPECT_FLOAT_EQ(s->getMarkingMenuDelay(), 0.2f);
    EXPECT_EQ(browser(), path("bin/netscape"));
    EXPECT_TRUE(s->getHelpTagEnable());
    EXPECT_FLOAT_EQ(s->getHelpTagStartTimeout(), 1.0f);
    EXPECT_FLOAT_EQ(s->getButtonRepeatDelay(), 0.3f);
    EXPECT_FLOAT_EQ(s->getButtonRepeatSpeed(), 0.1f);
    EXPECT_EQ(s->getWindowBorderSensitivity(), 10);
    EXPECT_TRUE(s->getAutosaveEnable());
    EXPECT_EQ(s->getAutosaveInterval(), 60);
    EXPECT_EQ(s->getAutosavesToKeep(), 20);
    EXPECT_EQ(s->getAutosaveDaysToKeep(), 7);
    EXPECT_STREQ(s->getAutosaveDirectory(), "~/.vonk/autosave");
    EXPECT_STREQ(s->getAutosaveFileManager(), "filemanager");
    EXPECT_FLOAT_EQ(s->getNudgeSizeSmall(), 1.0f);
    EXPECT_FLOAT_EQ(s->getNudgeSizeLarge(), 4.0f);
    EXPECT_FLOAT_EQ(s->getPanSizeSmall(), 10.0f);
    EXPECT_FLOAT_EQ(s->getPanSizeLarge(), 40.0f);

    // The group holds the eighteen declarations in order: type, slider
    // range (none: both 0), plain presentation.
    struct Decl
    {
        const char *name;
        int type;
        float lo, hi;
    };
    typedef PREF_Template T;
    const Decl decls[] = {
        {"Autosave Days To Keep", T::INT, 1, 30},   {"Autosave Directory", T::PATH, 0, 0},
        {"Autosave Enable", T::TOGGLE, 0, 0},       {"Autosave Interval", T::INT, 10, 300},
        {"Autosaves To Keep", T::INT, 1, 100},      {"Button Repeat Delay", T::FLOAT, 0.01f, 1},
        {"Button Repeat Speed", T::FLOAT, 0.01f, 1}, {"Double Click Timeout", T::FLOAT, 0.01f, 1},
        {"Help Browser", T::STRING, 0, 0},          {"Help Tag Enable", T::TOGGLE, 0, 0},
        {"Help Tag Start Timeout", T::FLOAT, 0.01f, 2}, {"Marking Menu Delay", T::FLOAT, 0.01f, 1},
        {"Mouse Sensitivity", T::INT, 1, 10},       {"Nudge Size (Large)", T::FLOAT, 0, 20},
        {"Nudge Size (Small)", T::FLOAT, 0, 4},     {"Pan Size (Large)", T::FLOAT, 0, 100},
        {"Pan Size (Small)", T::FLOAT, 0, 100},     {"Window Border Sensitivity", T::INT, 1, 20},
    };
    auto it = group()->childBegin();
    for (const Decl &d : decls)
    {
        ASSERT_NE(it, group()->childEnd()) << d.name;
        const PREF_Template &t = (*it++)->getTemplate();
        EXPECT_STREQ(t.getName(), d.name);
        EXPECT_EQ(t.getType(), d.type) << d.name;
        EXPECT_EQ(t.getFlags(), int(T::FLAGS_NONE)) << d.name;
        EXPECT_NE(t.getLabel(), nullptr) << d.name;
        const PRM_DeclRange *range = t.getRange();
        EXPECT_EQ(range != nullptr, d.lo != d.hi) << d.name;
        if (!range)
            continue;
        EXPECT_TRUE(range->getClampMin() && !range->getClampMax()) << d.name;
        EXPECT_EQ(range->getMin().getType(),
                  d.type == T::INT ? UT_Value::INT : UT_Value::FLOAT) << d.name;
        float lo = d.type == T::INT ? float(range->getMin().getInt()) : range->getMin().getFloat();
        float hi = d.type == T::INT ? float(range->getMax().getInt()) : range->getMax().getFloat();
        EXPECT_FLOAT_EQ(lo, d.lo) << d.name;
        EXPECT_FLOAT_EQ(hi, d.hi) << d.name;
    }
    EXPECT_EQ(it, group()->childEnd());
    EXPECT_STREQ(group()->getTemplate().getLabel(), "General User Interface Settings");
    UT_CharString text;
    ASSERT_TRUE(group()->getString("Autosave Directory", text));
    EXPECT_STREQ(text.buffer(), "filemanager|~/.vonk/autosave");

    UI_Settings::stop();
    EXPECT_EQ(UI_Settings::get(), nullptr);
    EXPECT_EQ(group(), nullptr);
}

// Values that do not read fall back; so does an autosave directory that is
// not exactly a file manager and a path.
TEST_F(UISettings, UnreadableValuesFallBack)
{
    start();
    UI_Settings *s = UI_Settings::get();
    struct Case
    {
        const char *name, *value;
    };
    const Case cases[] = {
        {"Mouse Sensitivity", "many"},   {"Double Click Timeout", "nan"},
        {"Pan Size (Large)", "inf"},     {"Autosave Enable", "sometimes"},
        {"Autosave Interval", "9999999999"},
    };
    for (const Case &c : cases)
        set(c.name, c.value);
    EXPECT_EQ(s->getMouseSensitivity(), 3);
    EXPECT_FLOAT_EQ(s->getDoubleClickTimeout(), 0.5f);
    EXPECT_FLOAT_EQ(s->getPanSizeLarge(), 40.0f);
    EXPECT_TRUE(s->getAutosaveEnable());
    EXPECT_EQ(s->getAutosaveInterval(), 60);
    set("Mouse Sensitivity", "7");
    EXPECT_EQ(s->getMouseSensitivity(), 7);

    struct Dir
    {
        const char *value, *manager, *directory;
    };
    const Dir dirs[] = {
        {"fm2|/tmp/autosaves", "fm2", "/tmp/autosaves"},
        {"~/.vonk/autosave", "filemanager", "~/.vonk/autosave/2.2"},
        {"a|b|c", "filemanager", "~/.vonk/autosave/2.2"},
        {"", "filemanager", "~/.vonk/autosave/2.2"},
    };
    for (const Dir &d : dirs)
    {
        set("Autosave Directory", d.value);
        EXPECT_STREQ(s->getAutosaveFileManager(), d.manager) << d.value;
        EXPECT_STREQ(s->getAutosaveDirectory(), d.directory) << d.value;
    }
}

// Every ranged item is read inside its declared range: past either end it
// is the nearer bound (an autosave interval of 0 would re-arm its timer at
// once and spin).
TEST_F(UISettings, RangedValuesAreClamped)
{
    start();
    UI_Settings *s = UI_Settings::get();
    struct Case
    {
        const char *name;
        double lo, hi;
        std::function<double()> read;
    };
    const Case cases[] = {
        {"Autosave Days To Keep", 1, 30, [s] { return double(s->getAutosaveDaysToKeep()); }},
        {"Autosave Interval", 10, 300, [s] { return double(s->getAutosaveInterval()); }},
        {"Autosaves To Keep", 1, 100, [s] { return double(s->getAutosavesToKeep()); }},
        {"Button Repeat Delay", 0.01, 1, [s] { return double(s->getButtonRepeatDelay()); }},
        {"Button Repeat Speed", 0.01, 1, [s] { return double(s->getButtonRepeatSpeed()); }},
        {"Double Click Timeout", 0.01, 1, [s] { return double(s->getDoubleClickTimeout()); }},
        {"Help Tag Start Timeout", 0.01, 2, [s] { return double(s->getHelpTagStartTimeout()); }},
        {"Marking Menu Delay", 0.01, 1, [s] { return double(s->getMarkingMenuDelay()); }},
        {"Mouse Sensitivity", 1, 10, [s] { return double(s->getMouseSensitivity()); }},
        {"Nudge Size (Large)", 0, 20, [s] { return double(s->getNudgeSizeLarge()); }},
        {"Nudge Size (Small)", 0, 4, [s] { return double(s->getNudgeSizeSmall()); }},
        {"Pan Size (Large)", 0, 100, [s] { return double(s->getPanSizeLarge()); }},
        {"Pan Size (Small)", 0, 100, [s] { return double(s->getPanSizeSmall()); }},
        {"Window Border Sensitivity", 1, 20,
         [s] { return double(s->getWindowBorderSensitivity()); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        set(c.name, "-5");
        EXPECT_NEAR(c.read(), c.lo, 1e-6);
        set(c.name, "0");
        EXPECT_NEAR(c.read(), c.lo, 1e-6);
        set(c.name, "1000000");
        EXPECT_NEAR(c.read(), c.hi, 1e-6);
        // Inside the range the value is kept.
        const std::string inside = std::to_string(int(c.hi));
        set(c.name, inside.c_str());
        EXPECT_NEAR(c.read(), c.hi, 1e-6);
    }
}

// The browser chosen, else the default, else the alternate, else the
// desktop's opener, in the system search path; what the first request after
// each read prints. The cases run one after the other on one instance, so a
// path found before must not linger.
TEST_F(UISettings, HelpBrowserLookup)
{
    start();
    struct Case
    {
        std::vector<std::string> programs;
        const char *chosen;
        const char *printed;
        const char *found;
    };
    const Case cases[] = {
        {{"netscape"}, "", "", "netscape"},
        {{"konqueror"}, "",
         "Unable to find help browser 'netscape' in path, using alternate browser "
         "'konqueror'\n",
         "konqueror"},
        {{"xdg-open"}, "",
         "Unable to find help browser 'netscape' in path, using alternate browser "
         "'xdg-open'\n",
         "xdg-open"},
        {{"netscape", "mybrowser"}, "mybrowser", "", "mybrowser"},
        {{"netscape"}, "mybrowser",
         "Unable to find help browser 'mybrowser' in path, using alternate browser "
         "'netscape'\n",
         "netscape"},
        {{"konqueror", "xdg-open"}, "mybrowser",
         "Unable to find help browser 'mybrowser' in path, using alternate browser "
         "'konqueror'\n",
         "konqueror"},
        {{"xdg-open"}, "mybrowser",
         "Unable to find help browser 'mybrowser' in path, using alternate browser "
         "'xdg-open'\n",
         "xdg-open"},
        {{}, "mybrowser", "Unable to find help browser 'mybrowser' in path\n", nullptr},
        {{}, "", "Unable to find help browser 'netscape' in path\n", nullptr},
        // The system default looks for the default, the alternate and the
        // opener, silently.
        {{"mybrowser", "konqueror"}, "<System Default>", "", "konqueror"},
        {{"mybrowser", "netscape", "konqueror"}, "<System Default>", "", "netscape"},
        {{"mybrowser", "xdg-open"}, "<System Default>", "", "xdg-open"},
        {{"mybrowser"}, "<System Default>", "", nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string("chosen '") + c.chosen + "'");
        setSystemPath(c.programs);
        // Reading the group searches nothing and prints nothing.
        EXPECT_EQ(set("Help Browser", c.chosen), "");
        EXPECT_EQ(reread(), "");
        const std::string found = c.found ? path("bin/") + c.found : "(none)";
        EXPECT_EQ(askBrowser(), std::make_pair(found, std::string(c.printed)));
        // Once searched, the answer stands until the next read.
        EXPECT_EQ(askBrowser(), std::make_pair(found, std::string()));
        EXPECT_EQ(reread(), "");
        EXPECT_EQ(askBrowser(), std::make_pair(found, std::string(c.printed)));
    }
}

// Starting makes no search: a browser put in the path after the start is
// the one the first help request finds, and the lookup is one look per
// path entry, never a listing of the directory.
TEST_F(UISettings, HelpBrowserIsSoughtWhenFirstAskedFor)
{
    const unsigned long listings = PI_FileMgr::getListings();
    EXPECT_EQ(start(), "");
    setSystemPath({"konqueror"});
    EXPECT_EQ(askBrowser(),
              std::make_pair(path("bin/konqueror"),
                             std::string("Unable to find help browser 'netscape' in path, using "
                                         "alternate browser 'konqueror'\n")));
    EXPECT_EQ(PI_FileMgr::getListings(), listings);
}

TEST_F(UISettings, HelpTagSwitch)
{
    start();
    UI_Settings *s = UI_Settings::get();
    ASSERT_TRUE(s->getHelpTagEnable());
    // The value changes, and its change notice brings it to the field.
    testing::internal::CaptureStdout();
    UI_Settings::setHelpTagEnable(false);
    bool on = true;
    ASSERT_TRUE(group()->getBool("Help Tag Enable", on));
    EXPECT_FALSE(on);
    EXPECT_FALSE(s->getHelpTagEnable());
    UI_Settings::setHelpTagEnable(true);
    EXPECT_TRUE(s->getHelpTagEnable());
    // Re-reading searches for no browser: nothing is printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Without the group nothing happens.
    UI_Settings::stop();
    UI_Settings::setHelpTagEnable(false);
    EXPECT_EQ(group(), nullptr);
}

// A "help" request is served by the nearest feel up the chain with a help
// file: a file found in the help search path opens as one "file://"
// argument of the configured browser; one found nowhere is reported and
// starts nothing.
TEST_F(UISettings, HelpRequestsOpenTheBrowser)
{
    setSystemPath({"mybrowser"});
    std::string recorder = path("bin/mybrowser");
    writeFile(recorder, "#!/bin/sh\necho \"$#:$1\" >> " + path("help-args") + "\n");
    chmod(recorder.c_str(), 0755);
    makeDirs("help");
    writeFile(path("help/page.html"), "<html></html>");
    PREF_Group *paths = PREF_Manager::get()->findGroup("User Interface/File Paths");
    ASSERT_NE(paths, nullptr);
    paths->setString("Help Search Path", path("help").c_str());
    PI_PathCache::get()->prefChanged();
    start();
    set("Help Browser", "mybrowser");
    ASSERT_EQ(browser(), recorder);

    UI_Feel parent(nullptr, 10, 10), child(nullptr, 5, 5);
    child.setParent(&parent);
    parent.setHelpFile("page.html");
    UI_Action help(MSG_Address(), UI_Action::HELP);
    delete child.handleMessage(&help);
    // The browser runs on its own; wait (bounded) for its record.
    std::string recorded;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         recorded.empty() && std::chrono::steady_clock::now() < until;)
    {
        if (exists(path("help-args")))
            recorded = readFile(path("help-args"));
        if (recorded.empty())
            usleep(10000);
    }
    EXPECT_EQ(recorded, "1:file://" + path("help/page.html") + "\n");

    parent.setHelpFile("missing.html");
    testing::internal::CaptureStdout();
    delete child.handleMessage(&help);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Help file 'missing.html' could not be found\n");
    child.setParent(nullptr);
}

} // namespace
