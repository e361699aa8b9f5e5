#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Overlay plug-ins in the viewer, from an overlay record registered in the
// process: the refusals of the overlay context, byte for byte; the plug-in
// types listed after the built-in ones, a taken command refused; and, on
// a real canvas, the plug-in's drawing in frame coordinates read back from
// the server and its pointer calls in the same frame.

#include "CMD_Manager.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_TestSupport.h"
#include "IV_Dock.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_ImgGenerator.h"
#include "IV_Overlay.h"
#include "IV_OverlayContext.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayPlugin.h"
#include "IV_Notify.h"
#include "IV_PluginContext.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "IV_VideoSafeObject.h"
#include "IV_ViewInfo.h"
#include "LO_RenderStyle.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "RE_Event.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "SI_Button.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_Frame.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include "IV_TestSupport.h"
#include "IV_WindowTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The node-only requests of an overlay plug-in, each refused with its own
// text on standard output (some without a line end) and false.
TEST(IVOverlayContext, NodeRequestsAreRefusedWithTheirTexts)
{
    IV_OverlayContext context(nullptr, nullptr, {});
    CPI_ImageDesc desc{};
    UT_FrameRange range;
    int a = 7, b = 9;
    const struct
    {
        std::function<bool()> call;
        const char *text;
    } cases[] = {
        {[&] { return context.setSequenceParmRange(1, 2); },
         "Toolbar plugins cannot have sequence range parms\n"},
        {[&] { return context.getSequenceParmRange(a, b); },
         "Toolbar plugins cannot have sequence range parms\n"},
        {[&] { return context.isParmUserSet("x"); }, "isParmUserSet shouldn't be called here\n"},
        {[&] { return context.getNumInputs(a); }, "getNumInputs should not be called here\n"},
        {[&] { return context.addInput(); }, "addInput should not be called here\n"},
        {[&] { return context.removeInput(0); }, " removeInput should not be called here\n"},
        {[&] { return context.addVarListGroup("l", ""); },
         "addVarListGroup should not be called here\n"},
        {[&] { return context.removeVarListGroup("l", 0); },
         "removeVarListGroup should not be called here\n"},
        {[&] { return context.moveVarListGroup("l", 0, 1); },
         "moveVarListGroup should not be called here\n"},
        {[&] { return context.getVarListSize("l", a); },
         "getVarListSize should not be called here\n"},
        {[&] { return context.isInputConnected(0); },
         "isInputConnected should not be called here\n"},
        {[&] { return context.getGlobalFrameRange(a, b); },
         "Toolbar plugins cannot get the global frame range"},
        {[&] { return context.getInputDesc(desc, 0, 1.0f); },
         "getInputDesc should not be called here"},
        {[&] { return context.getInputFullSize(a, b, 0, 1.0f); },
         "getInputFullSize should not be called here\n"},
        {[&] { return context.getInputRange(range, 0); },
         "getInputRange should not be called here\n"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        const bool result = c.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
        EXPECT_FALSE(result);
    }
    a = 7;
    b = 9;
    testing::internal::CaptureStdout();
    context.getGlobalFrameRange(a, b);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// Parameter names are "tag.param" split at the first "."; without a dock,
// a "." or an open toolbar the calls answer false without a message.
TEST(IVOverlayContext, ParameterNamesWithoutAnOpenToolbarAnswerFalse)
{
    std::string tag, parm;
    ASSERT_TRUE(IV_OverlayContext::splitName("bars.ratio.x", tag, parm));
    EXPECT_EQ(tag, "bars");
    EXPECT_EQ(parm, "ratio.x");
    EXPECT_FALSE(IV_OverlayContext::splitName("ratio", tag, parm));
    EXPECT_FALSE(IV_OverlayContext::splitName(nullptr, tag, parm));

    UI_Container dock(nullptr, nullptr, 10, 10);
    for (UI_Object *d : {static_cast<UI_Object *>(nullptr), static_cast<UI_Object *>(&dock)})
    {
        IV_OverlayContext context(d, nullptr, {1, 2});
        UT_Value value;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(context.getParmValue(value, "bars.ratio", UT_Frame(1.0f)));
        EXPECT_FALSE(context.setParmValue(value, "ratio", UT_Frame(1.0f), true));
        EXPECT_FALSE(context.enableParm(true, "bars.ratio"));
        EXPECT_FALSE(context.canSetParameter("bars.ratio", UT_Frame(1.0f)));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::unique_ptr<PI_EvalContext> copy(context.clone());
        auto *same = dynamic_cast<IV_OverlayContext *>(copy.get());
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->getDock(), d);
        EXPECT_EQ(same->getToolbars(), std::vector<int>({1, 2}));
    }
}

namespace {

// What the test overlay was asked, and what it draws.
struct Log
{
    std::vector<std::string> calls;
    float x = -9, y = -9;
    int pick = -1, modifiers = -1;
    int creates = 0, destroys = 0;
    int imageWidth = 0, imageHeight = 0;
    // Run inside the press function.
    std::function<void()> onPress;
};
Log theLog;

int theData = 42;

void *
logCreate()
{
    ++theLog.creates;
    return &theData;
}
void
logDestroy(void *data)
{
    EXPECT_EQ(data, &theData);
    ++theLog.destroys;
}
void
logImage(void *, CPI_ImageDesc desc, float)
{
    theLog.calls.push_back("image");
    theLog.imageWidth = desc.width;
    theLog.imageHeight = desc.height;
}
// White over the top fifth of the image and beyond its top edge; a shape
// named 7 in the pick pass.
void
logDraw(void *, int picking)
{
    theLog.calls.push_back(picking ? "pick" : "draw");
    fpiStartNewObject(7);
    fpiSetColor(1, 1, 1);
    fpiDrawFilledRect(0, 0.8f, 1, 1);
}
void
logPress(void *, int id, float x, float y, int modifiers)
{
    theLog.calls.push_back("press");
    theLog.pick = id;
    theLog.x = x;
    theLog.y = y;
    theLog.modifiers = modifiers;
    if (theLog.onPress)
        theLog.onPress();
}
void
logDrag(void *, int, float x, float y, int, int flag)
{
    theLog.calls.push_back("drag " + std::to_string(flag));
    theLog.x = x;
    theLog.y = y;
}
void
logRelease(void *, int, float, float, int)
{
    theLog.calls.push_back("release");
}
void
logMove(void *, float x, float y)
{
    theLog.calls.push_back("move");
    theLog.x = x;
    theLog.y = y;
}

// Two texts in boxes of frame height 0.3 from y = 0.1: alignment 3 on the
// left, alignment 6 on the right.
void
textDraw(void *, int)
{
    fpiSetColor(1, 1, 1);
    fpiDrawText(3, 0.1f, 0.1f, 0.35f, 0.3f, "HX");
    fpiDrawText(6, 0.55f, 0.1f, 0.35f, 0.3f, "HX");
}

CPI_OverlayInfo
record(const char *name, const char *label, const char *nodeType = "")
{
    CPI_OverlayInfo info{};
    info.name = name;
    info.label = label;
    info.vendor = "test";
    info.version = "1";
    info.create = logCreate;
    info.destroy = logDestroy;
    info.imageChanged = logImage;
    info.draw = logDraw;
    info.leftPress = logPress;
    info.leftDrag = logDrag;
    info.leftRelease = logRelease;
    info.pointerMove = logMove;
    info.text = nodeType;
    return info;
}

// The plug-in manager with overlays, holding the test's records.
class IVPluginOverlay : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        if (HasFatalFailure())
            return;
        theLog = Log();
        ASSERT_TRUE(IV_loadPlugins(pluginFiles()));
    }
    void TearDown() override
    {
        IV_PluginObject::unregisterOverlays();
        IV_StateFixture::TearDown();
    }
    // Registers the plug-in types, their messages kept from the output.
    void registerQuietly()
    {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(IV_PluginObject::registerOverlays());
        testing::internal::GetCapturedStdout();
    }
    // The plug-in files the manager loads.
    virtual std::vector<std::string> pluginFiles() const { return {}; }
    void add(const CPI_OverlayInfo &info)
    {
        ASSERT_TRUE(PI_PluginMgr::get()->addOverlay(new PI_PluginOverlay(info)));
    }
    void source(int width, int height)
    {
        IM_ImgDesc desc(IM_Region(width, height), IM_BitDepth::UINT8, 4);
        auto *g = new IV_ImgGenerator(state.get(), 0);
        g->setSource(new IS_FakeSource(desc, {0, 0, 0, 1}));
        g->setConverter(new IS_FakeConverter);
        state->setImageGenerator(g, 0);
    }
};

} // namespace

// Plug-in types come after the built-in ones; a node overlay gets no type;
// a label whose command a built-in holds is refused with the message and
// the type is listed all the same; the stop leaves the built-in command.
TEST_F(IVPluginOverlay, TypesAreRegisteredAfterTheBuiltInsAndKeepTakenCommands)
{
    add(record("marks", "Marks"));
    add(record("nodeMarks", "Node Marks", "Blur"));
    add(record("safe2", "Display Video Safe"));
    ASSERT_TRUE(IV_VideoSafeObject::registerType());
    IV_OverlayCreator::registerCommand(IV_VideoSafeObject::getCreator());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(IV_PluginObject::registerOverlays());
    // The command manager names the clash first; the viewer's line ends it.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "Unable to register iv command 'Toggle Overlay Display Video Safe'\n";
    ASSERT_GE(out.size(), line.size()) << out;
    EXPECT_EQ(out.substr(out.size() - line.size()), line);
    std::vector<std::string> names;
    for (IV_OverlayCreator *creator : IV_PluginObject::getOverlayCreators())
        names.push_back(creator->getName());
    EXPECT_EQ(names, std::vector<std::string>({"marks", "safe2"}));
    const std::vector<IV_OverlayCreator *> *all = IV_OverlayCreator::getCreators();
    ASSERT_TRUE(all && all->size() == 3u);
    EXPECT_EQ(all->front(), IV_VideoSafeObject::getCreator());
    EXPECT_NE(IV_PluginObject::findOverlayCreator("safe2"), nullptr);
    EXPECT_EQ(IV_PluginObject::findOverlayCreator("nodeMarks"), nullptr);
    CMD_Manager *commands = CMD_Manager::get();
    ASSERT_NE(commands, nullptr);
    EXPECT_NE(commands->findCommand(nullptr, "Toggle Overlay Marks"), nullptr);

    IV_PluginObject::unregisterOverlays();
    EXPECT_EQ(commands->findCommand(nullptr, "Toggle Overlay Marks"), nullptr);
    EXPECT_NE(commands->findCommand(nullptr, "Toggle Overlay Display Video Safe"), nullptr);
    commands->unregisterCommand(nullptr, "Toggle Overlay Display Video Safe");
    IV_OverlayCreator::unregister(IV_VideoSafeObject::getCreator());
    IV_VideoSafeObject::removeType();
}

// The viewer's start lists a plug-in type after the built-in ones; one
// whose label gives a built-in's command name is refused with the message,
// listed all the same, and the start succeeds; the stop takes every type
// back, the built-in command with it.
TEST_F(IVPluginOverlay, TheViewersStartNeverFailsForAPlugin)
{
    add(record("marks", "Marks"));
    add(record("safe2", "Display Video Safe"));
    const bool ownHelp = !UT_PopupHelpMgr::get();
    if (ownHelp)
    {
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(SI_Looks::start());
    testing::internal::CaptureStdout();
    const bool started = IV_Dock::start();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(started);
    EXPECT_NE(out.find("Unable to register iv command 'Toggle Overlay Display Video Safe'\n"),
              std::string::npos)
        << out;
    const std::vector<IV_OverlayCreator *> *all = IV_OverlayCreator::getCreators();
    ASSERT_NE(all, nullptr);
    std::vector<std::string> names;
    for (IV_OverlayCreator *creator : *all)
        names.push_back(creator->getName());
    EXPECT_EQ(names, std::vector<std::string>({"image_profile", "video_safe", "roi",
                                               "activearea", "field_chart", "fullsize",
                                               "wipeRegion", "marks", "safe2"}));
    CMD_Manager *commands = CMD_Manager::get();
    CMD_Command *marks = commands->findCommand(nullptr, "Toggle Overlay Marks");
    EXPECT_NE(marks, nullptr);
    {
        // The overlay menu lists the seven built-in types, then the two
        // plug-in types with their toggle values.
        auto dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, new IV_State,
                                              new IV_DockWorkArea, nullptr, true, true);
        SI_MenuStrip menu(0);
        dock->buildOverlayMenu(&menu);
        ASSERT_NE(menu.getItem(8), nullptr);
        EXPECT_EQ(menu.getItem(9), nullptr);
        EXPECT_EQ(menu.getItem(7)->getCommand(), marks);
        EXPECT_EQ(menu.getItem(7)->getValue(),
                  dock->getOverlayValue(IV_PluginObject::findOverlayCreator("marks")));
    }
    testing::internal::CaptureStdout();
    IV_Dock::stop();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(IV_OverlayCreator::getCreators(), nullptr);
    EXPECT_EQ(commands->findCommand(nullptr, "Toggle Overlay Marks"), nullptr);
    EXPECT_EQ(commands->findCommand(nullptr, "Toggle Overlay Display Video Safe"), nullptr);
    SI_Looks::stop();
    SI_Icons::stop();
    if (ownHelp)
        UT_PopupHelpMgr::stop();
}

// An overlay made from the record holds one instance of the plug-in for
// its lifetime and tells it the image size at once; outside a drawing
// pass the drawing calls reach no render.
TEST_F(IVPluginOverlay, OverlayHoldsOneInstanceAndSeesTheImage)
{
    add(record("marks", "Marks"));
    source(300, 200);
    registerQuietly();
    recorder->clear();
    std::unique_ptr<IV_Overlay> overlay(
        IV_PluginObject::createOverlay(nullptr, state.get(), "marks"));
    ASSERT_NE(overlay, nullptr);
    // The viewer state told all its listeners of the source.
    EXPECT_EQ(recorder->count(IV_Notify::NEW_SOURCE), 1);
    EXPECT_STREQ(overlay->getOverlayName(), "marks");
    EXPECT_EQ(overlay->getCreator(), IV_PluginObject::findOverlayCreator("marks"));
    EXPECT_EQ(theLog.creates, 1);
    EXPECT_EQ(theLog.calls, std::vector<std::string>({"image"}));
    EXPECT_EQ(theLog.imageWidth, 300);
    EXPECT_EQ(theLog.imageHeight, 200);
    auto *object = dynamic_cast<IV_PluginObject *>(overlay->getChildren().at(0));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->getNodeType(), "");
    // The overlay hands the pointer to the object as it is.
    ASSERT_NE(dynamic_cast<IV_OverlayPlugin *>(overlay.get()), nullptr);
    RE_Event event(overlay->getAddress(), RE_Event::LEFT_PRESS, nullptr, RE_Event::SHIFT_KEY, 3, 4);
    event.setData(7);
    overlay->leftPress(event);
    overlay->leftDrag(event);
    overlay->leftRelease(event);
    EXPECT_EQ(theLog.calls, std::vector<std::string>({"image", "press", "drag 0", "release"}));
    EXPECT_EQ(theLog.pick, 7);
    EXPECT_EQ(theLog.modifiers, 4);
    EXPECT_EQ(IV_PluginObject::createOverlay(nullptr, state.get(), "unknown"), nullptr);
    overlay.reset();
    EXPECT_EQ(theLog.destroys, 1);
}

namespace {

class IVPluginOverlayPixels : public IVPluginOverlay
{
protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
        IVPluginOverlay::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_Event::registerType());
        ASSERT_TRUE(IV_startRendering(display));
    }
    void TearDown() override
    {
        if (canvas)
            canvas->setState(nullptr);
        top.reset();
        LO_RenderStyle::deleteCurrent();
        if (RE_Server::get())
            waitUntil([&] { return IV_buffersIdle(state.get()); });
        IV_stopRendering();
        UI_Event::unregisterType();
        IVPluginOverlay::TearDown();
    }
    void show(int width, int height)
    {
        W = width;
        H = height;
        top = std::make_unique<UI_Container>(nullptr, nullptr, W, H);
        top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
        canvas = new IV_DockScrollArea(W, H);
        top->addChild(canvas);
        canvas->setGeometry(0, 0, W, H);
        top->layout();
        top->setOpen(true);
        canvas->setState(state.get());
        state->getImageGenerator(0)->update();
    }
    std::vector<unsigned long> pixels()
    {
        EXPECT_TRUE(waitUntil([&] {
            pump();
            return IV_buffersIdle(state.get()) && state->getConvertedImage(0);
        }));
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        RE_ImageWindow *window = canvas->getImageWindow();
        EXPECT_NE(window, nullptr);
        return readBack(d, window->getXWindow(), W, H);
    }
    unsigned long at(const std::vector<unsigned long> &px, float u, float v) const
    {
        int x = 0, y = 0;
        state->getViewInfo().unitToViewer(u, v, x, y);
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 0x1000000;
        return px[size_t(y * W + x)] & 0xffffff;
    }
    // The overlay of the plug-in type on the canvas; null when none.
    IV_Overlay *showOverlay(const char *name)
    {
        IV_Overlay *overlay = IV_PluginObject::createOverlay(nullptr, state.get(), name);
        if (!overlay)
            return nullptr;
        canvas->addOverlay(overlay);
        canvas->setLayoutValid(false);
        canvas->layout();
        return overlay;
    }
    RE_Event press(int x, int y, unsigned modifiers, int pick)
    {
        RE_Event event(canvas->getAddress(), RE_Event::LEFT_PRESS, nullptr, modifiers, x, y);
        event.setData(pick);
        return event;
    }

    int W = 0, H = 0;
    std::unique_ptr<UI_Container> top;
    IV_DockScrollArea *canvas = nullptr;
};

const unsigned long WHITE = 0xffffff;

} // namespace

// The plug-in's box (0, 0.8, 1, 1) covers the top fifth of the displayed
// image and goes on over the canvas above it, unclipped by the frame; the
// middle of the image stays as it was.
TEST_F(IVPluginOverlayPixels, DrawingLandsInFrameCoordinates)
{
    add(record("marks", "Marks"));
    source(300, 200);
    registerQuietly();
    show(400, 300);
    std::vector<unsigned long> plain = pixels();
    IV_Overlay *overlay = showOverlay("marks");
    ASSERT_NE(overlay, nullptr);
    std::vector<unsigned long> px = pixels();
    EXPECT_NE(at(plain, 0.5f, 0.9f), WHITE);
    EXPECT_EQ(at(px, 0.5f, 0.9f), WHITE) << "top fifth of the image";
    EXPECT_EQ(at(px, 0.02f, 0.83f), WHITE);
    EXPECT_EQ(at(px, 0.5f, 1.1f), WHITE) << "over the canvas above the image";
    EXPECT_EQ(at(px, 0.5f, 0.5f), at(plain, 0.5f, 0.5f)) << "middle of the image";
    EXPECT_EQ(at(px, 0.5f, 0.75f), at(plain, 0.5f, 0.75f)) << "below the box";
    EXPECT_NE(std::find(theLog.calls.begin(), theLog.calls.end(), "draw"), theLog.calls.end());
}

// Pointer calls get frame coordinates (the last pixel column is x = 1,
// outside the image beyond 0..1), the modifiers as bits (Shift+Ctrl 5)
// and the event's pick value; a redraw asked from a press works without
// a current render, and the pointer lock takes the grab.
TEST_F(IVPluginOverlayPixels, PointerCallsGetFramePositionsModifiersAndPicks)
{
    add(record("marks", "Marks"));
    source(300, 200);
    registerQuietly();
    show(400, 300);
    IV_Overlay *overlay = showOverlay("marks");
    ASSERT_NE(overlay, nullptr);
    pixels();
    auto *object = dynamic_cast<IV_PluginObject *>(overlay->getChildren().at(0));
    ASSERT_NE(object, nullptr);
    const IV_ViewInfo &view = state->getViewInfo();
    int left = 0, bottom = 0, right = 0, topRow = 0;
    view.unitToViewer(0, 0, left, bottom);
    view.unitToViewer(1, 1, right, topRow);
    ASSERT_EQ(right - left, 299);

    RE_Event last = press(right, topRow, RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 7);
    bool renderCurrent = true;
    theLog.onPress = [&] {
        auto *drawing = dynamic_cast<IV_PluginContext *>(PI_PluginMgr::get()->getRenderContext());
        renderCurrent = drawing && drawing->getRender();
        fpiDoRedraw();
        fpiSetSelectLock(1);
    };
    object->leftPress(last);
    EXPECT_FLOAT_EQ(theLog.x, 1.0f);
    EXPECT_FLOAT_EQ(theLog.y, 1.0f);
    EXPECT_EQ(theLog.modifiers, 5);
    EXPECT_EQ(theLog.pick, 7);
    EXPECT_FALSE(renderCurrent);
    EXPECT_EQ(UI_Feel::getGrabFeel(), object);
    EXPECT_EQ(PI_PluginMgr::get()->getRenderContext(), nullptr) << "cleared after the call";
    fpiSetSelectLock(0);
    EXPECT_EQ(UI_Feel::getGrabFeel(), object) << "no call, no context";

    theLog.onPress = nullptr;
    RE_Event outside = press(left - 20, bottom + 20, RE_Event::ALT_KEY, 0);
    object->leftPress(outside);
    EXPECT_LT(theLog.x, 0.0f);
    EXPECT_LT(theLog.y, 0.0f);
    EXPECT_EQ(theLog.modifiers, 2);
    EXPECT_EQ(theLog.pick, 0);
    object->leftDrag(outside);
    EXPECT_EQ(theLog.calls.back(), "drag 0");
    object->leftRelease(outside);
    EXPECT_EQ(theLog.calls.back(), "release");
    UI_Feel *grab = UI_Feel::getGrabFeel();
    if (grab)
        grab->setGrab(false);
}

namespace {

// The test plug-in, loaded from its file, logging to a file of the test.
class IVPluginOverlayLoaded : public IVPluginOverlayPixels
{
protected:
    void SetUp() override
    {
        IVPluginOverlayPixels::SetUp();
        if (HasFatalFailure())
            return;
        log = path("pointer.log");
        setenv("VONK_OVERLAY_TEST_LOG", log.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VONK_OVERLAY_TEST_LOG");
        IVPluginOverlayPixels::TearDown();
    }
    std::vector<std::string> pluginFiles() const override { return {VONK_OVERLAY_TEST_PLUGIN}; }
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

    std::string log;
};

} // namespace

// The loaded plug-in becomes the type "overlay_test" with its command; its
// box covers the middle quarter of the image on the canvas, and its log
// shows the press at the last pixel column as x = 1 with Shift+Ctrl as 5
// and the pick value 7, then a drag outside the image below 0.
TEST_F(IVPluginOverlayLoaded, LoadedPluginDrawsAndLogsPointerCalls)
{
    registerQuietly();
    ASSERT_NE(IV_PluginObject::findOverlayCreator("overlay_test"), nullptr);
    ASSERT_NE(CMD_Manager::get()->findCommand(nullptr, "Toggle Overlay Overlay Test"), nullptr);
    source(300, 200);
    show(400, 300);
    std::vector<unsigned long> plain = pixels();
    IV_Overlay *overlay = showOverlay("overlay_test");
    ASSERT_NE(overlay, nullptr);
    std::vector<unsigned long> px = pixels();
    EXPECT_EQ(at(px, 0.5f, 0.5f), WHITE);
    EXPECT_EQ(at(px, 0.3f, 0.7f), WHITE);
    EXPECT_EQ(at(px, 0.1f, 0.5f), at(plain, 0.1f, 0.5f));
    EXPECT_EQ(at(px, 0.5f, 0.85f), at(plain, 0.5f, 0.85f));

    auto *object = dynamic_cast<IV_PluginObject *>(overlay->getChildren().at(0));
    ASSERT_NE(object, nullptr);
    int left = 0, bottom = 0, right = 0, topRow = 0;
    state->getViewInfo().unitToViewer(0, 0, left, bottom);
    state->getViewInfo().unitToViewer(1, 1, right, topRow);
    RE_Event first = press(right, topRow, RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 7);
    object->leftPress(first);
    RE_Event outside = press(left, bottom + 30, 0, 0);
    object->leftDrag(outside);
    EXPECT_EQ(readLog(), "press 7 1.0000 1.0000 5\n"
                         "drag 0 0.0000 -0.1508 0\n");
}

// A real pick pass over the canvas finds the plug-in's shape named 7 under
// the pointer and nothing beside it; an id recorded in a pass whose object
// is gone before the id is read resolves to nothing.
TEST_F(IVPluginOverlayLoaded, PickPassesFindTheShapeAndAStaleIdNothing)
{
    registerQuietly();
    source(300, 200);
    show(400, 300);
    IV_Overlay *overlay = showOverlay("overlay_test");
    ASSERT_NE(overlay, nullptr);
    pixels();
    auto *object = dynamic_cast<IV_PluginObject *>(overlay->getChildren().at(0));
    ASSERT_NE(object, nullptr);
    int cx = 0, cy = 0, ox = 0, oy = 0;
    state->getViewInfo().unitToViewer(0.5f, 0.5f, cx, cy);
    state->getViewInfo().unitToViewer(0.1f, 0.5f, ox, oy);
    int detail = -1;
    RE_Event inside(canvas->getAddress(), RE_Event::MOTION, nullptr, 0, cx, cy);
    EXPECT_EQ(canvas->findFeel(inside, detail), object);
    EXPECT_EQ(detail, 7);
    RE_Event beside(canvas->getAddress(), RE_Event::MOTION, nullptr, 0, ox, oy);
    detail = -1;
    EXPECT_NE(canvas->findFeel(beside, detail), object);

    // The same pass by its steps, read at once, then with the overlay
    // gone before the pass is read.
    UI_Feel *hit = nullptr;
    ASSERT_TRUE(canvas->beginPickRender(cx, cy));
    canvas->pickDraw(*RE_Render::get());
    EXPECT_TRUE(canvas->pickAt(hit, detail));
    EXPECT_EQ(hit, object);
    ASSERT_TRUE(canvas->beginPickRender(cx, cy));
    canvas->pickDraw(*RE_Render::get());
    canvas->removeChild(overlay);
    delete overlay;
    hit = canvas;
    detail = -1;
    canvas->pickAt(hit, detail);
    EXPECT_EQ(hit, nullptr);
}

// A text of alignment 3 lies inside its box at the bottom, one of
// alignment 6 inside its box at the top, as the plug-in sees them with y
// upwards.
TEST_F(IVPluginOverlayPixels, TextAlignmentsLandInsideTheirBoxes)
{
    CPI_OverlayInfo info = record("texts", "Texts");
    info.draw = textDraw;
    add(info);
    source(300, 200);
    registerQuietly();
    show(400, 300);
    IV_Overlay *overlay = showOverlay("texts");
    ASSERT_NE(overlay, nullptr);
    std::vector<unsigned long> px = pixels();
    const IV_ViewInfo &view = state->getViewInfo();
    // White pixels in the lower and upper halves of a box, and outside it
    // within a margin of a box height.
    auto count = [&](float u0, float u1, float v0, float v1) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        view.unitToViewer(u0, v1, x0, y0);
        view.unitToViewer(u1, v0, x1, y1);
        int n = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x)
                n += (px[size_t(y * W + x)] & 0xffffff) == WHITE;
        return n;
    };
    for (float u : {0.1f, 0.55f})
    {
        SCOPED_TRACE(u);
        // A pixel and a half of slack round the box for the rounding of
        // its edges to pixels.
        const float du = 1.5f / 299, dv = 1.5f / 199;
        const int lower = count(u - du, u + 0.35f + du, 0.1f - dv, 0.25f);
        const int upper = count(u - du, u + 0.35f + du, 0.25f + 0.5f / 199, 0.4f + dv);
        const int all = count(u - 0.05f, u + 0.4f, 0.0f, 0.5f);
        EXPECT_EQ(all, lower + upper) << "inside the box";
        if (u < 0.5f)
        {
            EXPECT_GT(lower, 0);
            EXPECT_EQ(upper, 0) << "alignment 3 at the bottom";
        }
        else
        {
            EXPECT_GT(upper, 0);
            EXPECT_EQ(lower, 0) << "alignment 6 at the top";
        }
    }
}
