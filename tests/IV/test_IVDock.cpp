// The viewer dock: what its start registers and its stop takes back, the
// overlays it shows and hides on overlay requests and viewer notices, the
// "overlay: " lines of its layout entry, and generators held until the
// first end of an update.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "DOCK_DockCreator.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_Action.h"
#include "IV_Dock.h"
#include "IV_DockAreaTools.h"
#include "DOCK_ChildCreator.h"
#include "SI_Container.h"
#include "SI_Separator.h"
#include "UI_ActionToggleValue.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "IV_ROIObject.h"
#include "IV_VideoSafeObject.h"
#include "IV_WipeRegionObject.h"
#include "IV_Tool.h"
#include "ivdock_DefaultContextMenu.h"
#include "IV_DockStripFlipbook.h"
#include "DOCK_Child.h"
#include "LO_Text.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_Button.h"
#include "UI_WindowActionOpen.h"
#include "IV_UserTimeScooter.h"
#include "IV_WipeSelect.h"
#include "LO_Look.h"
#include "IV_ToolConverter.h"
#include "IV_ToolCreator.h"
#include "MSG_MessageFactory.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include "SI_Icons.h"
#include "SI_Looks.h"

#include "IV_TestSupport.h"

#include <memory>
#include <string>

namespace {

class IVDock : public IV_Fixture
{
protected:
    void SetUp() override
    {
        IV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ownHelp = !UT_PopupHelpMgr::get();
        if (ownHelp)
        {
            ASSERT_TRUE(UT_PopupHelpMgr::start());
        }
        // The shared wipe and transport icons come from the icon catalogue.
        ASSERT_TRUE(SI_Icons::start());
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(IV_Dock::start());
        builtIns();
    }
    void TearDown() override
    {
        // No request may outlive the fake sources it reads.
        if (state)
        {
            for (int i = 0; i < state->getNumBuffers(); ++i)
                if (IS_ImgGenerator *g = state->getImageGenerator(i))
                {
                    EXPECT_TRUE(waitUntil([&] { return !g->isBusy(); }));
                }
        }
        dock.reset();
        IV_Dock::stop();
        SI_Looks::stop();
        SI_Icons::stop();
        // The fixture takes back the message types it registered.
        IV_Action::registerType();
        IV_Notify::registerType();
        if (ownHelp)
            UT_PopupHelpMgr::stop();
        IV_Fixture::TearDown();
    }
    // A dock as the viewer makes it (with its display-conversion tool), or
    // held or without the default tool as a derived viewer makes it.
    void build(bool hold = false, bool defaultTool = true)
    {
        state = new IV_State;
        const bool own = !hold && defaultTool;
        dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                         nullptr, true, own);
        if (!own)
            dock->init(nullptr, state, true, defaultTool && !hold, hold);
    }
    void send(const char *text)
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text));
        ASSERT_TRUE(msg) << text;
        dock->handleMessage(msg.get());
    }
    static bool makes(const char *text)
    {
        return std::unique_ptr<MSG_Message>(MSG_MessageFactory::createMessage(text)) != nullptr;
    }
    bool shown(const IV_OverlayCreator &c) const { return dock->findOverlay(&c) != nullptr; }
    bool shown(const IV_OverlayCreator *c) const { return dock->findOverlay(c) != nullptr; }
    IS_FakeSource *giveSource(int buffer)
    {
        auto *source = new IS_FakeSource(IM_ImgDesc(IM_Region(8, 8), IM_BitDepth::FLOAT32, 1),
                                         {0.5f});
        state->getImageGenerator(buffer)->setSource(source);
        state->getImageGenerator(buffer)->setConverter(new IS_FakeConverter);
        return source;
    }

    // The built-in types the start made.
    void builtIns()
    {
        roi = IV_ROIObject::getCreator();
        wipe = IV_WipeRegionObject::getCreator();
        safe = IV_VideoSafeObject::getCreator();
    }
    IV_OverlayCreator *roi = nullptr;
    IV_OverlayCreator *wipe = nullptr;
    IV_OverlayCreator *safe = nullptr;
    bool ownHelp = false;
    IV_State *state = nullptr;
    std::unique_ptr<IV_Dock> dock;
};

} // namespace

TEST_F(IVDock, StartRegistersAndStopTakesBackAndAFailedStepFailsTheStart)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        const UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
        EXPECT_STREQ(help->getPopupText("viewer_zoom"), "<Left> Select viewer zoom factor");
        EXPECT_STREQ(help->getPopupText("flipbook_by"), "Set the playback increment");
        EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("IV", 0), "Unknown playback looping mode %s");
        DOCK_DockCreator *creator = IV_Dock::getCreator();
        ASSERT_NE(creator, nullptr);
        EXPECT_STREQ(creator->getLabel(), "Image Viewer");
        EXPECT_STREQ(creator->getTag(), "imageviewer");
        EXPECT_STREQ(creator->getDefaultLayout(),
                     "main1 = main( top, 1 );\ntools1 = tools( right, 175, 0 );\n"
                     "wipe1 = wipe( bottom, 0 );\nflip1 = flipbook( bottom, 0 );\n");
        const char *label = IV_State::getCommandLabel(0);
        EXPECT_NE(CMD_Manager::get()->findCommand(nullptr, label), nullptr);
        EXPECT_TRUE(makes("iv_action overlay_open {roi}"));
        // The shared icons: made once, never deleted by the buttons.
        for (const char *set : {"Wipe/Iris", "Wipe/Dissolve", "Wipe/None"})
        {
            LO_Look *icon = IV_WipeSelect::getWipeIcon(set);
            ASSERT_NE(icon, nullptr) << set;
            EXPECT_TRUE(icon->hasKindFlag(LO_Look::KIND_SHARED)) << set;
        }
        for (const char *set : {"VCR/Step Reverse", "VCR/Stop", "VCR/Step Forward"})
        {
            LO_Look *icon = IV_UserTimeScooter::getVCRIcon(set);
            ASSERT_NE(icon, nullptr) << set;
            EXPECT_TRUE(icon->hasKindFlag(LO_Look::KIND_SHARED)) << set;
        }

        IV_Dock::stop();
        EXPECT_EQ(IV_WipeSelect::getWipeIcon("Wipe/Iris"), nullptr);
        EXPECT_EQ(IV_UserTimeScooter::getVCRIcon("VCR/Stop"), nullptr);
        EXPECT_EQ(IV_Dock::getCreator(), nullptr);
        EXPECT_EQ(CMD_Manager::get()->findCommand(nullptr, label), nullptr);
        EXPECT_FALSE(makes("iv_action overlay_open {roi}"));
        ASSERT_TRUE(IV_Dock::start());
    }

    // A command of a viewer command's name already there: the start fails.
    IV_Dock::stop();
    ASSERT_TRUE(CMD_Manager::get()->registerCommand(IV_State::getCommandLabel(3), nullptr,
                                                    "Image Viewer", 0, "echo taken", false));
    EXPECT_FALSE(IV_Dock::start());
    IV_Dock::stop();
    CMD_Manager::get()->unregisterCommand(nullptr, IV_State::getCommandLabel(3));
    EXPECT_TRUE(IV_Dock::start());

    // Without the icon catalogue there are no wipe icons: the start fails.
    IV_Dock::stop();
    SI_Icons::stop();
    EXPECT_FALSE(IV_Dock::start());
    IV_Dock::stop();
    ASSERT_TRUE(SI_Icons::start());
    EXPECT_TRUE(IV_Dock::start());
}

TEST_F(IVDock, OverlayRequestsAndTheRegionOfInterest)
{
    build();
    EXPECT_EQ(dock->getOverlayValue(roi)->getInt(), 0);
    send("iv_action overlay_toggle {roi}");
    EXPECT_TRUE(shown(roi));
    EXPECT_TRUE(state->getUseROI());
    EXPECT_TRUE(state->getEditROI());
    EXPECT_EQ(dock->getOverlayValue(roi)->getInt(), 1);
    send("iv_action overlay_toggle {roi}");
    EXPECT_FALSE(shown(roi));
    EXPECT_TRUE(state->getUseROI());
    EXPECT_FALSE(state->getEditROI());
    EXPECT_EQ(dock->getOverlayValue(roi)->getInt(), 0);

    // Unknown names do nothing; an empty close takes every overlay off.
    send("iv_action overlay_open {nosuch}");
    send("iv_action overlay_open {video_safe}");
    send("iv_action overlay_open {roi}");
    EXPECT_EQ(dock->getCanvas()->getNumChildren(), 2);
    send("iv_action overlay_close");
    EXPECT_EQ(dock->getCanvas()->getNumChildren(), 0);

    // Editing the region of interest from the state shows the overlay;
    // leaving edit mode hides it.
    state->setROIMode(true, true);
    send("iv_notify region_of_interest");
    EXPECT_TRUE(shown(roi));
    state->setROIMode(true, false);
    send("iv_notify region_of_interest");
    EXPECT_FALSE(shown(roi));
}

TEST_F(IVDock, TheWipeRegionOverlayFollowsTheTypeAndBothSources)
{
    build();
    const int REGION = 7;
    state->setWipeType(REGION);
    dock->updateOverlays();
    EXPECT_FALSE(shown(wipe)) << "no sources";
    giveSource(0);
    dock->updateOverlays();
    EXPECT_FALSE(shown(wipe)) << "one source";
    giveSource(1);
    dock->updateOverlays();
    EXPECT_TRUE(shown(wipe));

    // Switching the type away hides it through the state's wipe-type
    // notice, which brings the overlays in line.
    state->setWipeType(2);
    EXPECT_FALSE(shown(wipe));

    // Showing it asks for the region type; hiding it goes back to none.
    dock->showOverlay(wipe);
    EXPECT_EQ(state->getWipeType(), REGION);
    dock->hideOverlay(dock->findOverlay(wipe));
    EXPECT_EQ(state->getWipeType(), 8);
}

TEST_F(IVDock, ShownOverlaysAreSavedAndReadBack)
{
    build();
    send("iv_action overlay_open {video_safe}");
    UT_CharString out;
    ASSERT_TRUE(dock->saveChildren(0, out, 0));
    const std::string text = out.buffer() ? out.buffer() : "";
    EXPECT_NE(text.find("overlay: video_safe;\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("overlay: roi"), std::string::npos) << text;

    dock.reset();
    state = nullptr;
    build();
    EXPECT_FALSE(shown(safe));
    for (const char *line : {"ui_action set_value overlay {video_safe}",
                             "ui_action set_value overlay {\"no such\"}"})
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(line));
        auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get());
        ASSERT_NE(set, nullptr) << line;
        EXPECT_TRUE(dock->handleSetValue(*set)) << line;
    }
    EXPECT_TRUE(shown(safe));
    EXPECT_EQ(dock->getCanvas()->getNumChildren(), 1);
}

// Layouts and scripts have written the overlay line in any case, and the
// zoom is read so by every holder of it; the other value names keep theirs.
TEST_F(IVDock, OverlayLinesAreReadInAnyCase)
{
    build();
    struct Case
    {
        const char *line;
        bool taken;
    };
    for (const Case &c : {Case{"ui_action set_value OVERLAY {video_safe}", true},
                          Case{"ui_action set_value Overlay {roi}", true},
                          Case{"ui_action set_value OVERLAYS {roi}", false},
                          Case{"ui_action set_value ZOOM_FACTOR 2 2", true},
                          Case{"ui_action set_value IMAGE_PAN 5 5", false}})
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(c.line));
        auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get());
        ASSERT_NE(set, nullptr) << c.line;
        EXPECT_EQ(dock->handleSetValue(*set), c.taken) << c.line;
    }
    EXPECT_TRUE(shown(safe));
    EXPECT_TRUE(shown(roi));
    int x = 0, y = 0;
    state->getZoomFactor(false, x, y);
    EXPECT_EQ(x, 2) << "zoom_factor is read in any case";
}

TEST_F(IVDock, HeldGeneratorsWaitForTheFirstEndOfAnUpdate)
{
    build(true);
    ASSERT_EQ(state->getNumBuffers(), 3);
    EXPECT_TRUE(dock->areGeneratorsHeld());
    IS_FakeSource *source = giveSource(0);
    state->getImageGenerator(0)->update();
    pump();
    EXPECT_EQ(source->myBuilds, 0);
    // A nested update does not release them.
    dock->beginUpdate();
    dock->endUpdate();
    EXPECT_FALSE(dock->areGeneratorsHeld());
    EXPECT_TRUE(waitUntil([&] {
        pump();
        return source->myBuilds > 0;
    }));
}

TEST_F(IVDock, KeptToolsAreFoundByTheirCreatorsName)
{
    // The viewer's own dock keeps its display-conversion tool from the
    // start; a dock made without the default tool keeps none.
    build();
    ASSERT_EQ(dock->getKeptTools().size(), 1u);
    IV_Tool *conversion = dock->findTool("conversion");
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getCreator(), IV_ToolConverter::getCreator());
    // Running the initialization again makes no second one.
    dock->init(nullptr, state, true, true, false);
    EXPECT_EQ(dock->getKeptTools().size(), 1u);
    dock.reset();
    build(false, false);
    EXPECT_TRUE(dock->getKeptTools().empty());

    IV_ToolCreator picker("Color Picker", "colorpicker",
                          [](IV_ToolCreator *c, IV_State *s) { return new IV_Tool(c, s); },
                          true, false);
    IV_Tool *tool = picker.create(state);
    dock->keepTool(tool);
    dock->keepTool(tool);
    EXPECT_EQ(dock->getKeptTools().size(), 1u);
    EXPECT_EQ(dock->findTool("colorpicker"), tool);
    EXPECT_EQ(dock->findTool("conversion"), nullptr);
    // The dock deletes the tools it keeps before the state goes.
    dock.reset();
    state = nullptr;
}

namespace {

int theToolsMade = 0;

IV_Tool *
countedTool(IV_ToolCreator *creator, IV_State *state)
{
    ++theToolsMade;
    return new IV_Tool(creator, state);
}

} // namespace

TEST_F(IVDock, TheToolAreaListsSectionsInOrderAndHandsKeptToolsBack)
{
    IV_ToolCreator display("Live Color Display", "colordisplay", countedTool, false, true);
    IV_ToolCreator picker("Color Picker", "colorpicker", countedTool, false, false);
    IV_ToolCreator conversion("Display Conversion", "conversion", countedTool, true, false);
    // The kinds the start registered make way for the test's own.
    const std::vector<IV_ToolCreator *> started = IV_Dock::getToolCreators();
    for (IV_ToolCreator *c : started)
        IV_Dock::removeToolCreator(c);
    for (IV_ToolCreator *c : {&display, &picker, &conversion})
        IV_Dock::addToolCreator(c);
    // Without the viewer's own display-conversion tool: the test's kinds
    // make every tool.
    build(false, false);
    ASSERT_NE(IV_DockAreaTools::getCreator(), nullptr);
    EXPECT_STREQ(IV_DockAreaTools::getCreator()->getTag(), "tools");

    theToolsMade = 0;
    auto area = std::make_unique<IV_DockAreaTools>(IV_DockAreaTools::getCreator(), "tools1",
                                                   dock.get());
    ASSERT_EQ(area->getTools().size(), 3u);
    EXPECT_EQ(theToolsMade, 3);
    // The area takes the room of its side.
    EXPECT_TRUE(area->isStretchHorizontal());
    EXPECT_TRUE(area->isStretchVertical());
    std::vector<std::string> names;
    for (IV_Tool *tool : area->getTools())
        names.push_back(tool->getCreator()->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"colordisplay", "colorpicker", "conversion"}));
    std::vector<bool> separators;
    for (UI_Feel *child : area->getColumn()->getChildren())
        separators.push_back(dynamic_cast<SI_Separator *>(child) != nullptr);
    EXPECT_EQ(separators, (std::vector<bool>{false, true, false, true, false}));

    // Collapsing the live display is the area's only saved state.
    EXPECT_FALSE(area->hasState());
    area->getTools()[0]->getExpandValue()->setInt(0);
    EXPECT_TRUE(area->hasState());
    UT_CharString out;
    ASSERT_TRUE(area->saveState(1, out, 0));
    EXPECT_STREQ(out.buffer(), "  colordisplay_expanded: false;\n");
    // A tool's expanded key reaches it through the dock's holders while it
    // is in the area, and no longer once the area is gone.
    auto toggle = [this](const std::string &name, const char *how) {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(
            ("ui_action toggle_value " + name + " " + how).c_str()));
        auto *action = dynamic_cast<UI_ActionToggleValue *>(msg.get());
        return action && dock->handleToggleValue(*action);
    };
    EXPECT_TRUE(toggle("colorpicker_expanded", "on"));
    EXPECT_EQ(area->getTools()[1]->getExpandValue()->getInt(), 1);
    EXPECT_FALSE(toggle("nosuch_expanded", "on"));
    EXPECT_FALSE(toggle("Colorpicker_expanded", "off")) << "a tool's key is read exactly";
    EXPECT_EQ(area->getTools()[1]->getExpandValue()->getInt(), 1);

    // Closing and reopening: the same conversion tool, the others anew.
    IV_Tool *kept = area->getTools()[2];
    area.reset();
    EXPECT_EQ(dock->findTool("conversion"), kept);
    EXPECT_EQ(kept->getExpandValue(), nullptr);
    const char *const keys[] = {"colordisplay_expanded", "colorpicker_expanded",
                                "conversion_expanded"};
    for (const char *key : keys)
        EXPECT_FALSE(toggle(key, "on")) << key << " with the area closed";
    theToolsMade = 0;
    area = std::make_unique<IV_DockAreaTools>(IV_DockAreaTools::getCreator(), "tools2",
                                              dock.get());
    ASSERT_EQ(area->getTools().size(), 3u);
    EXPECT_EQ(area->getTools()[2], kept);
    EXPECT_EQ(theToolsMade, 2);
    EXPECT_EQ(dock->findTool("conversion"), nullptr) << "the area holds it again";
    // Each tool of the new area, the kept one too, takes its key once.
    for (size_t i = 0; i < std::size(keys); ++i)
    {
        EXPECT_TRUE(toggle(keys[i], "off")) << keys[i];
        EXPECT_EQ(area->getTools()[i]->getExpandValue()->getInt(), 0) << keys[i];
    }
    area.reset();
    for (IV_ToolCreator *c : {&display, &picker, &conversion})
        IV_Dock::removeToolCreator(c);
    for (IV_ToolCreator *c : started)
        IV_Dock::addToolCreator(c);
    dock.reset();
    state = nullptr;
}

// A layout's lines for the tools reach the real tools of the open tool
// area through the dock: each tool's expanded key and the display
// conversion's automatic key; once the area is gone, the kept conversion
// tool takes them no more.
TEST_F(IVDock, LayoutLinesReachTheToolsWhileTheirAreaIsOpen)
{
    build();
    auto area = std::make_unique<IV_DockAreaTools>(IV_DockAreaTools::getCreator(), "tools1",
                                                   dock.get());
    auto *conversion = dynamic_cast<IV_ToolConverter *>(dock->findTool("conversion"));
    if (!conversion)
        for (IV_Tool *tool : area->getTools())
            if (auto *found = dynamic_cast<IV_ToolConverter *>(tool))
                conversion = found;
    ASSERT_NE(conversion, nullptr);
    auto expanded = [&](const char *name) {
        for (IV_Tool *tool : area->getTools())
            if (std::string(tool->getCreator()->getName()) == name)
                return tool->getExpandValue() && tool->getExpandValue()->getInt() != 0;
        ADD_FAILURE() << "no tool " << name;
        return false;
    };
    struct Case
    {
        const char *line;
        const char *tool;
        bool expanded;
        bool automatic;
    };
    const Case cases[] = {
        {"colorpicker_expanded: true;\n", "colorpicker", true, true},
        {"conversion_expanded: true;\n", "conversion", true, true},
        {"conversion_automatic: false;\n", "conversion", true, false},
        {"conversion_expanded: false;\n", "conversion", false, false},
        {"conversion_automatic: true;\n", "conversion", false, true},
    };
    for (const Case &c : cases)
    {
        ASSERT_TRUE(dock->applyLayoutText(c.line)) << c.line;
        pump();
        EXPECT_EQ(expanded(c.tool), c.expanded) << c.line;
        EXPECT_EQ(conversion->getPages().getAutomatic().getInt() != 0, c.automatic) << c.line;
    }

    area.reset();
    ASSERT_EQ(dock->findTool("conversion"), conversion) << "the dock keeps it";
    ASSERT_TRUE(dock->applyLayoutText("conversion_automatic: false;\n"));
    pump();
    EXPECT_NE(conversion->getPages().getAutomatic().getInt(), 0)
        << "a kept tool outside the area takes no line";
}

TEST_F(IVDock, GoHomeShowsZoomOne)
{
    build();
    state->setZoomFactor(4, 4);
    send("ui_action go_home");
    int x = 0, y = 0;
    state->getZoomFactor(false, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST_F(IVDock, LayoutLinesReachTheStateAndTheOverlays)
{
    build();
    ASSERT_TRUE(dock->applyLayoutText("zoom_factor: 4 4;\n"
                                      "use_roi: true;\n"
                                      "overlay: video_safe;\n"
                                      "overlay: nosuch;\n"));
    pump();
    int x = 0, y = 0;
    state->getZoomFactor(false, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(state->getUseROI());
    EXPECT_TRUE(shown(safe));
    EXPECT_EQ(dock->getCanvas()->getNumChildren(), 1);
}

namespace {

const char *
itemText(SI_MenuStrip &menu, int index)
{
    SI_Button *item = menu.getItem(index);
    auto *text = item ? dynamic_cast<LO_Text *>(item->getLook()) : nullptr;
    return text && text->getText() ? text->getText() : "";
}

} // namespace

// The dock's own context menu: the overlay toggles once, then the
// MagniZoom and full-screen toggles, whose marks follow the state at every
// opening.
TEST_F(IVDock, TheContextMenuListsTheOverlaysOnceAndMarksMagniZoom)
{
    build();
    auto *context = dynamic_cast<ivdock_DefaultContextMenu *>(dock->getContextMenu());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(dock->getCanvas()->getContextMenu(), context);
    auto *menu = dynamic_cast<SI_MenuStrip *>(context->prepareMenu(*state, 0));
    ASSERT_NE(menu, nullptr);
    // The built-in types in the menu's order (among those registered here),
    // then MagniZoom and full screen.
    const std::vector<std::string> expected{
        "Display Active Area",   "Display Field Chart", "Display Full Size", "Display Video Safe",
        "Display Image Profile", "Edit Wipe Region",    "Edit ROI",          "MagniZoom",
        "Full Screen"};
    const int safeAt = 3, magniAt = int(expected.size()) - 2, fullAt = magniAt + 1;
    std::vector<std::string> texts;
    for (int i = 0; i < menu->getNumChildren(); ++i)
        texts.push_back(itemText(*menu, i));
    EXPECT_EQ(texts, expected);
    SI_Button *safeItem = menu->getItem(safeAt);
    EXPECT_EQ(safeItem->getType(), UI_Button::TOGGLE);
    ASSERT_NE(safeItem->getCommand(), nullptr);
    EXPECT_STREQ(safeItem->getCommand()->getName(), "Toggle Overlay Display Video Safe");
    EXPECT_EQ(safeItem->getValue(), dock->getOverlayValue(safe));
    SI_Button *magni = menu->getItem(magniAt);
    ASSERT_NE(magni->getCommand(), nullptr);
    EXPECT_STREQ(magni->getCommand()->getName(), "Magni Zoom Toggle");
    EXPECT_FALSE(magni->isSelected());
    SI_Button *full = menu->getItem(fullAt);
    ASSERT_NE(full->getCommand(), nullptr);
    EXPECT_STREQ(full->getCommand()->getName(), "Fullscreen Toggle");

    // Showing an overlay marks its item through the type's value.
    send("iv_action overlay_toggle {video_safe}");
    pump();
    EXPECT_TRUE(safeItem->isSelected());

    state->setMagniZoom(true);
    EXPECT_EQ(context->prepareMenu(*state, 0), menu);
    EXPECT_EQ(menu->getNumChildren(), int(expected.size())) << "built once";
    EXPECT_EQ(menu->getItem(magniAt), magni);
    EXPECT_TRUE(magni->isSelected());
    state->setMagniZoom(false);
    context->prepareMenu(*state, 0);
    EXPECT_FALSE(magni->isSelected());
}

// The Window menu of a viewer holds the toggles of its four children only.
TEST_F(IVDock, TheWindowMenuTogglesTheFourChildren)
{
    build();
    SI_MenuStrip none(0);
    dock->buildWindowMenu(&none, false, true, nullptr);
    EXPECT_EQ(none.getNumChildren(), 0);
    SI_MenuStrip menu(0);
    dock->buildWindowMenu(&menu, true, true, nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < menu.getNumChildren(); ++i)
    {
        texts.push_back(itemText(menu, i));
        EXPECT_EQ(menu.getItem(i)->getType(), UI_Button::TOGGLE) << i;
        ASSERT_NE(menu.getItem(i)->getCommand(), nullptr) << i;
        EXPECT_EQ(std::string(menu.getItem(i)->getCommand()->getName()), "Toggle " + texts.back());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Main Viewer Controls", "Flipbook",
                                               "Wipe Viewer Controls", "Viewer Tools"}));
}

// A window request of the type "overlay" shows the overlay its data names;
// an overlay type with options opens those children with it and closes
// them again.
TEST_F(IVDock, OverlayWindowRequestsAndTheChildrenOfAnOverlaysOptions)
{
    build();
    {
        UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL, "overlay",
                                 "video_safe");
        dock->handleMessage(&open);
        EXPECT_TRUE(shown(safe));
        UI_WindowActionOpen unknown(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL,
                                    "overlay", "no_such_overlay");
        dock->handleMessage(&unknown);
        EXPECT_EQ(dock->getCanvas()->getChildren().size(), 1u);
    }

    IV_OverlayCreator withBar{"Display Bars", "bars", IV_makeNamedOverlay, false, false,
                              {{UT_CharString("flipbook"), 1 /* bottom */, 10}}};
    IV_OverlayCreator::registerCommand(&withBar);
    DOCK_ChildCreator *flipbook = IV_DockStripFlipbook::getCreator();
    auto flipbookOpen = [&] {
        DOCK_Child *view = dock->findChild(flipbook->getId());
        return view && view->isOpen();
    };
    ASSERT_FALSE(flipbookOpen());
    send("iv_action overlay_open {bars}");
    pump();
    EXPECT_TRUE(flipbookOpen());
    send("iv_action overlay_close {bars}");
    pump();
    EXPECT_FALSE(flipbookOpen());
    IV_OverlayCreator::unregister(&withBar);
}

// The overlays are placed over the front image: a new current buffer does
// not move them onto the other buffer's image.
TEST_F(IVDock, TheOverlaysFollowTheFrontImage)
{
    build();
    giveSource(0);
    auto *large = new IS_FakeSource(IM_ImgDesc(IM_Region(32, 16), IM_BitDepth::FLOAT32, 1),
                                    {0.5f});
    state->getImageGenerator(1)->setSource(large);
    state->setCurrentBuffer(1);
    int width = 0, height = 0;
    state->getViewInfo().getDisplaySize(width, height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    state->setCurrentBuffer(0);
    state->getViewInfo().getDisplaySize(width, height);
    EXPECT_EQ(width, 8);
}

// The start makes the built-in overlay types and registers them in its
// order, each with its toggle command; a type handed over under another
// name is left out. The stop takes them back, so that starting again
// registers them afresh.
TEST_F(IVDock, TheStartRegistersTheBuiltInOverlaysAndTheStopTakesThemBack)
{
    IV_Dock::stop();
    IV_OverlayCreator stray{"Display Stray", "stray", IV_makeNamedOverlay};
    IV_Dock::addBuiltInOverlay(&stray);
    CMD_Manager *commands = CMD_Manager::get();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(IV_Dock::start());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const std::vector<IV_OverlayCreator *> *all = IV_OverlayCreator::getCreators();
        ASSERT_NE(all, nullptr);
        // The start's order.
        std::vector<std::string> names;
        for (const IV_OverlayCreator *c : *all)
            names.push_back(c->getName());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"image_profile", "video_safe", "roi", "activearea",
                                            "field_chart", "fullsize", "wipeRegion"}));
        for (const IV_OverlayCreator *c : *all)
        {
            const CMD_Command *toggle = commands->findCommand("", c->getCommandName().buffer());
            ASSERT_NE(toggle, nullptr) << c->getName();
            EXPECT_EQ(toggle->getCommandText(),
                      "iv_action overlay_toggle {" + std::string(c->getName()) + "}");
        }
        EXPECT_EQ(IV_OverlayCreator::find("stray"), nullptr);

        IV_Dock::stop();
        EXPECT_EQ(IV_OverlayCreator::find("fullsize"), nullptr);
        EXPECT_EQ(commands->findCommand("", "Toggle Overlay Display Full Size"), nullptr);
    }
    IV_Dock::removeBuiltInOverlay(&stray);
    ASSERT_TRUE(IV_Dock::start());
    builtIns();
}
