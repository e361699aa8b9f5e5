// The toolbars of an overlay plug-in, from the test plug-in overlay_test
// loaded by the plug-in manager: the dock child creators and the options
// the viewer's start makes of them, the controls a toolbar strip builds,
// the plug-in hearing of changes and button presses, the overlay's
// "tag.param" calls reaching an open strip, and the node-only requests
// refused by both contexts, byte for byte.

#include "CMD_Manager.h"
#include "DC_ParmButton.h"
#include "DC_ParmIconButton.h"
#include "DC_ParmMenu.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "IS_TestSupport.h"
#include "IV_Action.h"
#include "IV_Dock.h"
#include "IV_DockPlugin.h"
#include "IV_DockPluginContext.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayContext.h"
#include "IV_OverlayCreator.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "PI_ContextScope.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "RE_Event.h"
#include "SI_ButtonStrip.h"
#include "SI_IconButton.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "UI_Value.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include "IV_TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class IVToolbars : public IV_Fixture
{
protected:
    void SetUp() override
    {
        IV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        log = path("toolbar.log");
        std::remove(log.c_str());
        setenv("VONK_OVERLAY_TEST_LOG", log.c_str(), 1);
        unsetenv("VONK_OVERLAY_TEST_CALL");
        ownHelp = !UT_PopupHelpMgr::get();
        if (ownHelp)
        {
            ASSERT_TRUE(UT_PopupHelpMgr::start());
        }
        ASSERT_TRUE(SI_Icons::start());
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(IV_loadPlugins({VONK_OVERLAY_TEST_PLUGIN}));
        testing::internal::CaptureStdout();
        const bool ok = IV_Dock::start();
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << out;
        state = new IV_State;
        dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                         nullptr, true, true);
    }
    void TearDown() override
    {
        dock.reset();
        testing::internal::CaptureStdout();
        IV_Dock::stop();
        testing::internal::GetCapturedStdout();
        SI_Looks::stop();
        SI_Icons::stop();
        if (ownHelp)
            UT_PopupHelpMgr::stop();
        unsetenv("VONK_OVERLAY_TEST_LOG");
        unsetenv("VONK_OVERLAY_TEST_CALL");
        IV_Action::registerType();
        IV_Notify::registerType();
        IV_Fixture::TearDown();
    }
    // A strip of the toolbar made as the dock makes it, kept by the test.
    std::unique_ptr<IV_DockPlugin> strip(const char *tag, std::string *printed = nullptr)
    {
        DOCK_ChildCreator *creator = IV_PluginObject::findToolbarCreator(tag);
        EXPECT_NE(creator, nullptr) << tag;
        if (!creator)
            return nullptr;
        testing::internal::CaptureStdout();
        DOCK_Child *child = creator->create(tag, dock.get(), false);
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = out;
        auto *made = dynamic_cast<IV_DockPlugin *>(child);
        EXPECT_NE(made, nullptr);
        return std::unique_ptr<IV_DockPlugin>(made);
    }
    // Opens the toolbar's strip in the dock, as its "Open" command does.
    IV_DockPlugin *open(const char *tag)
    {
        UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
        request.setWindowType(tag);
        dock->handleMessage(&request);
        pump();
        DOCK_ChildCreator *creator = IV_PluginObject::findToolbarCreator(tag);
        return creator ? dynamic_cast<IV_DockPlugin *>(dock->findChild(creator->getId()))
                       : nullptr;
    }
    std::string readLog() const
    {
        std::string out;
        if (FILE *f = std::fopen(log.c_str(), "r"))
        {
            char buffer[512];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                out.append(buffer, n);
            std::fclose(f);
        }
        return out;
    }
    void clearLog() const { std::remove(log.c_str()); }
    static UI_Value *valueOf(IV_DockPlugin &s, const char *name)
    {
        const IV_DockPluginContext::Entry *entry = s.getContext()->find(name);
        return entry ? entry->value : nullptr;
    }
    static UI_Feel *controlOf(IV_DockPlugin &s, const char *name)
    {
        const IV_DockPluginContext::Entry *entry = s.getContext()->find(name);
        return entry ? entry->control : nullptr;
    }
    // The plug-in overlay shown in the dock, its toolbars opened with it.
    IV_PluginObject *showOverlay()
    {
        IV_OverlayCreator *creator = IV_PluginObject::findOverlayCreator("overlay_test");
        EXPECT_NE(creator, nullptr);
        // The mixed toolbar refuses its plain toggle as it opens.
        testing::internal::CaptureStdout();
        dock->showOverlay(creator);
        pump();
        testing::internal::GetCapturedStdout();
        IV_Overlay *overlay = dock->findOverlay(creator);
        return overlay && overlay->getNumChildren() > 0
                   ? dynamic_cast<IV_PluginObject *>(overlay->getChild(0))
                   : nullptr;
    }

    std::string log;
    bool ownHelp = false;
    IV_State *state = nullptr;
    std::unique_ptr<IV_Dock> dock;
};

// An in-process overlay plug-in "second" (or a node overlay "nodebar")
// whose one toolbar has the tag "otbar" too.
void
secondDraw(void *, int)
{
}
const char *const theSecondItems[] = {"A", "B", nullptr};
int
secondToolbar()
{
    fpiStartToolbar();
    fpiAddMenu("other", "Other", 0, theSecondItems, "", "");
    fpiEndToolbar("otbar", "Second Bar", 3, 0, 0);
    return 1;
}
CPI_OverlayInfo
secondRecord(const char *name, const char *nodeType)
{
    CPI_OverlayInfo info{};
    info.name = name;
    info.label = name;
    info.vendor = "test";
    info.version = "1";
    info.initialize = secondToolbar;
    info.draw = secondDraw;
    info.text = nodeType;
    return info;
}

std::vector<std::string>
names(const IV_DockPluginContext &context)
{
    std::vector<std::string> out;
    for (const auto &entry : context.getEntries())
        out.push_back(entry.first);
    return out;
}

} // namespace

// The start makes one child creator per toolbar, in tag order, with the
// docking side in the flags and each option keeping it off two sides; the
// overlay type lists them as options and the strips get their commands.
TEST_F(IVToolbars, EachToolbarIsADockChildKindAndAnOptionOfItsOverlay)
{
    std::vector<std::string> tags;
    for (const auto &entry : IV_PluginObject::getToolbars())
        tags.push_back(entry.second.tag);
    EXPECT_EQ(tags, std::vector<std::string>({"otbar", "otdup", "otmix"}));
    const struct
    {
        const char *tag;
        const char *label;
        uint32_t flags;
    } cases[] = {
        {"otbar", "Overlay Test Bar", 0x20281u | (2u << 28)},
        {"otmix", "Overlay Test Mix", 0x20281u | 0x8u | (1u << 28)},
        {"otdup", "Overlay Test Dup", 0x20281u | 0x4u | (3u << 28)},
    };
    std::vector<int> indices;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.tag);
        DOCK_ChildCreator *creator = IV_PluginObject::findToolbarCreator(c.tag);
        ASSERT_NE(creator, nullptr);
        EXPECT_STREQ(creator->getLabel(), c.label);
        EXPECT_EQ(creator->getFlags(), c.flags);
        EXPECT_EQ(creator->getId().getDockType(), int(IV_Dock::DOCK_TYPE));
        EXPECT_EQ(creator->getId().getKind(), int(DOCK_ChildId::KIND_STRIP));
        EXPECT_GE(creator->getId().getIndex(), 100);
        indices.push_back(creator->getId().getIndex());
        EXPECT_EQ(DOCK_ChildCreator::findByTag(c.tag), creator);
        const std::string command = std::string("Open ") + c.label;
        EXPECT_NE(CMD_Manager::get()->findCommand("Window", command.c_str()), nullptr);
    }
    EXPECT_NE(indices[0], indices[1]);
    EXPECT_NE(indices[1], indices[2]);
    EXPECT_EQ(IV_PluginObject::findToolbarCreator("nosuch"), nullptr);
    EXPECT_EQ(IV_PluginObject::findToolbarCreator(nullptr), nullptr);

    IV_OverlayCreator *overlay = IV_PluginObject::findOverlayCreator("overlay_test");
    ASSERT_NE(overlay, nullptr);
    std::vector<std::string> options;
    for (const IV_OverlayCreator::Option &option : overlay->getOptions())
        options.push_back(std::string(option.name.buffer()) + " " + std::to_string(option.first) +
                          " " + std::to_string(option.second));
    EXPECT_EQ(options, std::vector<std::string>({"otbar 1 10", "otmix 0 10", "otdup 2 10"}));
}

// A toolbar of every widget code gets one control each, of the kind the
// code names, with its help tag and its declared default; a plain toggle
// is refused with one message and skipped; two controls on one name leave
// the later in the context.
TEST_F(IVToolbars, TheStripBuildsOneControlPerShownParameter)
{
    std::string printed;
    std::unique_ptr<IV_DockPlugin> bar = strip("otbar", &printed);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(printed, "");
    ASSERT_NE(bar->getToolbar(), nullptr);
    ASSERT_NE(bar->getInstance(), nullptr);
    EXPECT_STREQ(bar->getTag(), "otbar");
    IV_DockPluginContext &context = *bar->getContext();
    EXPECT_EQ(names(context),
              std::vector<std::string>({"mode", "pick", "reset", "show", "side", "snap"}));
    EXPECT_NE(dynamic_cast<SI_IconButton *>(controlOf(*bar, "show")), nullptr);
    EXPECT_NE(dynamic_cast<DC_ParmMenu *>(controlOf(*bar, "mode")), nullptr);
    auto *side = dynamic_cast<SI_ButtonStrip *>(controlOf(*bar, "side"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->getNumChildren(), 2);
    EXPECT_NE(dynamic_cast<SI_ButtonStrip *>(controlOf(*bar, "pick")), nullptr);
    EXPECT_NE(dynamic_cast<DC_ParmIconButton *>(controlOf(*bar, "snap")), nullptr);
    EXPECT_NE(dynamic_cast<DC_ParmButton *>(controlOf(*bar, "reset")), nullptr);
    EXPECT_STREQ(controlOf(*bar, "mode")->getHelpKey(), "overlay_overlay_test.mode");
    EXPECT_EQ(bar->getControls()->getNumChildren(), 6);
    UT_Value value;
    for (const auto &expect : {std::make_pair("show", 1), std::make_pair("mode", 1),
                               std::make_pair("side", 0), std::make_pair("pick", 1)})
    {
        SCOPED_TRACE(expect.first);
        ASSERT_TRUE(context.getParmValue(value, expect.first, UT_Frame(1.0f)));
        EXPECT_EQ(value.getInt(), expect.second);
    }
    EXPECT_FALSE(context.getParmValue(value, "nosuch", UT_Frame(1.0f)));

    std::unique_ptr<IV_DockPlugin> mix = strip("otmix", &printed);
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(printed, "Can't add this type of parameter to toolbars");
    EXPECT_EQ(names(*mix->getContext()), std::vector<std::string>({"choice", "go"}));
    EXPECT_EQ(mix->getControls()->getNumChildren(), 2);

    std::unique_ptr<IV_DockPlugin> dup = strip("otdup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(names(*dup->getContext()), std::vector<std::string>({"dup"}));
    EXPECT_EQ(dup->getControls()->getNumChildren(), 2);
    EXPECT_NE(dynamic_cast<SI_IconButton *>(controlOf(*dup, "dup")), nullptr) << "the later";
}

// A toggle or a button strip changed by the user tells the plug-in's
// parameter function, which reads the new value by the plain name; a menu
// tells it itself. Setting the value it has already answers true without
// a notice; another value is set and announced.
TEST_F(IVToolbars, ChangesReachTheParameterFunction)
{
    std::unique_ptr<IV_DockPlugin> bar = strip("otbar");
    ASSERT_NE(bar, nullptr);
    IV_DockPluginContext &context = *bar->getContext();
    UI_Value *side = valueOf(*bar, "side");
    ASSERT_NE(side, nullptr);
    side->setInt(1);
    side->changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(readLog(), "parm side 1\n");

    clearLog();
    EXPECT_TRUE(context.setParmValue(UT_Value(1), "side", UT_Frame(1.0f), true));
    EXPECT_TRUE(context.setParmValue(UT_Value(1.0f), "side", UT_Frame(1.0f), true));
    pump();
    EXPECT_EQ(readLog(), "") << "the same value: no notice";
    EXPECT_TRUE(context.setParmValue(UT_Value(0.2f), "side", UT_Frame(1.0f), true));
    pump();
    EXPECT_EQ(side->getInt(), 0);
    EXPECT_EQ(side->getType(), UT_Value::INT) << "a float keeps the strip an index";
    EXPECT_EQ(readLog(), "parm side 0\n");
    EXPECT_FALSE(context.setParmValue(UT_Value(1), "nosuch", UT_Frame(1.0f), true));

    clearLog();
    UI_Value *mode = valueOf(*bar, "mode");
    ASSERT_NE(mode, nullptr);
    mode->setInt(0);
    mode->changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(readLog(), "parm mode 0\n");

    clearLog();
    UI_Value *show = valueOf(*bar, "show");
    show->setInt(0);
    show->changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(readLog(), "parm show 0\n");

    // Of two controls on one name only the later's value is reported.
    std::unique_ptr<IV_DockPlugin> dup = strip("otdup");
    ASSERT_NE(dup, nullptr);
    // The first control sits in its labelled row.
    auto *firstRow = dynamic_cast<UI_Container *>(dup->getControls()->getChild(0));
    ASSERT_NE(firstRow, nullptr);
    auto *first = dynamic_cast<SI_ButtonStrip *>(firstRow->getChild(1));
    ASSERT_NE(first, nullptr);
    clearLog();
    first->getValue()->setInt(1);
    first->getValue()->changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(readLog(), "");
    UI_Value *later = valueOf(*dup, "dup");
    later->setInt(1);
    later->changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(readLog(), "parm dup 1\n");
}

// Enabling greys a control out and back in; a name without a control
// answers false. A clone sees the same entries and, outliving the strip,
// finds none.
TEST_F(IVToolbars, EnablingAndClonesOfTheContext)
{
    std::unique_ptr<IV_DockPlugin> bar = strip("otbar");
    ASSERT_NE(bar, nullptr);
    IV_DockPluginContext &context = *bar->getContext();
    UI_Feel *reset = controlOf(*bar, "reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_TRUE(context.enableParm(false, "reset"));
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_TRUE(context.enableParm(true, "reset"));
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(context.enableParm(false, "nosuch"));
    EXPECT_TRUE(context.canSetParameter("reset", UT_Frame(1.0f)));
    EXPECT_FALSE(context.canSetParameter("nosuch", UT_Frame(1.0f)));

    std::unique_ptr<PI_EvalContext> copy(context.clone());
    auto *clone = dynamic_cast<IV_DockPluginContext *>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(context.ownsValues());
    EXPECT_FALSE(clone->ownsValues());
    EXPECT_EQ(clone->getState(), state);
    EXPECT_EQ(clone->find("side"), context.find("side")) << "the same entry";
    UT_Value value;
    EXPECT_TRUE(clone->getParmValue(value, "mode", UT_Frame(1.0f)));
    bar.reset();
    EXPECT_FALSE(clone->getParmValue(value, "mode", UT_Frame(1.0f)));
    EXPECT_TRUE(clone->getEntries().empty());
}

// A command button calls the plug-in's button function with the toolbar's
// tag, its name, the viewer's current time rounded to a whole frame and
// the strip's instance value, under the strip's context; an address that
// names no strip does nothing.
TEST_F(IVToolbars, ButtonsCallTheirFunctionWithTheViewersTime)
{
    IV_DockPlugin *bar = open("otbar");
    ASSERT_NE(bar, nullptr);
    state->setCurrentTime(UT_Frame(12.4f));
    pump();
    auto *reset = dynamic_cast<DC_ParmButton *>(controlOf(*bar, "reset"));
    auto *snap = dynamic_cast<DC_ParmIconButton *>(controlOf(*bar, "snap"));
    ASSERT_TRUE(reset && snap);
    EXPECT_FLOAT_EQ(float(reset->getFrame()), 12.4f);
    setenv("VONK_OVERLAY_TEST_CALL", "get side", 1);
    IV_DockPlugin::runButton(bar->getAddress(), reset->getParmName(), reset->getFrame());
    state->setCurrentTime(UT_Frame(3.6f));
    pump();
    IV_DockPlugin::runButton(bar->getAddress(), snap->getParmName(), snap->getFrame());
    EXPECT_EQ(readLog(), "button otbar reset 12.0 1\n"
                         "got side 0\n"
                         "button otbar snap 4.0 1\n"
                         "got side 0\n");

    clearLog();
    const MSG_Address gone = bar->getAddress();
    UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE, gone);
    dock->handleMessage(&close);
    pump();
    IV_DockPlugin::runButton(gone, "reset", UT_Frame(1.0f));
    IV_DockPlugin::runButton(dock->getAddress(), "reset", UT_Frame(1.0f));
    EXPECT_EQ(readLog(), "");
}

// The overlay's calls name toolbar parameters "tag.param": an open strip
// of the tag answers them (its value, a set that its parameter function
// hears, enabling), a closed one or an unknown name gives false; the
// overlay's drawing follows the toolbar's toggle.
TEST_F(IVToolbars, OverlayCallsReachTheOpenToolbars)
{
    IV_PluginObject *object = showOverlay();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getToolbarRefs().size(), 3u);
    // Switching the overlay on opened its three toolbars.
    IV_DockPlugin *bar = nullptr;
    for (const char *tag : {"otbar", "otmix", "otdup"})
    {
        DOCK_Child *view = dock->findChild(IV_PluginObject::findToolbarCreator(tag)->getId());
        EXPECT_TRUE(view && view->isOpen()) << tag;
        if (view && std::string(tag) == "otbar")
            bar = dynamic_cast<IV_DockPlugin *>(view);
    }
    ASSERT_NE(bar, nullptr);
    std::unique_ptr<IV_OverlayContext> context(object->createContext());
    UT_Value value;
    EXPECT_TRUE(context->getParmValue(value, "otbar.mode", UT_Frame(1.0f)));
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_TRUE(context->getParmValue(value, "otmix.choice", UT_Frame(1.0f)));
    EXPECT_FALSE(context->getParmValue(value, "otbar.nosuch", UT_Frame(1.0f)));
    EXPECT_FALSE(context->getParmValue(value, "nobar.mode", UT_Frame(1.0f)));
    EXPECT_FALSE(context->getParmValue(value, "mode", UT_Frame(1.0f)));
    EXPECT_TRUE(context->canSetParameter("otbar.side", UT_Frame(1.0f)));

    // From inside the plug-in, through the press function.
    RE_Event press(object->getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 5, 5);
    for (const char *call : {"get otbar.side", "set otbar.side 1", "get otbar.side",
                             "set otbar.side 1", "enable otbar.reset 0"})
    {
        setenv("VONK_OVERLAY_TEST_CALL", call, 1);
        object->leftPress(press);
        pump();
    }
    const std::string lines = readLog();
    EXPECT_NE(lines.find("got otbar.side 0\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("set otbar.side 1\nparm side 1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("got otbar.side 1\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("parm side 1\n", lines.find("got otbar.side 1\n")), std::string::npos)
        << "the same value again: no notice\n"
        << lines;
    EXPECT_NE(lines.find("canset otbar.reset 1\n"), std::string::npos) << lines;
    EXPECT_FALSE(controlOf(*bar, "reset")->isEnabled());

    // The toolbar's toggle switches the overlay's box off.
    valueOf(*bar, "show")->setInt(0);
    {
        std::unique_ptr<IV_OverlayContext> now(object->createContext());
        EXPECT_TRUE(now->getParmValue(value, "otbar.show", UT_Frame(1.0f)));
        EXPECT_EQ(value.getInt(), 0);
    }

    // Closed, the strip answers nothing.
    UI_WindowActionTarget close(MSG_Address(), UI_WindowAction::WINDOW_CLOSE, bar->getAddress());
    dock->handleMessage(&close);
    pump();
    EXPECT_FALSE(context->getParmValue(value, "otbar.mode", UT_Frame(1.0f)));
    EXPECT_TRUE(context->getParmValue(value, "otmix.choice", UT_Frame(1.0f)));
}

// The node-only requests of the plug-in, made from a toolbar's button and
// from the overlay's press, print the same texts byte for byte through
// both contexts and are refused; binary parameters are refused by the
// toolbar, which the overlay's "otbar.blob" reaches.
TEST_F(IVToolbars, NodeOnlyRequestsAreRefusedByBothContexts)
{
    IV_PluginObject *object = showOverlay();
    ASSERT_NE(object, nullptr);
    DOCK_Child *view = dock->findChild(IV_PluginObject::findToolbarCreator("otbar")->getId());
    auto *bar = dynamic_cast<IV_DockPlugin *>(view);
    ASSERT_NE(bar, nullptr);
    auto *reset = dynamic_cast<DC_ParmButton *>(controlOf(*bar, "reset"));
    ASSERT_NE(reset, nullptr);
    const char *const texts[] = {
        "Toolbar plugins cannot have sequence range parms\n",
        "Toolbar plugins cannot have sequence range parms\n",
        "isParmUserSet shouldn't be called here\n",
        "getNumInputs should not be called here\n",
        "addInput should not be called here\n",
        " removeInput should not be called here\n",
        "addVarListGroup should not be called here\n",
        "removeVarListGroup should not be called here\n",
        "moveVarListGroup should not be called here\n",
        "getVarListSize should not be called here\n",
        "isInputConnected should not be called here\n",
        "Toolbar plugins cannot get the global frame range",
        "getInputDesc should not be called here",
        "getInputFullSize should not be called here\n",
        "getInputRange should not be called here\n",
        "Toolbar plugins cannot have binary parameters",
        "Toolbar plugins cannot have binary parameters\n",
    };
    RE_Event press(object->getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 5, 5);
    const struct
    {
        const char *context;
        std::function<void()> run;
    } callers[] = {
        {"IV_DockPluginContext",
         [&] { IV_DockPlugin::runButton(bar->getAddress(), "reset", UT_Frame(1.0f)); }},
        {"IV_OverlayContext", [&] { object->leftPress(press); }},
    };
    for (const auto &caller : callers)
        for (int i = 0; i < int(sizeof texts / sizeof texts[0]); ++i)
        {
            SCOPED_TRACE(std::string(caller.context) + " request " + std::to_string(i));
            setenv("VONK_OVERLAY_TEST_CALL", ("refuse " + std::to_string(i)).c_str(), 1);
            clearLog();
            testing::internal::CaptureStdout();
            caller.run();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), texts[i]);
            const std::string lines = readLog();
            EXPECT_NE(lines.find("refused " + std::to_string(i) + " 0\n"), std::string::npos)
                << lines;
        }
}

// Two plug-ins with a toolbar of the same tag get a child creator each,
// kept apart by plug-in; each overlay type names its own, and the strip of
// each holds its own plug-in's parameters. A node overlay's toolbar makes
// no creator.
TEST_F(IVToolbars, ToolbarsOfOneTagInTwoPluginsStayApart)
{
    dock.reset();
    testing::internal::CaptureStdout();
    IV_Dock::stop();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    ASSERT_TRUE(mgr->addOverlay(new PI_PluginOverlay(secondRecord("second", ""))));
    ASSERT_TRUE(mgr->addOverlay(new PI_PluginOverlay(secondRecord("nodebar", "Blur"))));
    const bool started = IV_Dock::start();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    state = new IV_State;
    dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                     nullptr, true, true);

    std::vector<std::string> keys;
    for (const auto &entry : IV_PluginObject::getToolbars())
        keys.push_back(entry.first.first + "/" + entry.first.second);
    EXPECT_EQ(keys, std::vector<std::string>({"otbar/overlay_test", "otbar/second",
                                              "otdup/overlay_test", "otmix/overlay_test"}));
    DOCK_ChildCreator *mine = IV_PluginObject::optionCreator("otbar", "overlay_test");
    DOCK_ChildCreator *theirs = IV_PluginObject::optionCreator("otbar", "second");
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    EXPECT_NE(mine->getId(), theirs->getId());
    EXPECT_STREQ(theirs->getLabel(), "Second Bar");
    EXPECT_EQ(IV_PluginObject::findToolbarCreator("otbar"), theirs) << "the last in map order";
    EXPECT_EQ(IV_PluginObject::findOverlayCreator("nodebar"), nullptr);

    std::unique_ptr<DOCK_Child> strip(theirs->create("otbar", dock.get(), false));
    auto *bar = dynamic_cast<IV_DockPlugin *>(strip.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(names(*bar->getContext()), std::vector<std::string>({"other"}));
    testing::internal::CaptureStdout();
    std::unique_ptr<DOCK_Child> own(mine->create("otbar", dock.get(), false));
    testing::internal::GetCapturedStdout();
    auto *ownBar = dynamic_cast<IV_DockPlugin *>(own.get());
    ASSERT_NE(ownBar, nullptr);
    EXPECT_EQ(ownBar->getContext()->getEntries().size(), 6u);
    strip.reset();
    own.reset();

    // Switched on, "second" opens its own strip of the tag, not the other.
    dock->showOverlay(IV_PluginObject::findOverlayCreator("second"));
    pump();
    auto *opened = dynamic_cast<IV_DockPlugin *>(dock->findChild(theirs->getId()));
    ASSERT_TRUE(opened && opened->isOpen());
    EXPECT_EQ(opened->getPlugin(), PI_PluginMgr::get()->findOverlay("second"));
    EXPECT_EQ(dock->findChild(mine->getId()), nullptr);
}
