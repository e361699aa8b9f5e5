// Display conversion of the viewer tool and of the one-buffer panel: the
// automatic choice by rating, manual choices, remembered values, the
// converter each buffer gets and its renewal on a parameter change, the
// saved keys, and converters that outlive the tool's pages.

#include "DC_Converter.h"
#include "DC_EvalContext.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IV_ConverterTypeMenu.h"
#include "IV_Action.h"
#include "IV_DisplayConverter.h"
#include "IV_Dock.h"
#include "IV_DockAreaTools.h"
#include "IV_DockWorkArea.h"
#include "IV_NoticeArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ToolConverter.h"
#include "IV_ToolCreator.h"
#include "UI_Container.h"
#include "UI_Switcher.h"
#include "UI_Value.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "UT_PopupHelpMgr.h"

#include "IV_ConverterTestSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {


// Runs the tool against two probe plug-ins, "alut" at index 0 and "blut" at index 1, whose ratings
// and setup values the tests set and whose calls they count. Work is queued, so a test pumps after
// a change before it looks at the converter, and settles before it looks at an image.
class IVToolConverter : public IV_ConverterFixture
{
protected:
    // The pump lets the first automatic choice happen, so a test can look at the buffer's
    // converter as soon as this returns. Probe ratings and setup values must therefore be set
    // before the call.
    std::unique_ptr<IV_ToolConverter> makeTool()
    {
        auto tool = std::make_unique<IV_ToolConverter>(IV_ToolConverter::getCreator(),
                                                       state.get());
        pump();
        return tool;
    }
    // Gives an empty name for a buffer without a converter, so a comparison fails with a readable
    // message instead of using a null pointer.
    const char *lutOf(int buffer)
    {
        IS_ImgConverterPlugin *c = state->getConverterPlugin(buffer);
        return c ? c->getLutName() : "";
    }
    // The value a context gives the plug-in.
    static float read(PI_EvalContext *context, const char *name)
    {
        // Integer and float parameters both come back as float, so one comparison serves "level"
        // and "gain" alike.
        UT_Value value;
        EXPECT_TRUE(context && context->getParmValue(value, name, UT_Frame(1))) << name;
        return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
    }
    // A user's edit of a page value, as its widget makes it.
    static void edit(DC_Converter *page, const char *key, float number)
    {
        // Stores the number in the value's own type, then announces it with changed(). An integer
        // parameter drops the fraction, and at() throws for a key the page lacks. Nothing is
        // pumped here, so several edits can be made before the caller pumps once.
        UI_Value *value = page->parms().at(key).value;
        if (value->getType() == UT_Value::INT)
            value->setInt(int(number));
        else
            value->setFloat(number);
        value->changed(nullptr, UI_VALUE_CHANGED);
    }
    // Changes the mode of the current buffer, since the pages share one "Automatic" value that
    // follows it. Unlike edit(), this pumps, so the new mode has taken effect on return.
    void setAutomatic(IV_DisplayConverterPages &pages, bool on)
    {
        pages.getAutomatic().setInt(on ? 1 : 0);
        pages.getAutomatic().changed(nullptr, UI_VALUE_CHANGED);
        pump();
    }
};

} // namespace

TEST_F(IVToolConverter, TheBestRatingWinsAndATieGoesToTheFirstName)
{
    // The two equal pairs go to "alut" whether the rating is 0 or 10, so a rating of 0 still takes
    // part in the choice. The other pairs show that a higher rating beats the order of names.
    struct
    {
        int a, b;
        const char *chosen;
    } cases[] = {{0, 0, "alut"}, {10, 10, "alut"}, {0, 1, "blut"}, {200, 255, "blut"}};
    for (const auto &c : cases)
    {
        addSource(0, 0.5f);
        IVlutProbes[0].rating = c.a;
        IVlutProbes[1].rating = c.b;
        // The counters are cleared before makeTool() because its pump already makes the choice
        // they measure.
        IVlutProbes[0].rates = IVlutProbes[1].rates = 0;
        auto tool = makeTool();
        EXPECT_STREQ(lutOf(0), c.chosen) << c.a << "/" << c.b;
        EXPECT_EQ(tool->getPages().getChosenName(), std::string(c.chosen));
        // One rating per plug-in for the choice, none per redraw.
        EXPECT_EQ(IVlutProbes[0].rates, 1);
        EXPECT_EQ(IVlutProbes[1].rates, 1);
        // Settling makes the image. The rating counts were read before this, while the converted
        // image can be expected after it.
        EXPECT_TRUE(settle());
        ASSERT_NE(state->getConvertedImage(0), nullptr);
        tool.reset();
        // Taking the generator away gives the next case a fresh start. It also leaves buffer 0
        // empty after the loop, which the check for a missing converter below depends on.
        state->setImageGenerator(nullptr, 0);
    }
    // The names are those of the plug-ins, in order of name; the pages one
    // per buffer and name.
    EXPECT_STREQ(IV_ConverterTypeMenu::getItemName(0), "alut");
    auto tool = makeTool();
    EXPECT_EQ(tool->getPages().getNumPages(), 2 * state->getNumBuffers());
    // The arguments are the buffer and the plug-in's index. The prefix carries the buffer number
    // but not the plug-in's name, which comes after it in the saved key, as in
    // "conversion_b2_alut_level".
    EXPECT_STREQ(tool->getPages().getPage(2, 1)->getPrefix().c_str(), "conversion_b2_");
    EXPECT_EQ(state->getConverterPlugin(0), nullptr) << "no generator, no converter";
    tool.reset();
    // Without plug-ins the menu is empty, there are no pages, and no
    // buffer gets a converter.
    IV_ConverterTypeMenu::clearConverterTypes();
    addSource(0, 0.5f);
    tool = makeTool();
    EXPECT_EQ(tool->getPages().getNumPages(), 0);
    EXPECT_EQ(tool->getPages().getChosen().getNumItems(), 0);
    EXPECT_EQ(state->getConverterPlugin(0), nullptr);
}

TEST_F(IVToolConverter, TheSamePluginKeepsItsConverterAndSetsItsValues)
{
    addSource(0, 0.5f);
    IVlutProbes[0].rating = 5;
    // The plug-in writes this level into its page when it is chosen; the page's default is 1, so a
    // 4 below shows that the setup ran.
    IVlutProbes[0].setLevel = 4;
    auto tool = makeTool();
    IS_ImgConverterPlugin *converter = state->getConverterPlugin(0);
    ASSERT_NE(converter, nullptr);
    EXPECT_STREQ(converter->getLutName(), "alut");
    DC_Converter *page = tool->getPages().getPage(0, 0);
    EXPECT_EQ(page->parms().at("level").value->getInt(), 4);
    // Reading through the converter's context rather than the page shows that the value got as far
    // as the conversion.
    EXPECT_FLOAT_EQ(read(converter->getLutContext(), "level"), 4) << "a fresh context";
    EXPECT_TRUE(settle());

    // The image changes: the same plug-in wins and sets its values again on
    // the converter the buffer has.
    const int setups = IVlutProbes[0].setups;
    IVlutProbes[0].setLevel = 6;
    // The notice makes the automatic choice run again. The pointer comparison after the pump shows
    // that the converter was kept, while the setup count shows that the plug-in still set its
    // values anew.
    state->notify(IV_Notify::SOURCE_CHANGED, 0);
    pump();
    EXPECT_EQ(state->getConverterPlugin(0), converter);
    EXPECT_EQ(IVlutProbes[0].setups, setups + 1);
    EXPECT_FLOAT_EQ(read(converter->getLutContext(), "level"), 6);
    // A time change rates the current buffer's image again.
    const int rates = IVlutProbes[0].rates;
    state->setCurrentTime(UT_Frame(3));
    pump();
    EXPECT_EQ(IVlutProbes[0].rates, rates + 1);
    EXPECT_EQ(state->getConverterPlugin(0), converter);
    // A plug-in without a setup of its own gets its page reverted.
    IVlutProbes[1].rating = 9;
    tool->getPages().getPage(0, 1)->parms().at("gain").value->setFloat(3.0f);
    state->notify(IV_Notify::SOURCE_CHANGED, 0);
    pump();
    EXPECT_STREQ(lutOf(0), "blut");
    EXPECT_FLOAT_EQ(tool->getPages().getPage(0, 1)->parms().at("gain").value->getFloat(), 1.0f);
}

TEST_F(IVToolConverter, ManualModeBringsBackTheUsersValues)
{
    addSource(0, 0.5f);
    auto tool = makeTool();
    IV_DisplayConverterPages &pages = tool->getPages();
    DC_Converter *page = pages.getPage(0, 0);
    setAutomatic(pages, false);
    EXPECT_TRUE(pages.getSwitcher()->isEnabled());
    edit(page, "gain", 2.0f);
    pump();
    // Automatic on: the values are remembered, then the plug-in sets its own.
    IVlutProbes[0].setGain = 0.25f;
    setAutomatic(pages, true);
    EXPECT_FALSE(pages.getSwitcher()->isEnabled());
    EXPECT_FLOAT_EQ(page->parms().at("gain").value->getFloat(), 0.25f);
    // Off again: the user's value is back, and reaches the converter.
    setAutomatic(pages, false);
    EXPECT_FLOAT_EQ(page->parms().at("gain").value->getFloat(), 2.0f);
    EXPECT_FLOAT_EQ(read(state->getConverterPlugin(0)->getLutContext(), "gain"), 2.0f);
    // The menu chooses in manual mode.
    pages.getChosen().setInt(1);
    pages.getChosen().changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_STREQ(lutOf(0), "blut");
    EXPECT_EQ(pages.getSwitcher()->getCurrent(), pages.getPage(0, 1));
}

TEST_F(IVToolConverter, AParameterChangeMakesTheImageOnceWithAFreshContext)
{
    addSource(0, 0.5f);
    auto tool = makeTool();
    setAutomatic(tool->getPages(), false);
    // Finishes the work still due from the first choice, so the build count taken below is a
    // steady base and the edit accounts for the whole difference.
    ASSERT_TRUE(settle());
    IS_ImgConverterPlugin *converter = state->getConverterPlugin(0);
    ASSERT_NE(converter, nullptr);
    const int builds = sources[0]->myBuilds;
    ASSERT_NE(state->getConvertedImage(0), nullptr);
    // At the default gain of 1 the source's 0.5 is 127.5 of 255, shown as 128.
    EXPECT_NEAR(ISpixel(*state->getConvertedImage(0), 2, 1, 0), 128.0f / 255.0f, 1e-6);

    edit(tool->getPages().getPage(0, 0), "gain", 1.5f);
    pump();
    ASSERT_TRUE(settle());
    EXPECT_EQ(state->getConverterPlugin(0), converter);
    EXPECT_FLOAT_EQ(read(converter->getLutContext(), "gain"), 1.5f);
    // Exactly one more build: a parameter edit must not queue the same image twice. The converter
    // object stays, and its context carries the new gain.
    EXPECT_EQ(sources[0]->myBuilds, builds + 1);
    // 0.5 x 1.5 = 0.75 shown as 191 of 255.
    EXPECT_NEAR(ISpixel(*state->getConvertedImage(0), 2, 1, 0), 191.0f / 255.0f, 1e-6);
}

TEST_F(IVToolConverter, EachBufferKeepsItsModeAndItsOwnSavedLines)
{
    for (int b = 0; b < 3; ++b)
        addSource(b, 0.5f);
    auto tool = makeTool();
    IV_DisplayConverterPages &pages = tool->getPages();
    EXPECT_EQ(written(*tool), "") << "automatic on the first plug-in writes nothing";
    EXPECT_FALSE(tool->hasChanges());

    // Buffer 1 in manual mode with its own value; buffer 2 with a value
    // while automatic.
    state->setCurrentBuffer(1);
    pump();
    setAutomatic(pages, false);
    edit(pages.getPage(1, 0), "level", 3);
    edit(pages.getPage(2, 0), "level", 7);
    // Buffer 2 is still automatic, so its edited level is stored explicitly as the user's
    // remembered value; the saved lines below include it.
    pages.getPage(2, 0)->rememberValues();
    pump();
    // Going to buffer 0 and back proves that the modes are separate: the shared value reads 1
    // there and 0 again on buffer 1, which also gets its own page back in the switcher.
    state->setCurrentBuffer(0);
    pump();
    EXPECT_EQ(pages.getAutomatic().getInt(), 1) << "buffer 0 is still automatic";
    state->setCurrentBuffer(1);
    pump();
    EXPECT_EQ(pages.getAutomatic().getInt(), 0);
    EXPECT_EQ(pages.getSwitcher()->getCurrent(), pages.getPage(1, 0));
    EXPECT_TRUE(pages.getSwitcher()->isEnabled());
    EXPECT_TRUE(tool->hasChanges());
    const std::string lines = written(*tool, 1);
    // Written while buffer 1 is current, and the mode line, which has no buffer number, is false
    // as that buffer's mode is. There is no plug-in line because the choice is still the first
    // name.
    EXPECT_EQ(lines, "  conversion_automatic: false;\n"
                     "  conversion_b1_alut_level: 3;\n"
                     "  conversion_b2_alut_level: 7;\n");

    // Another tool reads each line into its own buffer's page.
    tool.reset();
    // Buffer 0 is made current before the new tool exists, so the lines for buffers 1 and 2 have
    // to find their pages by the number in the key and not by the current buffer.
    state->setCurrentBuffer(0);
    auto again = makeTool();
    EXPECT_TRUE(load(*again, "ui_action set_value conversion_b1_alut_level {3}"));
    EXPECT_TRUE(load(*again, "ui_action set_value conversion_b2_alut_level {7}"));
    // No page has the prefix for b3, so the line is refused rather than applied to some other
    // buffer.
    EXPECT_FALSE(load(*again, "ui_action set_value conversion_b3_alut_level {7}"));
    pump();
    EXPECT_EQ(again->getPages().getPage(0, 0)->parms().at("level").value->getInt(), 1);
    EXPECT_EQ(again->getPages().getPage(1, 0)->parms().at("level").value->getInt(), 3);
    EXPECT_EQ(again->getPages().getPage(2, 0)->parms().at("level").value->getInt(), 7);
    // A plug-in line: chosen when offered, unchanged when not.
    EXPECT_TRUE(load(*again, "ui_action set_value conversion_plugin {nosuch}"));
    pump();
    EXPECT_EQ(again->getPages().getChosen().getInt(), 0);
    EXPECT_TRUE(load(*again, "ui_action set_value conversion_plugin {blut}"));
    pump();
    EXPECT_STREQ(lutOf(0), "blut");
    // Saved without an indent this time. "blut" is not the first name, so the plug-in line
    // appears; buffer 0's page is at its defaults and adds nothing.
    EXPECT_EQ(written(*again), "conversion_plugin: \"blut\";\n"
                               "conversion_b1_alut_level: 3;\n"
                               "conversion_b2_alut_level: 7;\n");
}

TEST_F(IVToolConverter, TheOneBufferPanelWritesItsKeysAndReadsOnlyThem)
{
    addSource(0, 0.5f);
    addSource(1, 0.5f);
    // The two panels share one state, each bound to a fixed buffer. The second one's keys start
    // with "reference_", which keeps both sets apart in one file.
    IV_DisplayConverter front(state.get(), 0);
    IV_DisplayConverter reference(state.get(), 1);
    pump();
    EXPECT_STREQ(lutOf(1), "alut");
    // Unlike the tool, which writes nothing for an automatic choice of the first plug-in, a panel
    // writes its plug-in line in this state too.
    EXPECT_EQ(written(front), "conversion_plugin: \"alut\";\n");
    EXPECT_EQ(written(reference), "reference_conversion_plugin: \"alut\";\n");

    struct
    {
        const char *text;
        bool front, reference;
    } cases[] = {
        {"ui_action toggle_value conversion_automatic off", true, false},
        {"ui_action toggle_value reference_conversion_automatic off", false, true},
        {"ui_action set_value reference_conversion_plugin {blut}", false, true},
        {"ui_action set_value conversion_alut_level {4}", true, false},
        {"ui_action set_value reference_conversion_blut_level {5}", false, true},
    };
    // Each line is offered to both panels, and one takes it while the other refuses. A key that
    // both accepted would let one panel's saved settings change the other's buffer.
    for (const auto &c : cases)
    {
        EXPECT_EQ(load(front, c.text), c.front) << c.text;
        EXPECT_EQ(load(reference, c.text), c.reference) << c.text;
        pump();
    }
    EXPECT_FALSE(front.isAutomatic());
    EXPECT_FALSE(reference.isAutomatic());
    EXPECT_STREQ(lutOf(1), "blut");
    EXPECT_STREQ(lutOf(0), "alut");
    EXPECT_EQ(written(reference, 1), "  reference_conversion_automatic: false;\n"
                                     "  reference_conversion_plugin: \"blut\";\n"
                                     "  reference_conversion_blut_level: 5;\n");
    EXPECT_EQ(written(front), "conversion_automatic: false;\n"
                              "conversion_plugin: \"alut\";\n"
                              "conversion_alut_level: 4;\n");
    EXPECT_FLOAT_EQ(read(state->getConverterPlugin(1)->getLutContext(), "level"), 5);

    // The owner tells the panels of a source change: in automatic mode the
    // image is rated again, whichever buffer changed; a zoom notice does
    // nothing to a panel.
    load(front, "ui_action toggle_value conversion_automatic on");
    pump();
    const int rates = IVlutProbes[0].rates;
    front.chooseAgain();
    reference.chooseAgain();
    EXPECT_EQ(IVlutProbes[0].rates, rates + 1) << "the manual reference panel does not rate";
    IV_Notify other(IV_Notify::ZOOM_FACTOR);
    // handleMessage() gives back a message the caller has to delete; deleting null is harmless
    // when there is none.
    delete front.handleMessage(&other);
    EXPECT_EQ(IVlutProbes[0].rates, rates + 1);
}

TEST_F(IVToolConverter, ConvertersOutliveTheToolsPages)
{
    addSource(0, 0.5f);
    addSource(1, 0.25f);
    {
        // The tool lives in this inner scope only, so its pages are destroyed before the checks
        // that follow. Settling first keeps the images of the edit out of the later build count.
        auto tool = makeTool();
        setAutomatic(tool->getPages(), false);
        edit(tool->getPages().getPage(0, 0), "gain", 2.0f);
        pump();
        ASSERT_TRUE(settle());
    }
    // The pages are gone; the generators keep their converters, and a
    // time change makes new images from the converters' own values.
    IS_ImgConverterPlugin *converter = state->getConverterPlugin(0);
    ASSERT_NE(converter, nullptr);
    const int builds = sources[0]->myBuilds;
    // A new time needs new images, so the rising build count shows that the pixels below were
    // converted after the pages had gone and are not left over from before.
    state->setCurrentTime(UT_Frame(7));
    pump();
    ASSERT_TRUE(settle());
    EXPECT_GT(sources[0]->myBuilds, builds);
    ASSERT_NE(state->getConvertedImage(0), nullptr);
    // Buffer 0 keeps the edited gain: 0.5 x 2 = 1. Buffer 1 still has gain 1, so its 0.25 is 63.75
    // of 255, shown as 64.
    EXPECT_NEAR(ISpixel(*state->getConvertedImage(0), 0, 0, 0), 1.0f, 1e-6);
    ASSERT_NE(state->getConvertedImage(1), nullptr);
    EXPECT_NEAR(ISpixel(*state->getConvertedImage(1), 0, 0, 0), 64.0f / 255.0f, 1e-6);
    // The context can still be read but refuses to set a parameter once its page is gone.
    EXPECT_FALSE(converter->getLutContext()->setParmValue(UT_Value(1.0f), "gain", UT_Frame(1),
                                                          false));
}

TEST_F(IVToolConverter, TheViewersStartRegistersTheToolKind)
{
    // The tool kind is unregistered first, so a creator found after IV_Dock::start() must come
    // from that start.
    IV_ToolConverter::stop();
    // The help manager is shared by the process. The test starts it only when there is none, and
    // at the end stops only what it started.
    const bool ownHelp = !UT_PopupHelpMgr::get();
    if (ownHelp)
    {
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    // The viewer's start makes the shared wipe icons from the icon catalogue.
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(SI_Looks::start());
    ASSERT_TRUE(IV_Dock::start());
    IV_ToolCreator *creator = IV_ToolConverter::getCreator();
    ASSERT_NE(creator, nullptr);
    const std::vector<IV_ToolCreator *> &kinds = IV_Dock::getToolCreators();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), creator), kinds.end());
    EXPECT_STREQ(creator->getLabel(), "Display Conversion");
    EXPECT_STREQ(creator->getName(), "conversion");
    EXPECT_TRUE(creator->getFlag());
    EXPECT_FALSE(creator->isExpandedByDefault());
    EXPECT_EQ(IV_ConverterTypeMenu::getNumConverterTypes(), 2);
    {
        // A viewer's tool area shows the tool; closing the area hands it
        // back to the dock, which keeps it.
        auto *viewerState = new IV_State;
        auto dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, viewerState,
                                              new IV_DockWorkArea, nullptr, true, true);
        // Making the area is what fills it with tools. The loop looks for the conversion tool by
        // type, because other kinds may be in the list as well.
        auto area = std::make_unique<IV_DockAreaTools>(IV_DockAreaTools::getCreator(),
                                                       "tools1", dock.get());
        IV_ToolConverter *shown = nullptr;
        for (IV_Tool *tool : area->getTools())
            if (auto *converter = dynamic_cast<IV_ToolConverter *>(tool))
                shown = converter;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getPages().getNumPages(), 2 * viewerState->getNumBuffers());
        // The area goes before the dock. Getting the same pointer from findTool() shows that the
        // tool was handed over and not destroyed and made again.
        area.reset();
        EXPECT_EQ(dock->findTool("conversion"), shown);
        pump();
        // Waits until no generator is busy before the dock goes out of scope at the end of the
        // block. Buffers without a generator are skipped.
        EXPECT_TRUE(waitUntil([&] {
            for (int i = 0; i < viewerState->getNumBuffers(); ++i)
                if (IS_ImgGenerator *g = viewerState->getImageGenerator(i))
                    if (g->isBusy())
                        return false;
            return true;
        }));
    }
    // The stops run in the reverse order of the starts. Stopping the dock also unregisters the
    // tool kind, which the null creator and the empty lists below confirm.
    IV_Dock::stop();
    SI_Looks::stop();
    SI_Icons::stop();
    EXPECT_EQ(IV_ToolConverter::getCreator(), nullptr);
    EXPECT_TRUE(IV_Dock::getToolCreators().empty());
    EXPECT_EQ(IV_ConverterTypeMenu::getNumConverterTypes(), 0);
    // The fixture takes back the message types the dock's stop removed.
    IV_Action::registerType();
    IV_Notify::registerType();
    if (ownHelp)
        UT_PopupHelpMgr::stop();
}

TEST_F(IVToolConverter, OnlySourceAndTimeNoticesRateAgainAndEveryNoticeEndsAtTheTool)
{
    addSource(0, 0.5f);
    // The area stands in for the tool's parent and records the codes of notices that reach it, so
    // a notice the tool passes on shows up in myCodes.
    IV_NoticeArea area(400, 400);
    auto *tool = new IV_ToolConverter(IV_ToolConverter::getCreator(), state.get());
    ASSERT_TRUE(area.addChild(tool));
    pump();
    // Runs through the codes as consecutive numbers, so a code added between these two ends is
    // tested too, and is expected not to rate unless it is named below.
    for (int code = IV_Notify::SOURCE_CHANGED; code <= IV_Notify::CACHE_CHANGED; ++code)
    {
        // Taken anew for each code, so the difference below belongs to this notice alone.
        const int rates = IVlutProbes[0].rates;
        IV_Notify notice(state->getAddress(), code);
        // The value names the buffer, here the one with a source.
        notice.setValue(0);
        delete tool->handleMessage(&notice);
        const bool rates_again = code == IV_Notify::SOURCE_CHANGED ||
                                 code == IV_Notify::NEW_SOURCE ||
                                 code == IV_Notify::CURRENT_TIME;
        EXPECT_EQ(IVlutProbes[0].rates - rates, rates_again ? 1 : 0) << "code " << code;
        EXPECT_STREQ(lutOf(0), "alut") << "code " << code;
    }
    EXPECT_TRUE(area.myCodes.empty()) << area.myCodes.size() << " notices reached the area";
}
