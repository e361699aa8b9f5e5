// The "Track" strip: its toggles and transport against the viewer's value
// table (nothing created, codes and positions mapped both ways, one
// announcement per change), and its registration with the tracker
// overlay by the viewer's start; the "Grain" strip's buttons.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_DockStripGrain.h"
#include "CIV_DockStripTrack.h"
#include "CIV_State.h"
#include "CIV_TrackOverlay.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "DOCK_ChildCreator.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "SI_Button.h"
#include "SI_VCRController.h"
#include "UI_Object.h"
#include "UI_Value.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Counts the value-table announcements of a state.
class ValueListener : public UI_Object
{
public:
    // Counts extra-value announcements and lets other messages pass uncounted. A null message or
    // one of another type fails the cast and changes nothing. No reply is given in any case.
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *note = dynamic_cast<IV_Notify *>(msg))
            if (note->getType() == IV_Notify::EXTRA_VALUE)
                ++myCount;
        return nullptr;
    }
    int myCount = 0;
};

// Holds a built dock and state with a listener already counting. The strip is not opened here,
// because what it shows at first depends on the value table: a test fills the table and then calls
// open().
class CIVStrips : public CIV_DockFixture
{
protected:
    void SetUp() override
    {
        CIV_DockFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // build() would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        build();
        ASSERT_TRUE(state);
        listener = std::make_unique<ValueListener>();
        state->addListener(listener->getAddress());
    }
    void TearDown() override
    {
        // The strip was made with a bare pointer to the dock, so it has to go before the base
        // class tears down.
        strip.reset();
        // TearDown also runs after a SetUp that stopped early, so both pointers may still be null.
        // The listener is taken off the state before it is freed, so the state is not left with
        // the address of a dead object.
        if (state && listener)
            state->removeListener(listener->getAddress());
        listener.reset();
        CIV_DockFixture::TearDown();
    }
    void open()
    {
        strip = std::make_unique<CIV_DockStripTrack>(CIV_DockStripTrack::getCreator(), "track",
                                                     dock.get());
    }
    // Reads a key from the state's table. The tests take -1 to mean that the key is missing, which
    // works because the values they store are 0 or more.
    int stored(const char *key)
    {
        int v = -1;
        state->getExtraValues().getInt(key, v);
        return v;
    }
    // Stands in for a user's press: the value is set, then reported as changed, then messages are
    // dispatched so that the checks after the call see the result.
    void press(UI_Value *value, int to)
    {
        value->setInt(to);
        value->changed(nullptr, 1);
        dispatch();
    }
    // Makes the tracker's seven keys at their defaults, pairing the two arrays by index. Call it
    // before open() where a press must reach the table, since the strip does not create missing
    // keys.
    void defineKeys()
    {
        for (int i = 0; i < 7; ++i)
            state->getExtraValues().set(CIV_TrackOverlay::theKeys[i],
                                        UT_Value(CIV_TrackOverlay::theDefaults[i]), false);
    }

    std::unique_ptr<ValueListener> listener;
    std::unique_ptr<CIV_DockStripTrack> strip;
};

TEST_F(CIVStrips, StartRegistersTheStripWithTheOverlay)
{
    ASSERT_TRUE(CIV_DockStripTrack::getCreator());
    IV_OverlayCreator *creator = IV_OverlayCreator::find("track");
    ASSERT_EQ(creator, CIV_TrackOverlay::getCreator());
    EXPECT_STREQ(creator->getLabel(), "Track");
    EXPECT_TRUE(creator->isNodeOverlay());
    ASSERT_EQ(creator->getOptions().size(), 1u);
    EXPECT_STREQ(creator->getOptions()[0].name.buffer(), "track");
    EXPECT_EQ(creator->getOptions()[0].first, 1);
    EXPECT_EQ(creator->getOptions()[0].second, 10);
    EXPECT_NE(CMD_Manager::get()->findCommand(nullptr, "Toggle Overlay Track"), nullptr);
}

// The six toggles are icons alone: each names what it shows in its own
// pop-up help, under its key's name.
TEST_F(CIVStrips, EveryToggleNamesWhatItShows)
{
    open();
    // The contents hold the toggles' row first and the transport last.
    ASSERT_NE(strip->getTransport(), nullptr);
    auto *contents = dynamic_cast<UI_Container *>(strip->getTransport()->getParent());
    ASSERT_NE(contents, nullptr);
    auto *toggles = dynamic_cast<UI_Container *>(contents->getChild(0));
    ASSERT_NE(toggles, nullptr);
    ASSERT_EQ(toggles->getNumChildren(), CIV_DockStripTrack::NUM_TOGGLES);
    // A set drops repeats, so its size matches the number of toggles only if no two share a help
    // text.
    std::set<std::string> texts;
    for (int i = 0; i < CIV_DockStripTrack::NUM_TOGGLES; ++i)
    {
        UI_Feel *toggle = toggles->getChild(i);
        EXPECT_STREQ(toggle->getHelpKey(), CIV_DockStripTrack::getToggleKey(i));
        // The key's text from the viewer's help table, not the key itself.
        const char *text = toggle->getHelpTag();
        ASSERT_NE(text, nullptr) << i;
        EXPECT_STRNE(text, CIV_DockStripTrack::getToggleKey(i));
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), size_t(CIV_DockStripTrack::NUM_TOGGLES));
}

TEST_F(CIVStrips, PositionsAndCodesMapBothWays)
{
    // The index is the transport position and the entry is the stored code: position 1 gives code
    // 5, and code 5 gives position 1 again.
    const int codes[5] = {4, 5, 2, 0, 1};
    for (int position = 0; position < 5; ++position)
    {
        EXPECT_EQ(CIV_DockStripTrack::codeOfPosition(position), codes[position]) << position;
        EXPECT_EQ(CIV_DockStripTrack::positionOfCode(codes[position]), position) << position;
    }
    // Values outside the table still get an answer. Position 9 gives code 0, and code 3, which
    // none of the five positions writes, is shown as stop.
    EXPECT_EQ(CIV_DockStripTrack::codeOfPosition(9), 0);
    EXPECT_EQ(CIV_DockStripTrack::positionOfCode(3), SI_VCRController::STOP);
}

TEST_F(CIVStrips, AnEmptyTableStartsTheTogglesOnAndTakesNothing)
{
    open();
    for (int i = 0; i < CIV_DockStripTrack::NUM_TOGGLES; ++i)
        EXPECT_EQ(strip->getToggleValue(i)->getInt(), 1) << CIV_DockStripTrack::getToggleKey(i);
    // Cleared after open(), so that only the presses below are counted.
    listener->myCount = 0;
    press(strip->getToggleValue(CIV_DockStripTrack::PATH), 0);
    press(strip->getTrackingValue(), SI_VCRController::PLAY_FORWARD);
    EXPECT_EQ(stored("track_path"), -1) << "a missing key is not made";
    EXPECT_EQ(stored("track_tracking"), -1);
    EXPECT_EQ(listener->myCount, 0);
}

// Feature is stored as 0, so search and points, whose keys are missing, take 0 in turn. Path is
// stored as 1, and name takes 1 from it.
TEST_F(CIVStrips, AToggleStartsFromTheOneBeforeWhenItsKeyIsMissing)
{
    state->getExtraValues().set("track_feature", UT_Value(0), true);
    state->getExtraValues().set("track_path", UT_Value(1), true);
    open();
    EXPECT_EQ(strip->getToggleValue(CIV_DockStripTrack::FEATURE)->getInt(), 0);
    EXPECT_EQ(strip->getToggleValue(CIV_DockStripTrack::SEARCH)->getInt(), 0);
    EXPECT_EQ(strip->getToggleValue(CIV_DockStripTrack::POINTS)->getInt(), 0);
    EXPECT_EQ(strip->getToggleValue(CIV_DockStripTrack::PATH)->getInt(), 1);
    EXPECT_EQ(strip->getToggleValue(CIV_DockStripTrack::NAME)->getInt(), 1);
}

TEST_F(CIVStrips, TheTransportWritesItsCodeOnceAndFollowsTheTable)
{
    defineKeys();
    open();
    listener->myCount = 0;
    press(strip->getTrackingValue(), SI_VCRController::PLAY_REVERSE);
    EXPECT_EQ(stored("track_tracking"), 5);
    EXPECT_EQ(listener->myCount, 1) << "announced once; the echo changes nothing";

    // The count is not cleared here, so 2 means that this press added a single announcement to the
    // transport's.
    press(strip->getToggleValue(CIV_DockStripTrack::NAME), 1);
    EXPECT_EQ(stored("track_name"), 1);
    EXPECT_EQ(listener->myCount, 2);

    // A code set elsewhere moves the transport; 3 shows stop and stays.
    state->getExtraValues().set("track_tracking", UT_Value(3), true);
    // Sent after the table is set, so that the new code is there to be read when the notice
    // arrives.
    state->notify(IV_Notify::EXTRA_VALUE, 0);
    dispatch();
    EXPECT_EQ(strip->getTrackingValue()->getInt(), SI_VCRController::STOP);
    EXPECT_EQ(stored("track_tracking"), 3) << "left until a transport press";
    press(strip->getTrackingValue(), SI_VCRController::STEP_FORWARD);
    EXPECT_EQ(stored("track_tracking"), 1);
}

TEST_F(CIVStrips, GrainButtonsFollowTheBoxesAndAskTheOverlay)
{
    // The keys exist at 0 before the strip is made, so a 1 read later can only come from a press.
    for (const char *key : {"grain_num_boxes", "grain_compute", "grain_undo_box", "grain_reset"})
        state->getExtraValues().set(key, UT_Value(0), true);
    CIV_DockStripGrain grain(CIV_DockStripGrain::getCreator(), "grain", dock.get());
    ASSERT_TRUE(grain.getAnalyzeButton() && grain.getUndoButton());
    EXPECT_FALSE(grain.getAnalyzeButton()->isEnabled()) << "no boxes";
    EXPECT_FALSE(grain.getUndoButton()->isEnabled());
    // Going from 0 boxes to 2 must enable both buttons. The checks follow the notice with no
    // dispatch between them, so the update has to happen within notify().
    state->getExtraValues().set("grain_num_boxes", UT_Value(2), true);
    state->notify(IV_Notify::EXTRA_VALUE, 0);
    EXPECT_TRUE(grain.getAnalyzeButton()->isEnabled());
    EXPECT_TRUE(grain.getUndoButton()->isEnabled());

    // The notice sent above reached the listener too, so the count starts again here; the three
    // presses then add up to 3.
    listener->myCount = 0;
    press(grain.getAnalyzeValue(), 1);
    EXPECT_EQ(stored("grain_compute"), 1);
    press(grain.getUndoValue(), 1);
    EXPECT_EQ(stored("grain_undo_box"), 1);
    press(grain.getResetValue(), 1);
    EXPECT_EQ(stored("grain_reset"), 1);
    EXPECT_EQ(listener->myCount, 3) << "each press announced once";
}

} // namespace
