// The colour tools as a user reads them: the live colour display under the
// pointer over a viewer's image, and the colour picker on the image-sample
// palette (choosing an entry, the sampling, a finished pick), with their
// saved lines.

#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_Action.h"
#include "IV_ColorPaletteImage.h"
#include "IV_Dock.h"
#include "IV_ImgGenerator.h"
#include "IV_NoticeArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ToolColorPicker.h"
#include "IV_ToolColorValues.h"
#include "IV_ToolCreator.h"
#include "LO_ColorSwatchColor.h"
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "RE_Event.h"
#include "SI_EyeDropperMenuButton.h"
#include "SI_Icons.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_Container.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_PopupHelpMgr.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"
#include "iv_TCPEyeDropper.h"

#include "IV_TestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {


// The colour tools with their sampling counted.
class CountedDisplay : public IV_ToolColorDisplay
{
public:
    explicit CountedDisplay(IV_State *state)
        : IV_ToolColorDisplay(IV_ToolColorPicker::getCreator(), state, false, false)
    {
    }
    // Replaces the tool's sampling with a bare count, so no image or palette is read here and
    // mySamples equals the number of times sampling was asked for.
    void sample() override { ++mySamples; }
    int mySamples = 0;
};

class CountedValues : public IV_ToolColorValues
{
public:
    explicit CountedValues(IV_State *state)
        : IV_ToolColorValues(IV_ToolColorValues::getCreator(), state)
    {
    }
    void sample() override { ++mySamples; }
    int mySamples = 0;
};

class IVColorTools : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this check
        // keeps the starts below from running on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_Event::registerType());
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(IV_ColorPaletteImage::start());
        // The palette's colours belong to a project, as the environment
        // names it.
        IV_ColorPaletteImage::get()->setProjectName("Shot");
        // The tests count on eight entries: index 10 has to wrap to 2, and entry 5 has to exist.
        ASSERT_EQ(IV_ColorPaletteImage::get()->getNumColors(), 8u);
        ASSERT_TRUE(IV_ToolColorPicker::start());
        ASSERT_TRUE(IV_ToolColorValues::start());
    }
    // Undoes SetUp backwards. The tools go first because they were built on the state, the state
    // goes once its generator has settled, and the class-wide stops then run in the reverse order
    // of their starts.
    void TearDown() override
    {
        picker.reset();
        values.reset();
        // The result is not checked, so teardown goes on whatever the wait returns.
        waitUntil([&] { return idle(); });
        state.reset();
        pump();
        IV_ToolColorValues::stop();
        IV_ToolColorPicker::stop();
        IV_ColorPaletteImage::stop();
        SI_Looks::stop();
        UI_Event::unregisterType();
        IV_StateFixture::TearDown();
    }
    // True when generator 0 has no work running or due and the message queue is empty. With no
    // state it is true at once, which lets TearDown call it after a SetUp that ended early. A
    // missing generator is accepted too, since several tests never set one.
    bool idle()
    {
        if (!state)
            return true;
        if (IS_ImgGenerator *g = state->getImageGenerator(0))
            if (g->isBusy() || g->needsUpdate())
                return false;
        return MSG_Queue::get()->getNumPending() == 0;
    }
    // A constant image on buffer 0, delivered into the state.
    void source(int depth, int channels, std::vector<float> v)
    {
        // The image is 200 by 150 pixels, so x = 10 falls on it and x = 500 falls outside. The
        // vector v carries one value per channel.
        IM_ImgDesc desc(IM_Region(200, 150), depth, channels);
        auto *s = new IS_FakeSource(desc, std::move(v));
        auto *g = new IV_ImgGenerator(state.get(), 0);
        g->setSource(s);
        g->setConverter(new IS_FakeConverter);
        state->setImageGenerator(g, 0);
        g->update();
        // Pumps on each try before asking idle(), because the image counts as delivered when the
        // queue is empty and the state holds a source image. A failure here ends source() but not
        // the test that called it.
        ASSERT_TRUE(waitUntil([&] {
            pump();
            return idle() && state->getSourceImage(0);
        }));
        pump();
    }
    // Gathers the label texts in the order R, G, B, then A if the tool has an alpha label. The
    // live display therefore gives four strings and the picker three, and one comparison covers
    // them all.
    static std::vector<std::string> lines(IV_ToolColorDisplay &tool)
    {
        std::vector<std::string> out;
        for (int k = 0; k < 3; ++k)
            out.push_back(tool.getComponentLabel(k)->getText());
        if (tool.getAlphaLabel())
            out.push_back(tool.getAlphaLabel()->getText());
        return out;
    }
    static std::string saved(IV_Tool &tool)
    {
        UT_StrStream os;
        EXPECT_TRUE(tool.save(0, os));
        // A stream that nothing was written to may have a null buffer, and a std::string must not
        // be built from null, so that case becomes the empty string.
        return os.getCharString().buffer() ? os.getCharString().buffer() : "";
    }
    // Parses a command line into a message and hands it to the tool as a saved setting. The result
    // tells whether the tool recognised the setting's name, not whether its value changed: an
    // unknown label such as CMYK still gives true. The message is freed on return.
    static bool load(IV_Tool &tool, const std::string &text)
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
        auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get());
        EXPECT_NE(set, nullptr) << text;
        return set && tool.handleSetValue(*set);
    }
    // Gives null for a missing feel and also for one whose look is not a colour swatch.
    static const LO_ColorSwatchColor *swatch(UI_Feel *feel)
    {
        return feel ? dynamic_cast<LO_ColorSwatchColor *>(feel->getLook()) : nullptr;
    }

    std::unique_ptr<IV_ToolColorValues> values;
    std::unique_ptr<IV_ToolColorPicker> picker;
};

} // namespace

TEST_F(IVColorTools, LiveDisplayShowsThePixelUnderThePointer)
{
    values.reset(new IV_ToolColorValues(IV_ToolColorValues::getCreator(), state.get()));
    EXPECT_EQ(lines(*values),
              (std::vector<std::string>{"R: ------", "G: ------", "B: ------", "A: ------"}));
    EXPECT_STREQ(values->getPositionLabel()->getText(), "XY: ----x----");

    // At 8 bits the labels show codes: 0.5 * 255 = 127.5 is shown as 128, and 0.25 * 255 = 63.75
    // as 64.
    source(IM_BitDepth::UINT8, 4, {0.5f, 0.25f, 1.0f, 1.0f});
    state->setMousePosition(10, 20);
    pump();
    EXPECT_EQ(lines(*values),
              (std::vector<std::string>{"R: 128", "G: 64", "B: 255", "A: 255"}));
    EXPECT_STREQ(values->getPositionLabel()->getText(), "XY: 10x20");
    const LO_ColorSwatchColor *colour = swatch(values->getSwatch());
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->getShowColor());
    // The swatch carries the stored code, 128 / 255 = 0.50196, rather than the 0.5 fed in. The
    // tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(colour->getColor()[0], 128 / 255.0f, 1e-6);
    EXPECT_NEAR(colour->getColor()[2], 1.0f, 1e-6);

    // Off the image: no values, the position still shown.
    state->setMousePosition(500, 20);
    pump();
    EXPECT_EQ(lines(*values),
              (std::vector<std::string>{"R: ------", "G: ------", "B: ------", "A: ------"}));
    EXPECT_STREQ(values->getPositionLabel()->getText(), "XY: 500x20");
    EXPECT_FALSE(colour->getShowColor());
    EXPECT_FALSE(swatch(values->getAlphaSwatch())->getShowColor());

    // Another colour type from a saved line shows the values again.
    EXPECT_EQ(saved(*values), "");
    // Moves back onto the image first, as off it the labels would show dashes whatever the colour
    // type.
    state->setMousePosition(3, 4);
    pump();
    // As the layout reader hands over the saved line: one text value.
    UI_ActionSetValue type(UI_Action::SET_VALUE);
    type.setName("colordisplay_colorspace");
    type.addValue(UT_Value("RGB Float"));
    ASSERT_TRUE(values->handleSetValue(type));
    pump();
    // The floats come from the 8-bit codes, so 128 / 255 reads 0.5020 and 64 / 255 reads 0.2510
    // instead of 0.5000 and 0.2500.
    EXPECT_EQ(lines(*values),
              (std::vector<std::string>{"R: 0.5020", "G: 0.2510", "B: 1.0000", "A: 1.0000"}));
    EXPECT_EQ(saved(*values), "colordisplay_colorspace: \"RGB Float\";\n");
    EXPECT_TRUE(values->hasChanges());
    // A label the menu does not have changes nothing.
    EXPECT_TRUE(load(*values, "ui_action set_value colordisplay_colorspace CMYK"));
    // Index 1 is the RGB Float set above, so the unknown label did not reset the type to 0 either.
    EXPECT_EQ(values->getColorType().getInt(), 1);
}

// Each colour tool reads its own colour type line and leaves the other's.
TEST_F(IVColorTools, EachToolTakesItsOwnColourTypeLine)
{
    values.reset(new IV_ToolColorValues(IV_ToolColorValues::getCreator(), state.get()));
    picker.reset(new IV_ToolColorPicker(IV_ToolColorPicker::getCreator(), state.get()));
    // As the layout reader hands over a saved line: one text value.
    auto line = [](const char *name) {
        UI_ActionSetValue type(UI_Action::SET_VALUE);
        type.setName(name);
        type.addValue(UT_Value("RGB Float"));
        return type;
    };
    // A refused line must return false and leave the type at 0. Both refusals are checked before
    // either tool is given its own line, so that a change leaking across would show.
    EXPECT_FALSE(picker->handleSetValue(line("colordisplay_colorspace")));
    EXPECT_FALSE(values->handleSetValue(line("colorpicker_colorspace")));
    EXPECT_EQ(picker->getColorType().getInt(), 0);
    EXPECT_EQ(values->getColorType().getInt(), 0);
    EXPECT_TRUE(picker->handleSetValue(line("colorpicker_colorspace")));
    EXPECT_EQ(picker->getColorType().getInt(), 1);
    EXPECT_EQ(values->getColorType().getInt(), 0);
}

TEST_F(IVColorTools, PickerShowsTheChosenPaletteColour)
{
    picker.reset(new IV_ToolColorPicker(IV_ToolColorPicker::getCreator(), state.get()));
    EXPECT_EQ(picker->getAlphaLabel(), nullptr);
    EXPECT_EQ(picker->getPositionLabel(), nullptr);
    // The first colour, red, of an image without a depth: floats.
    EXPECT_EQ(lines(*picker),
              (std::vector<std::string>{"R: 1.0000", "G: 0.0000", "B: 0.0000"}));
    // Both settings are still at their defaults, so there is nothing to save.
    EXPECT_EQ(saved(*picker), "");
    EXPECT_FALSE(picker->hasChanges());

    // Over an 8-bit image the values are its codes.
    source(IM_BitDepth::UINT8, 3, {0.1f, 0.1f, 0.1f});
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_current 1"));
    pump();
    // The second entry's green is 0.5, shown as 128 by the same rounding as in the live display.
    EXPECT_EQ(lines(*picker), (std::vector<std::string>{"R: 255", "G: 128", "B: 0"}));
    // The index wraps by the eight entries.
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_current 10"));
    // 10 modulo 8 is 2, the yellow entry.
    pump();
    EXPECT_EQ(lines(*picker), (std::vector<std::string>{"R: 255", "G: 255", "B: 0"}));

    // The sampling: one of the six tokens, anything else leaves it.
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_action box_max"));
    // Index 5 is the last of the six samplings. The unknown token that follows is still accepted
    // as a line but must leave this selection alone.
    EXPECT_EQ(picker->getActionButton()->selectedIndex(), 5);
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_action sideways"));
    EXPECT_EQ(picker->getActionButton()->selectedIndex(), 5);
    EXPECT_TRUE(picker->hasChanges());
    // The saved index is the 10 that was loaded, not the wrapped 2, so wrapping applies when the
    // entry is looked up and not to the stored setting.
    EXPECT_EQ(saved(*picker), "colorpicker_current: 10;\ncolorpicker_action: \"box_max\";\n");
}

TEST_F(IVColorTools, AFinishedPickStoresTheColourInThePalette)
{
    picker.reset(new IV_ToolColorPicker(IV_ToolColorPicker::getCreator(), state.get()));
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_current 3"));
    pump();
    // The picked colour is reached through a static call, not through this tool. The test fills it
    // by hand and then reports the pick as finished, which leaves out the mouse handling.
    UI_Color *picked = IV_ToolColorPicker::getPickedColor();
    ASSERT_NE(picked, nullptr);
    picked->setComponents({0.25f, 0.5f, 0.75f});
    picker->npPicked(picked->getAddress(), 1);
    pump();

    IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get();
    const std::vector<float> &entry = palette->getEntry(3).myComponents;
    ASSERT_GE(entry.size(), 3u);
    EXPECT_FLOAT_EQ(entry[0], 0.25f);
    EXPECT_FLOAT_EQ(entry[1], 0.5f);
    EXPECT_FLOAT_EQ(entry[2], 0.75f);
    // The other entries keep their defaults.
    EXPECT_FLOAT_EQ(palette->getEntry(2).myComponents[1], 1.0f);
    // No image was loaded in this test, so the labels show floats and not codes.
    EXPECT_EQ(lines(*picker),
              (std::vector<std::string>{"R: 0.2500", "G: 0.5000", "B: 0.7500"}));
}

// The viewer dock's start makes the palette and lists the colour picker
// and the live display before display conversion; its stop takes them
// back.
TEST_F(IVColorTools, TheDockListsThePickerAndTheLiveDisplayFirst)
{
    // The help manager may already be running. It is started here, and stopped at the end, just
    // when this test found none.
    const bool ownHelp = !UT_PopupHelpMgr::get();
    if (ownHelp)
    {
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(IV_Dock::start());
    std::vector<std::string> kinds;
    // Packs label, name and initial expansion into one string per creator, so a single comparison
    // checks the order along with all three.
    for (IV_ToolCreator *kind : IV_Dock::getToolCreators())
        kinds.push_back(std::string(kind->getLabel()) + "/" + kind->getName() +
                        (kind->isExpandedByDefault() ? "/open" : "/closed"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"Color Picker/colorpicker/closed",
                                                "Live Color Display/colordisplay/open",
                                                "Display Conversion/conversion/closed"}));
    ASSERT_NE(IV_ColorPaletteImage::get(), nullptr);
    EXPECT_STREQ(IV_ColorPaletteImage::get()->getPaletteName(), "Image Sample Color Palette");
    EXPECT_NE(IV_ToolColorPicker::getPickedColor(), nullptr);
    IV_Dock::stop();
    EXPECT_TRUE(IV_Dock::getToolCreators().empty());
    // The dock's stop has already removed the palette that SetUp started, and TearDown calls the
    // palette's stop once more, so that call has to cope with a palette that is gone.
    EXPECT_EQ(IV_ColorPaletteImage::get(), nullptr);
    EXPECT_EQ(IV_ToolColorPicker::getPickedColor(), nullptr);
    // The fixture takes back the message types it registered.
    IV_Action::registerType();
    IV_Notify::registerType();
    SI_Icons::stop();
    if (ownHelp)
        UT_PopupHelpMgr::stop();
}

namespace {

// Stands in for the viewer's canvas: it accepts every pick and answers it
// with its sample.
class PickTarget : public UI_Container
{
public:
    PickTarget() : UI_Container(nullptr, nullptr, 400, 400) {}
    // Accepts without looking at the address or the event, so a pick released over this container
    // has a taker.
    UI_Feel *pickAccepts(const MSG_Address &, RE_Event &) override { return this; }
    // Finds the colour by the address in the pick's data, notes the style and mode it carries,
    // then writes the sample into it as the answer. An address that is no colour is ignored,
    // leaving both fields at -1.
    void pickNotify(const MSG_Address &data, int, RE_Event &) override
    {
        if (UI_Color *color = UI_Color::lookup(data))
        {
            style = color->getPickStyle();
            mode = color->getPickMode();
            color->setComponents(sample);
        }
    }
    // Has to be filled before the pick is released, because pickNotify() copies it into the colour
    // at that moment.
    std::vector<float> sample;
    // Neither -1 matches the 0 and 1 the test expects, so a pickNotify() that never ran makes the
    // test fail.
    int style = -1;
    int mode = -1;
};

RE_Event
mouse(int type, int x, int y)
{
    return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
}

} // namespace

// A click on the eye dropper starts a pick with the chosen sampling; the
// picked colour lands in the chosen palette entry and its preference, the
// picker shows it, and the button is let go.
TEST_F(IVColorTools, TheEyeDropperPicksIntoThePalette)
{
    PickTarget target;
    // Kept out of the fixture's picker member because the tool becomes a child of target, and
    // TearDown must not delete it as well.
    auto *tool = new IV_ToolColorPicker(IV_ToolColorPicker::getCreator(), state.get());
    target.addChild(tool);
    // Gives the eye dropper its placed size, which the press at (1, 1) below relies on.
    target.layout();
    ASSERT_TRUE(load(*tool, "ui_action set_value colorpicker_current 5"));
    ASSERT_TRUE(load(*tool, "ui_action set_value colorpicker_action box_min"));
    pump();
    iv_TCPEyeDropper *dropper = tool->getEyeDropper();
    ASSERT_NE(dropper, nullptr);
    ASSERT_GT(dropper->getPlacedWidth(), 0);

    RE_Event press = mouse(RE_Event::LEFT_PRESS, 1, 1);
    // A click takes all three steps in this order: the pointer enters, the button goes down, then
    // it comes up. The pick must be running after the release.
    dropper->enter(press);
    dropper->leftPress(press);
    RE_Event release = mouse(RE_Event::LEFT_RELEASE, 1, 1);
    dropper->leftRelease(release);
    ASSERT_TRUE(UI_Feel::isPickRunning());
    target.sample = {0.5f, 0.25f, 0.125f};
    // The second release ends the pick. Its position, (200, 200), lies inside the 400 by 400
    // target.
    RE_Event done = mouse(RE_Event::LEFT_RELEASE, 200, 200);
    tool->pickRelease(done);
    pump();
    EXPECT_FALSE(UI_Feel::isPickRunning());
    // These are the values the colour carried when the target was notified; box_min arrives as
    // style 0 and mode 1.
    EXPECT_EQ(target.style, 0);
    EXPECT_EQ(target.mode, 1);

    IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get();
    const std::vector<float> &entry = palette->getEntry(5).myComponents;
    ASSERT_GE(entry.size(), 3u);
    EXPECT_FLOAT_EQ(entry[0], 0.5f);
    EXPECT_FLOAT_EQ(entry[1], 0.25f);
    EXPECT_FLOAT_EQ(entry[2], 0.125f);
    // Preference names count from one, so entry 5 is stored as Color6. The path begins with Shot,
    // the project name given to the palette in SetUp.
    PREF_Value *pref = PREF_Manager::get()->findValue(
        "Shot/Current Colors/Image Sample Color Palette/Color6");
    ASSERT_NE(pref, nullptr);
    UT_CharString text;
    ASSERT_TRUE(pref->getString(text));
    EXPECT_STREQ(text.buffer(), "RGB 0.5 0.25 0.125");
    EXPECT_EQ(lines(*tool), (std::vector<std::string>{"R: 0.5000", "G: 0.2500", "B: 0.1250"}));
    EXPECT_FALSE(dropper->isSelected());
    EXPECT_FALSE(dropper->isPressed());
    // Takes the tool out while the target and the state it was built on both still exist; the
    // target ends with this function and the state in TearDown.
    target.removeAllChildren();
}

// The palette's colours belong to the project the environment names.
TEST_F(IVColorTools, ThePaletteFollowsTheCurrentProject)
{
    picker.reset(new IV_ToolColorPicker(IV_ToolColorPicker::getCreator(), state.get()));
    ASSERT_TRUE(load(*picker, "ui_action set_value colorpicker_current 2"));
    pump();
    // Changes the name at the plugin manager and not on the palette. The sample() call that
    // follows has to bring the palette over from Shot to Film.
    PI_PluginMgr::get()->setProjectName("Film");
    picker->sample();
    IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get();
    EXPECT_STREQ(palette->getGroupPath(), "Film/Current Colors/Image Sample Color Palette");
    EXPECT_EQ(palette->getNumColors(), 8u);
    // Entry 2 is still chosen and shows its default yellow under the new project.
    EXPECT_EQ(lines(*picker), (std::vector<std::string>{"R: 1.0000", "G: 1.0000", "B: 0.0000"}));
}

TEST_F(IVColorTools, EachToolSamplesOnItsNoticesAndEveryNoticeEndsThere)
{
    IV_NoticeArea area(400, 400);
    auto *display = new CountedDisplay(state.get());
    auto *live = new CountedValues(state.get());
    ASSERT_TRUE(area.addChild(display));
    ASSERT_TRUE(area.addChild(live));
    const std::vector<int> displayCodes = {IV_Notify::CURRENT_BUFFER, IV_Notify::SOURCE_IMAGE};
    // The live display depends on what lies under the pointer, so panning, zooming and pointer
    // moves count for it as well as the two notices both tools share.
    const std::vector<int> liveCodes = {IV_Notify::CURRENT_BUFFER, IV_Notify::SOURCE_IMAGE,
                                        IV_Notify::IMAGE_PAN, IV_Notify::ZOOM_FACTOR,
                                        IV_Notify::MOUSE_POSITION};
    auto has = [](const std::vector<int> &codes, int code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Walks every code from the first to the last inclusive, so a notice that should not cause
    // sampling is tested just like one that should.
    for (int code = IV_Notify::SOURCE_CHANGED; code <= IV_Notify::CACHE_CHANGED; ++code)
    {
        // Compares against the counts before each code, because setting the tools up or an earlier
        // code may already have sampled.
        const int before[2] = {display->mySamples, live->mySamples};
        for (IV_Tool *tool : {static_cast<IV_Tool *>(display), static_cast<IV_Tool *>(live)})
        {
            IV_Notify notice(state->getAddress(), code);
            // handleMessage() may hand back a message that the caller has to free; deleting null
            // does nothing. The notice itself is a local, built anew for each tool.
            delete tool->handleMessage(&notice);
        }
        EXPECT_EQ(display->mySamples - before[0], has(displayCodes, code) ? 1 : 0)
            << "code " << code;
        EXPECT_EQ(live->mySamples - before[1], has(liveCodes, code) ? 1 : 0) << "code " << code;
    }
    // The area records the codes that reach it from its children, so an empty list shows that both
    // tools consumed every notice, including those they do not sample on.
    EXPECT_TRUE(area.myCodes.empty()) << area.myCodes.size() << " notices reached the area";
}
