// The flipbook strip: its values follow the state's play settings, and a
// final change of one (reason 1) goes back to the state.

#include "DOCK_ChildCreator.h"
#include "IV_Dock.h"
#include "IV_ChannelSelect.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_PlaybackLoopingSelect.h"
#include "CMD_Command.h"
#include "SI_MenuStrip.h"
#include "SI_Button.h"
#include "IV_WipeButton.h"
#include "IV_WipeSelect.h"
#include "IV_WipeMenu.h"
#include "IV_UserTimeScooter.h"
#include "IV_UserTimeSlider.h"
#include "UI_Button.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "RE_Event.h"
#include "SI_Container.h"
#include "SI_Slider.h"
#include "LO_SplitRange.h"
#include "UI_Slider.h"
#include "MSG_Address.h"
#include "MSG_MessageFactory.h"
#include "IV_StateSelect.h"
#include "SI_DynMenuList.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_UserTimeScooter.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UI_Vector.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpMgr.h"

#include "SI_Icons.h"
#include "SI_Looks.h"

#include "IV_TestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds one viewer dock with a state and a flipbook strip, but no visible window, and lets tests
// act as the widgets would. A test puts a number into one of the strip's values through edit() or
// press(), then reads the state, or changes the state and reads the value back. The strip made
// here never gets updateChildBar(), so tests that need real widgets create their own strip through
// a creator. The main and wipe strip tests reuse this set-up, so a change to it reaches them too.
class IVFlipbookStrip : public IV_Fixture
{
protected:
    // A failed ASSERT in the base SetUp() only returns from that function, so the fatal-failure
    // check is needed to stop this one as well. GoogleTest still runs TearDown() after a failed
    // SetUp(), which is why the pointers there may be empty.
    void SetUp() override
    {
        IV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        // Remembers whether the help manager was already running, so that TearDown() stops it only
        // if this fixture started it.
        ownHelp = !UT_PopupHelpMgr::get();
        if (ownHelp)
        {
            ASSERT_TRUE(UT_PopupHelpMgr::start());
        }
        // The shared wipe and transport icons come from the icon catalogue.
        ASSERT_TRUE(SI_Icons::start());
        ASSERT_TRUE(SI_Looks::start());
        // The static start calls come before the first dock is constructed; TearDown() makes the
        // matching stop calls only after the dock is gone.
        ASSERT_TRUE(IV_Dock::start());
        state = new IV_State;
        dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                         nullptr, true, true);
        // The strip has no parent and is owned by the fixture alone, outside the dock's own widget
        // tree. It is given the raw dock pointer, so it must be destroyed before the dock.
        strip = std::make_unique<IV_DockStripFlipbook>(nullptr, "flipbook1", dock.get());
    }
    // Undoes SetUp() in reverse: the strip before the dock it was given, the dock before the
    // services started for it. Resetting an empty pointer does nothing, so this also works after a
    // set-up that stopped early.
    void TearDown() override
    {
        strip.reset();
        dock.reset();
        IV_Dock::stop();
        SI_Looks::stop();
        SI_Icons::stop();
        if (ownHelp)
            UT_PopupHelpMgr::stop();
        IV_Fixture::TearDown();
    }
    // What a widget does: sets the value and announces it with the reason.
    void edit(UI_Value *value, float number, int reason = UI_VALUE_CHANGED)
    {
        // The value's own type picks the setter. An integer value gets the number cut toward zero,
        // so 3.9 would arrive as 3.
        if (value->getType() == UT_Value::INT)
            value->setInt(int(number));
        else
            value->setFloat(number);
        // The announcement is explicit, so it is made even when the new number equals the old one.
        // Pumping before the return lets callers check the state on their next line.
        value->changed(nullptr, reason);
        pump();
    }
    // Works on the button's element of the transport vector, not on a button widget, so it needs
    // no child bar.
    void press(int button) { edit(strip->getVCRValue()->getElement(button), 1); }

    bool ownHelp = false;
    // A plain pointer that TearDown() neither deletes nor clears.
    IV_State *state = nullptr;
    std::unique_ptr<IV_Dock> dock;
    std::unique_ptr<IV_DockStripFlipbook> strip;
};

// The rows are one continuous session on the same state, so their order matters. Forward from rest
// plays, forward again stops, backward then plays, and the next two presses switch direction
// without a stop between. A second backward press stops, and the two steps follow from there.
TEST_F(IVFlipbookStrip, TransportButtonsStartSwitchAndStop)
{
    ASSERT_EQ(strip->getState(), state);
    struct Case
    {
        int button;
        int mode;
    } cases[] = {
        {IV_DockStripFlipbook::PLAY_FORWARD, IV_State::PLAY_FORWARD},
        {IV_DockStripFlipbook::PLAY_FORWARD, IV_State::PLAY_STOPPED},
        {IV_DockStripFlipbook::PLAY_BACKWARD, IV_State::PLAY_BACKWARD},
        {IV_DockStripFlipbook::PLAY_FORWARD, IV_State::PLAY_FORWARD},
        {IV_DockStripFlipbook::PLAY_BACKWARD, IV_State::PLAY_BACKWARD},
        {IV_DockStripFlipbook::PLAY_BACKWARD, IV_State::PLAY_STOPPED},
        {IV_DockStripFlipbook::STEP_FORWARD, IV_State::PLAY_FORWARD_ONE},
        {IV_DockStripFlipbook::STEP_BACKWARD, IV_State::PLAY_BACKWARD_ONE},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        press(cases[i].button);
        // The row number is in the message because the same button appears in several rows with
        // different expected modes.
        EXPECT_EQ(state->getPlayMode(), cases[i].mode) << "press " << i;
    }
}

TEST_F(IVFlipbookStrip, DraggingScrubsAndResumesWhileTypingStops)
{
    // The range of 1 to 100 holds every time used below, so the expected times come from rounding
    // and not from the range's ends.
    state->setPlayRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)));
    state->setPlayMode(IV_State::PLAY_FORWARD);
    // The start reason is what marks a drag. It puts the state into scrub mode, and the mode in
    // force before it, here forward, is the one that must return at the end.
    edit(strip->getTimeValue(), 10.0f, UI_VALUE_START);
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_SCRUB);
    edit(strip->getTimeValue(), 12.4f, UI_VALUE_ACTIVE);
    // Times go to the nearest frame: 12.4 becomes 12 and, at the release below, 14.6 becomes 15.
    // Cutting off the fraction would give 14 there.
    EXPECT_FLOAT_EQ(state->getCurrentTime(), 12.0f);
    edit(strip->getTimeValue(), 14.6f);
    EXPECT_FLOAT_EQ(state->getCurrentTime(), 15.0f);
    // The final change ends the drag begun with the start reason, so forward play resumes.
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_FORWARD);

    // A typed time, no drag: playback stops.
    edit(strip->getTimeValue(), 30.0f);
    // The same final reason as the release above, but with no start before it, so it counts as
    // typing and playback ends instead of resuming.
    EXPECT_FLOAT_EQ(state->getCurrentTime(), 30.0f);
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_STOPPED);

    // The state's time comes back to the value.
    state->setCurrentTime(UT_Frame(42.0f));
    // There is no pump between setting the time and this check: the strip's value has to follow
    // within the call itself.
    EXPECT_FLOAT_EQ(strip->getTimeValue()->getFloat(), 42.0f);
}

TEST_F(IVFlipbookStrip, EditsReachTheStateAndRefusedOnesShowTheStoredValue)
{
    struct Case
    {
        const char *what;
        bool fps;
        float typed;
        // What both the state and the strip's value must hold after the edit. The rows build on
        // each other: a typed rate of 0 or -5 leaves 30 only because the "fps 30" row ran first.
        // The step is different, as 0 and -2 are raised to 1 whatever was there before.
        float stored;
    } cases[] = {
        // The state holds the step at 1 at least and refuses a rate of 0 or below.
        {"by 3", false, 3, 3}, {"by 0", false, 0, 1},   {"by -2", false, -2, 1},
        {"fps 30", true, 30, 30}, {"fps 0", true, 0, 30}, {"fps -5", true, -5, 30},
    };
    for (const Case &c : cases)
    {
        UI_Value *value = c.fps ? strip->getFpsValue() : strip->getStepValue();
        edit(value, c.typed);
        EXPECT_FLOAT_EQ(c.fps ? state->getPlayFps() : float(state->getPlayBy()), c.stored)
            << c.what;
        // The second half of the check: the value must be written back, so a refused rate of 0
        // does not stay in the field while the state keeps 30.
        EXPECT_FLOAT_EQ(c.fps ? value->getFloat() : float(value->getInt()), c.stored)
            << c.what;
    }

    // A range ending before its start is one frame at the start.
    UI_Vector *range = strip->getRangeValue();
    // The start is set without an announcement of its own. The edit of the end announces the
    // change when both numbers, 20 and 5, are in place.
    range->getElement(0)->setFloat(20.0f);
    edit(range->getElement(1), 5.0f);
    EXPECT_FLOAT_EQ(state->getPlayRange().getStart(), 20.0f);
    EXPECT_FLOAT_EQ(state->getPlayRange().getLast(), 20.0f);
    // The end typed as 5 is replaced by 20 in the strip too, not just in the state.
    EXPECT_FLOAT_EQ(range->getElement(1)->getFloat(), 20.0f);

    // A measured rate shows with two decimals.
    EXPECT_STREQ(strip->getRateText(), "000.00");
    // The measured rate is not padded like the initial "000.00": 24 gives "24.00". The text is
    // read without a pump, so it must be updated within this call.
    state->setRealFps(24.0f);
    EXPECT_STREQ(strip->getRateText(), "24.00");
}

namespace {

// The texts of the commands buttons fire, in order.
std::vector<std::string> theFired;
// Takes the place of the command runner for buttons. It only records the text and reports success,
// so no command is carried out; the test passes the request on to the dock by itself.
bool
recordCommand(const CMD_Command *command, const MSG_Address &, int)
{
    theFired.push_back(command->getCommandText());
    return true;
}

} // namespace

// The looping selector shows the state's play behaviour as its icon and
// chosen item; its three items run the play-mode commands, whose requests
// reach the state through the dock.
TEST_F(IVFlipbookStrip, LoopingSelectorShowsTheBehaviourAndItsItemsRunTheCommands)
{
    // A second strip, made by the creator and given its child bar, because the fixture's strip has
    // no selector widget to look at. It is local, so it is destroyed before TearDown() takes the
    // dock away.
    std::unique_ptr<DOCK_Child> view(
        IV_DockStripFlipbook::getCreator()->create("flipbook2", dock.get(), false));
    auto *made = dynamic_cast<IV_DockStripFlipbook *>(view.get());
    ASSERT_NE(made, nullptr);
    made->updateChildBar();
    IV_PlaybackLoopingSelect *select = made->getLoopSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_STREQ(select->getHelpKey(), "flipbook_loop");
    auto *menu = dynamic_cast<SI_MenuStrip *>(select->getMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNumChildren(), 3);

    // A fresh state loops.
    EXPECT_EQ(select->getItem(), 1);
    EXPECT_STREQ(select->getIconSet(), "Loop");

    theFired.clear();
    // The runner is set on the button class, not on one item, so it must be set back to null at
    // the end or later tests would record here too.
    UI_Button::setCommandRunner(&recordCommand);
    UI_Value one(1);
    struct Case
    {
        // The items are taken in the order 0, 2, 1. A fresh state already loops, so "loop" comes
        // last, where reaching it is a real change from "bounce".
        int item;
        const char *text;
        int behavior;
        const char *icon;
    } cases[] = {
        {0, "ui_action set_value flipbook_behavior once", IV_State::PLAY_ONCE, "LoopStop"},
        {2, "ui_action set_value flipbook_behavior bounce", IV_State::PLAY_BOUNCE, "LoopBounce"},
        {1, "ui_action set_value flipbook_behavior loop", IV_State::PLAY_LOOP, "Loop"},
    };
    for (const Case &c : cases)
    {
        SI_Button *item = menu->getItem(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        theFired.clear();
        item->setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
        // One click must fire exactly one command; the fatal check also guards the read of the
        // first entry below.
        ASSERT_EQ(theFired.size(), 1u) << c.item;
        EXPECT_EQ(theFired[0], c.text);
        // The dock hands a layout or command request to its state.
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(theFired[0].c_str()));
        ASSERT_TRUE(msg);
        dock->handleMessage(msg.get());
        pump();
        EXPECT_EQ(state->getPlayBehavior(), c.behavior) << c.text;
        // The click reached only the recorder, so the selector's item and icon have to follow from
        // the state's change after the dock handled the message.
        EXPECT_EQ(select->getItem(), c.item) << c.text;
        EXPECT_STREQ(select->getIconSet(), c.icon) << c.text;
    }
    UI_Button::setCommandRunner(nullptr);
}

TEST_F(IVFlipbookStrip, TheCreatorMakesTheStripAndItsWidgetsOnce)
{
    DOCK_ChildCreator *creator = IV_DockStripFlipbook::getCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getTag(), "flipbook");
    std::unique_ptr<DOCK_Child> view(creator->create("flipbook2", dock.get(), false));
    auto *made = dynamic_cast<IV_DockStripFlipbook *>(view.get());
    ASSERT_NE(made, nullptr);
    made->updateChildBar();
    SI_UserTimeScooter *scooter = made->getScooter();
    ASSERT_NE(scooter, nullptr);
    EXPECT_STREQ(scooter->getHelpKey(), "flipbook_scooter");
    // Compares pointers: the scooter must edit the strip's own range vector, not one with equal
    // numbers.
    EXPECT_EQ(scooter->getRangeValue(), made->getRangeValue());
    UI_Container *row = dynamic_cast<UI_Container *>(scooter->getParent());
    ASSERT_NE(row, nullptr);
    std::vector<std::string> tags;
    // A child without a help key still adds an empty string, so the comparison fixes the number
    // and order of all children, including the two untagged ones at the end.
    for (UI_Feel *child : row->getChildren())
        tags.push_back(child->getHelpKey() ? child->getHelpKey() : "");
    EXPECT_EQ(tags, (std::vector<std::string>{"flipbook_scooter", "flipbook_by", "flipbook_loop",
                                              "flipbook_fps", "", ""}));
    // A second call must leave the existing widgets alone; a rebuilt row would give another
    // scooter pointer.
    made->updateChildBar();
    EXPECT_EQ(made->getScooter(), scooter) << "built once";

    // The transport buttons sit around the scooter's fields and drive the
    // play mode through their elements.
    auto *vcr = dynamic_cast<IV_UserTimeScooter *>(scooter);
    ASSERT_NE(vcr, nullptr);
    const std::vector<UI_Feel *> &parts = vcr->getChildren();
    // At least five parts are needed for the three places counted from the front and the two from
    // the back to be different children.
    ASSERT_GE(parts.size(), 5u);
    EXPECT_EQ(parts[0], vcr->getTransportButton(0));
    EXPECT_EQ(parts[1], vcr->getFitButton());
    EXPECT_EQ(parts[2], vcr->getTransportButton(1));
    // Counted from the end, so the number of fields between the two groups of buttons does not
    // matter here.
    EXPECT_EQ(parts[parts.size() - 2], vcr->getTransportButton(2));
    EXPECT_EQ(parts.back(), vcr->getTransportButton(3));
    EXPECT_STREQ(vcr->getTransportButton(2)->getHelpKey(), "flipbook_play_foreward");
    UI_Value one(1);
    vcr->getTransportButton(IV_DockStripFlipbook::PLAY_FORWARD)
        ->setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_FORWARD);
    EXPECT_TRUE(vcr->isShowingStop(IV_DockStripFlipbook::PLAY_FORWARD));
    EXPECT_FALSE(vcr->isShowingStop(IV_DockStripFlipbook::PLAY_BACKWARD));
    // Pressed while forward play is running: the mode must switch directly, and the stop display
    // must move from the forward button to the backward one.
    vcr->getTransportButton(IV_DockStripFlipbook::PLAY_BACKWARD)
        ->setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_BACKWARD);
    EXPECT_FALSE(vcr->isShowingStop(IV_DockStripFlipbook::PLAY_FORWARD));
    EXPECT_TRUE(vcr->isShowingStop(IV_DockStripFlipbook::PLAY_BACKWARD));

    // The slider snaps by the keys held at the press: Shift to the step
    // from the press time, Ctrl into the cached spans (here 20 to 29).
    auto *slider = dynamic_cast<IV_UserTimeSlider *>(scooter->getSlider());
    ASSERT_NE(slider, nullptr);
    slider->setRange(1.0f, 100.0f);
    // The span starts at 19.5 and is 10 long, so it ends at 29.5 and the whole frames within it
    // are 20 to 29.
    slider->setRangesA({UT_FrameRange(UT_Frame(19.5f), 10.0f)});
    // The step is set on the state, not on the slider, so the Shift cases also show that the
    // slider takes its step from there.
    state->setPlayBy(4);
    // With the press at 10 and a step of 4, Shift offers 10 and 14: 11 falls back to 10, and 12,
    // exactly halfway, goes up to 14. Without keys 11.3 stays as it is. With Ctrl, 25 is already
    // cached and stays, 12 moves up to 20 and 40 down to 29.
    struct Case
    {
        bool ctrl;
        bool shift;
        float x;
        float snapped;
    } cases[] = {{false, true, 11, 10}, {false, true, 12, 14}, {false, false, 11.3f, 11.3f},
                 {true, false, 25, 25},  {true, false, 12, 20},  {true, false, 40, 29}};
    for (const Case &c : cases)
    {
        // The press time and keys are kept by the slider between calls, so each case sets them
        // anew.
        slider->setPress(10.0f, c.ctrl, c.shift);
        EXPECT_FLOAT_EQ(slider->adjustValue(c.x), c.snapped)
            << c.x << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : "");
    }
}

// The main strip shares the fixture: a started viewer with a dock.
using IVMainStrip = IVFlipbookStrip;

TEST_F(IVMainStrip, FiveSelectorsInOrderEachOnTheState)
{
    DOCK_ChildCreator *creator = IV_DockStripMain::getCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getTag(), "main");
    // The first round's view is destroyed at the end of the loop body, so the second round creates
    // its strip afresh under the same name.
    for (int round = 0; round < 2; ++round)
    {
        // Reopening builds the same strip again.
        std::unique_ptr<DOCK_Child> view(creator->create("main1", dock.get(), false));
        auto *strip = dynamic_cast<IV_DockStripMain *>(view.get());
        ASSERT_NE(strip, nullptr);
        strip->updateChildBar();
        // The repeated call must not add a second set; the tag list below would then hold ten
        // entries instead of five.
        strip->updateChildBar();
        std::vector<std::string> tags;
        for (IV_StateSelect *select : strip->getSelectors())
        {
            tags.push_back(select->getHelpKey() ? select->getHelpKey() : "");
            EXPECT_EQ(select->getState(), state) << tags.back();
            EXPECT_EQ(select->getParent(), strip->getSelectors()[0]->getParent());
        }
        EXPECT_EQ(tags, (std::vector<std::string>{"viewer_channel_select", "viewer_zoom",
                                                  "viewer_size", "viewer_roi",
                                                  "viewer_pixel_ratio"}))
            << "round " << round;
        ASSERT_EQ(strip->getSelectors().size(), 5u);
        ASSERT_NE(dynamic_cast<IV_ChannelSelect *>(strip->getSelectors()[0]), nullptr);
        // The zoom selector follows the state.
        state->setZoomFactor(2 + round, 2 + round);
        // The zoom is 2 in the first round and 3 in the second, so a label left from the first
        // strip cannot pass for the second.
        IV_StateSelect *zoom = strip->getSelectors()[1];
        EXPECT_EQ(std::string(zoom->getMenu()->getChosenLabel()),
                  round == 0 ? "2 X" : "3 X");
    }
}

// The wipe strip shares the fixture too.
class IVWipeStrip : public IVFlipbookStrip
{
protected:
    // A source and a converted image in the buffer, as the generator gives.
    void giveImage(int buffer)
    {
        IM_ImgDesc desc(IM_Region(4, 4), IM_BitDepth::FLOAT32, 3);
        IS_ImgGenerator *generator = state->getImageGenerator(buffer);
        // A failed ASSERT here leaves only this helper; the calling test goes on and meets the
        // missing image in its own checks.
        ASSERT_NE(generator, nullptr);
        generator->setSource(new IS_FakeSource(desc, {0.5f}));
        std::unique_ptr<IM_Img> image(IM_Img::create(desc, "converted"));
        state->setConvertedImage(image.get(), buffer);
        ASSERT_NE(state->getConvertedImage(buffer), nullptr);
    }
    // Replaces any strip opened before and returns a pointer that the fixture's view still owns.
    // The result is null if the creator made another type, so callers check it first.
    IV_DockStripWipe *open()
    {
        view.reset(IV_DockStripWipe::getCreator()->create("wipe1", dock.get(), false));
        auto *wipe = dynamic_cast<IV_DockStripWipe *>(view.get());
        if (wipe)
            wipe->updateChildBar();
        return wipe;
    }
    // The view was created on the dock, so it has to go before the base TearDown() destroys that
    // dock.
    void TearDown() override
    {
        view.reset();
        IVFlipbookStrip::TearDown();
    }
    std::unique_ptr<DOCK_Child> view;
};

TEST_F(IVWipeStrip, EnabledOnlyWithBothImagesAndTheSliderOnlyForAPosition)
{
    // One image is given before the strip is built and the other after, so the test covers both
    // the strip's first look at the state and its reaction to a later change.
    giveImage(0);
    IV_DockStripWipe *wipe = open();
    ASSERT_NE(wipe, nullptr);
    ASSERT_NE(wipe->getRow(), nullptr);
    EXPECT_FALSE(wipe->getRow()->isEnabled()) << "one buffer";
    EXPECT_FALSE(wipe->getSlider()->isEnabled());
    giveImage(1);
    pump();
    ASSERT_NE(wipe->getTypeSelect(), nullptr);
    // Types 7 and 8 have no position to slide. Type 4 comes after them so that the slider must
    // also switch on again, not just off.
    struct Case
    {
        int type;
        bool slider;
        const char *icon;
    } cases[] = {{0, true, "Wipe/Horizontal"},
                 {7, false, "Wipe/Region"},
                 {8, false, "Wipe/None"},
                 {4, true, "Wipe/Dissolve"}};
    for (const Case &c : cases)
    {
        state->setWipeType(c.type);
        pump();
        // The row stays enabled for every type, even with the wipe set to none; otherwise the type
        // selector in it could not be used to leave that type.
        EXPECT_TRUE(wipe->getRow()->isEnabled()) << c.type;
        EXPECT_EQ(wipe->getSlider()->isEnabled(), c.slider) << c.type;
        EXPECT_STREQ(wipe->getTypeSelect()->getIconSet(), c.icon) << c.type;
        // The selector shows the shared icon of the type.
        EXPECT_EQ(wipe->getTypeSelect()->getLook(), IV_WipeSelect::getWipeIcon(c.icon))
            << c.type;
    }

    // The nine items run the wipe commands.
    auto *menu = dynamic_cast<SI_MenuStrip *>(wipe->getTypeSelect()->getMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNumChildren(), 9);
    for (int i = 0; i < 9; ++i)
    {
        SI_Button *item = menu->getItem(i);
        ASSERT_NE(item, nullptr) << i;
        ASSERT_NE(item->getCommand(), nullptr) << i;
        EXPECT_STREQ(item->getCommand()->getName(), IV_WipeMenu::getCommandName(i)) << i;
    }
}

TEST_F(IVWipeStrip, HoldingABufferButtonReturnsToThePositionAndNamesFollow)
{
    // No images are given in this test. The buttons' press and release handlers are called
    // directly, so the check does not depend on the row being enabled.
    IV_DockStripWipe *wipe = open();
    ASSERT_NE(wipe, nullptr);
    // The buttons sit inside the slider's frame, at its two ends; the bar
    // shows no end labels and the value is not held to the bar's ends.
    SI_Slider *slider = wipe->getSlider();
    ASSERT_EQ(slider->getNumChildren(), 3);
    EXPECT_EQ(slider->getChild(0), wipe->getFrontButton());
    EXPECT_EQ(slider->getChild(1), slider->getSliderFeel());
    EXPECT_EQ(slider->getChild(2), wipe->getReferenceButton());
    EXPECT_TRUE(slider->getShowDecimals());
    EXPECT_FALSE(slider->isClamping());
    auto *bar = dynamic_cast<LO_SplitRange *>(slider->getSliderFeel()->getLook());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->getShowLabels());
    state->setWipeValue(0.3f);
    pump();
    EXPECT_FLOAT_EQ(wipe->getWipeValue()->getFloat(), 0.3f);

    RE_Event event{MSG_Address()};
    wipe->getReferenceButton()->leftPress(event);
    pump();
    // Holding the reference button moves the wipe to 1, and holding the front button below moves
    // it to 0. The release must bring back the 0.3 that was set before the press.
    EXPECT_FLOAT_EQ(state->getWipeValue(), 1.0f);
    wipe->getReferenceButton()->leftRelease(event);
    pump();
    EXPECT_FLOAT_EQ(state->getWipeValue(), 0.3f);
    EXPECT_FLOAT_EQ(wipe->getWipeValue()->getFloat(), 0.3f);
    wipe->getFrontButton()->leftPress(event);
    pump();
    EXPECT_FLOAT_EQ(state->getWipeValue(), 0.0f);
    wipe->getFrontButton()->leftRelease(event);
    pump();
    // This press began from the position restored by the first release, so both buttons must
    // remember and return it for 0.3 to come out again.
    EXPECT_FLOAT_EQ(state->getWipeValue(), 0.3f);

    state->setBufferName("plate", 0);
    state->setBufferName("grade", 1);
    pump();
    EXPECT_STREQ(wipe->getFrontName(), "plate");
    EXPECT_STREQ(wipe->getReferenceName(), "grade");
}

} // namespace

namespace {

// Walks the tree depth first, adding a widget's tag before those of its children. Repeated tags
// are kept, so that the caller can detect them.
void
collectHelpTags(UI_Feel *feel, std::vector<std::string> &tags)
{
    if (!feel)
        return;
    // The viewer's own tags; the toolkit's widgets bring theirs.
    const std::string tag = feel->getHelpKey() ? feel->getHelpKey() : "";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and a tag with "viewer_" further in is left out.
    if (tag.rfind("viewer_", 0) == 0 || tag.rfind("flipbook_", 0) == 0)
        tags.push_back(tag);
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            collectHelpTags(child, tags);
}

// The widgets that hear the viewer state act on some of its notices; the
// others stop at them and never reach the parent, which would otherwise
// take each notice a second time.
TEST_F(IVFlipbookStrip, ViewerNoticesStopAtTheWidgetsThatHearThem)
{
    // The parent: counts the viewer notices reaching it.
    class Parent : public UI_Container
    {
    public:
        Parent() : UI_Container(nullptr, nullptr, 100, 100) {}
        MSG_Message *handleMessage(MSG_Message *msg) override
        {
            // Viewer notices are recognised by the address of their subtype table, so other
            // messages pass through without being counted.
            if (msg && msg->getSubTypeTable() == &IV_Notify::getTable())
                ++myNotices;
            return UI_Container::handleMessage(msg);
        }
        int myNotices = 0;
    };
    IV_DockStripWipe wipe(nullptr, "wipe1", dock.get());
    IV_WipeSelect wipeSelect(state);
    IV_PlaybackLoopingSelect loopSelect(state);
    struct Case
    {
        const char *name;
        UI_Feel *widget;
    } cases[] = {{"flipbook strip", strip.get()},
                 {"wipe strip", &wipe},
                 {"wipe selector", &wipeSelect},
                 {"looping selector", &loopSelect}};
    // Each widget gets a parent of its own, so the count starts at zero and a notice passed up can
    // be put down to that widget.
    for (const Case &c : cases)
    {
        Parent parent;
        ASSERT_TRUE(parent.addChild(c.widget)) << c.name;
        // Runs through the codes as consecutive integers, so a notice code outside these two ends
        // is not covered.
        for (int code = IV_Notify::SOURCE_CHANGED; code <= IV_Notify::CACHE_CHANGED; ++code)
        {
            IV_Notify notice(state->getAddress(), code);
            delete c.widget->handleMessage(&notice);
            EXPECT_EQ(parent.myNotices, 0) << c.name << " passed up code " << code;
            // Cleared after each code so that one notice passed up is reported once and not again
            // for all the codes after it.
            parent.myNotices = 0;
        }
        // The widgets belong to the test or the fixture, so each is taken out before its temporary
        // parent is destroyed.
        parent.removeChild(c.widget);
    }
}

} // namespace

// Every help tag on the strips' widgets has its pop-up text.
TEST_F(IVFlipbookStrip, EveryHelpTagOfTheStripsHasItsText)
{
    std::vector<std::string> tags;
    for (DOCK_ChildCreator *creator : {IV_DockStripMain::getCreator(),
                                       IV_DockStripFlipbook::getCreator(),
                                       IV_DockStripWipe::getCreator()})
    {
        std::unique_ptr<DOCK_Child> view(creator->create("strip", dock.get(), false));
        ASSERT_NE(view, nullptr);
        // The tagged widgets come with the child bar, so it has to be built before the tags are
        // collected.
        view->updateChildBar();
        collectHelpTags(view.get(), tags);
    }
    // Five selectors; the scooter, its four transport buttons and Fit
    // Range, By, the looping selector and FPS.
    EXPECT_EQ(tags.size(), 14u);
    // A set drops repeats, so equal sizes mean that no tag is used twice. The main strip's 5 and
    // the flipbook's 9 make up the 14, which leaves none with these prefixes for the wipe strip.
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), tags.size());
    for (const std::string &tag : tags)
    {
        const char *text = UT_PopupHelpMgr::get()->getPopupText(tag.c_str());
        // An empty text fails just as a missing one does; the null test comes first so that the
        // first character is read only from a real string.
        EXPECT_TRUE(text && *text) << tag;
    }
}
