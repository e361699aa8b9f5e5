// The viewer state: zoom with both pixel-ratio algorithms and the centre
// kept, saved lines read back through set_value and toggle_value texts,
// the small rules of the set and toggle tables, which notices are queued,
// and the command table.

#include "CMD_Manager.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IV_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "RE_FloatRender.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include "IV_TestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Drives a viewer state mostly as its commands do: lines of text go in through apply(), and the
// getters, the saved text and the notices caught by a recorder show what came of them. The helpers
// add an image of a chosen pixel aspect, which the zoom and placement tests need, and read the
// zoom as a pair. Zoom numbers above 0 enlarge and those below 0 reduce, so -2 means half size.
// Some notices wait in a queue, so a test that counts them, or shows that there are none, calls
// pump() first.
class IVState : public IV_StateFixture
{
protected:
    // Gives buffer 0 a generator whose source has the pixel aspect.
    IS_FakeSource *withAspect(float aspect)
    {
        // The aspect has to be in the description before the source is built from it, since the
        // cheap pixel ratio mode works out its zoom from that value.
        IM_ImgDesc desc(IM_Region(720, 486), IM_BitDepth::FLOAT32, 1);
        desc.setPixelAspect(aspect);
        auto *source = new IS_FakeSource(desc, {0.5f});
        auto *generator = new IV_ImgGenerator(state.get(), 0);
        generator->setSource(source);
        state->setImageGenerator(generator, 0);
        return source;
    }
    std::pair<int, int> zoom(bool effective) const
    {
        int x, y;
        // With effective false this gives the zoom as it was asked for, with true the zoom after
        // the pixel ratio correction.
        state->getZoomFactor(effective, x, y);
        return {x, y};
    }
};

using Zoom = std::pair<int, int>;

} // namespace

TEST_F(IVState, ZoomTextsAndLimits)
{
    // The cases share one state and their order matters: the last three expect {1, -4} because
    // that is what the sixth case left behind. Limits apply to each axis alone, so {-600 7}
    // becomes {-512, 7}.
    struct
    {
        const char *text;
        Zoom asked;
    } cases[] = {
        {"ui_action set_value zoom_factor 2", {2, 2}},
        {"ui_action set_value zoom_factor {2 -3}", {2, -3}},
        {"ui_action set_value zoom_factor 600", {512, 512}},
        {"ui_action set_value zoom_factor {-600 7}", {-512, 7}},
        // A zoom of 0 means 1:1.
        {"ui_action set_value zoom_factor 0", {1, 1}},
        {"ui_action set_value zoom_factor {0 -4}", {1, -4}},
        // Texts that are no zoom change nothing.
        {"ui_action set_value zoom_factor big", {1, -4}},
        {"ui_action set_value zoom_factor {1 2 3}", {1, -4}},
        {"ui_action set_value zoom_factor 2.5x", {1, -4}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        // True means that the key was recognised, not that the value was good: texts that are no
        // zoom are taken as well, and just leave the zoom alone.
        EXPECT_TRUE(apply(*state, c.text));
        EXPECT_EQ(zoom(false), c.asked);
        // Every matrix can be inverted back to the image.
        float x = 5.0f, y = 7.0f;
        state->imageToViewerF(x, y);
        state->viewerToImageF(x, y);
        EXPECT_NEAR(x, 5.0f, 1e-3);
        EXPECT_NEAR(y, 7.0f, 1e-3);
    }
}

TEST_F(IVState, CheapPixelRatioZoomFollowsTheAspect)
{
    // In these cases the effective x follows from the y zoom times the aspect, not from the x
    // asked for. With aspect 2 and {1, 2}, x is 2 * 2 = 4; with aspect 0.5 and {1, -2}, x is a
    // half of a half, a quarter, written -4. For {1, -3} at aspect 2, y first becomes -2, and a
    // half times 2 gives x = 1.
    struct
    {
        float aspect;
        Zoom asked;
        Zoom effective;
    } cases[] = {
        {2.0f, {1, 1}, {2, 1}},
        {0.5f, {1, 1}, {-2, 1}},
        {2.0f, {1, 2}, {4, 2}},
        {0.5f, {1, -2}, {-4, -2}},
        // An odd reduction becomes the even one above it.
        {1.0f, {1, -3}, {-2, -2}},
        {2.0f, {1, -3}, {1, -2}},
        {1.0f, {3, 3}, {3, 3}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aspect << " " << c.asked.first << " " << c.asked.second);
        // A new state for each case keeps the mode and zoom of the last one out. The image must be
        // attached afterwards, because withAspect() works on whatever state is current.
        state.reset(new IV_State);
        withAspect(c.aspect);
        state->setPixelRatioMode(IV_State::RATIO_CHEAP);
        state->setZoomFactor(c.asked.first, c.asked.second);
        // The correction is kept apart from the request, so the zoom asked for can still be read
        // back unchanged.
        EXPECT_EQ(zoom(false), c.asked);
        EXPECT_EQ(zoom(true), c.effective);
    }
}

TEST_F(IVState, ChangingThePixelRatioModeKeepsTheCentreAt1To1)
{
    state->setViewerSize(200, 100);
    state->setImagePan(10, 20);
    state->setZoomFactor(4, 4);
    // This is the middle of the 200 x 100 viewer, turned into an image point before the mode
    // changes. The same viewer point is converted again afterwards and has to give the same image
    // point.
    float cx = 100.0f, cy = 50.0f;
    state->viewerToImageF(cx, cy);
    EXPECT_TRUE(apply(*state, "ui_action set_value pixel_ratio_mode cheap"));
    EXPECT_EQ(zoom(true), Zoom(1, 1));
    EXPECT_EQ(zoom(false), Zoom(1, 1));
    float x = 100.0f, y = 50.0f;
    state->viewerToImageF(x, y);
    // At 1:1 one viewer pixel covers one image pixel, so 0.51 leaves room for the pan to be
    // rounded to a whole pixel.
    EXPECT_NEAR(x, cx, 0.51);
    EXPECT_NEAR(y, cy, 0.51);
    EXPECT_EQ(state->getPixelRatioMode(), IV_State::RATIO_CHEAP);
    // An unknown mode is taken and ignored.
    EXPECT_TRUE(apply(*state, "ui_action set_value pixel_ratio_mode sideways"));
    EXPECT_EQ(state->getPixelRatioMode(), IV_State::RATIO_CHEAP);
}

TEST_F(IVState, AnUntouchedStateSavesOnlyItsRegionAndRate)
{
    // Other settings that still have their defaults write no line. The region and the rate are
    // written even when untouched.
    EXPECT_EQ(saved(*state), "roi: 0 0 100 100;\nflipbook_fps: 24;\n");
}

TEST_F(IVState, ChannelsSaveAsKeywordsOrNumbers)
{
    EXPECT_TRUE(apply(*state, "ui_action set_value view_channel_b red"));
    // The channel comes first and the buffer second. A buffer of -1 ends up in buffer 0 here,
    // which is the current one of a new state, so the line saved is view_channel_a.
    state->setViewChannel(7, -1);
    const std::string lines = saved(*state);
    EXPECT_NE(lines.find("view_channel_a: 7;\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("view_channel_b: \"red\";\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("view_channel_c"), std::string::npos) << lines;

    IV_State fresh;
    reload(fresh, lines);
    // The keyword red reads back as channel 0. Buffer c had no line and keeps -2, the default.
    // There are three buffers, a to c, so the key for d is not known and is refused.
    EXPECT_EQ(fresh.getViewChannel(0), 7);
    EXPECT_EQ(fresh.getViewChannel(1), 0);
    EXPECT_EQ(fresh.getViewChannel(2), -2);
    EXPECT_FALSE(apply(fresh, "ui_action set_value view_channel_d red"));
}

TEST_F(IVState, EverySavedSettingSurvivesARoundTrip)
{
    // Each text moves one setting off its default so that it gets saved. The 25 texts touch 25
    // different settings, which is where the count of lines below comes from.
    const char *texts[] = {
        "ui_action set_value current_image_buffer 2",
        "ui_action set_value view_channel_a luminance",
        "ui_action set_value view_channel_b alpha",
        "ui_action set_value view_channel_c 5",
        "ui_action toggle_value use_roi on",
        "ui_action toggle_value edit_roi on",
        "ui_action set_value roi {4 5 60 70}",
        // The mode first: changing it goes back to 1:1.
        "ui_action set_value pixel_ratio_mode accurate",
        "ui_action set_value zoom_factor {3 -2}",
        "ui_action set_value scale_factor {0.5 0.25}",
        "ui_action set_value image_pan {-12 34}",
        "ui_action set_value wipe_value 0.375",
        "ui_action set_value wipe_type iris",
        "ui_action set_value wipe_region {0.1 0.2 0.3 0.4}",
        "ui_action set_value handle_size 12",
        "ui_action set_value flipbook_mode forward",
        "ui_action set_value flipbook_behavior bounce",
        "ui_action set_value flipbook_range {1 10}",
        "ui_action set_value flipbook_by 3",
        "ui_action set_value flipbook_fps 29.97",
        "ui_action toggle_value magni_zoom_on on",
        "ui_action toggle_value tracking toggle",
        "ui_action set_value track_size 9",
        "ui_action set_value track_gain 1.5",
        "ui_action set_value track_name {left eye}",
    };
    // Extra values have to exist before a text can set them, since an unknown key is refused, and
    // the type they are given here decides how the text is read. Both the saved state and the one
    // that reloads therefore need the same four.
    auto extras = [](IV_State &s) {
        s.getExtraValues().set("tracking", UT_Value(false), true);
        s.getExtraValues().set("track_size", UT_Value(1), true);
        s.getExtraValues().set("track_gain", UT_Value(1.0f), true);
        s.getExtraValues().set("track_name", UT_Value(""), true);
    };
    extras(*state);
    for (const char *text : texts)
        EXPECT_TRUE(apply(*state, text)) << text;
    const std::string lines = saved(*state);
    // Every setting wrote its line, the extra values after them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 25) << lines;
    // Lines are read back in the order they were saved. A mode line after the zoom line would
    // reset the zoom to 1:1 and lose {3 -2}.
    EXPECT_LT(lines.find("pixel_ratio_mode"), lines.find("zoom_factor"));
    EXPECT_NE(lines.find("flipbook_range: 1.00000000 10.00000000;"), std::string::npos);
    EXPECT_NE(lines.find("track_name: left eye;"), std::string::npos);

    IV_State fresh;
    extras(fresh);
    reload(fresh, lines);
    // Saving the reloaded state and comparing the whole text covers all 25 settings at once; the
    // getters below then look at some of them directly.
    EXPECT_EQ(saved(fresh), lines);
    EXPECT_EQ(fresh.getCurrentBuffer(), 2);
    // The text gives the first and last frame, while this range is built from a start and a
    // length: 1 to 10 is ten frames from 1.
    EXPECT_EQ(fresh.getPlayRange(), UT_FrameRange(UT_Frame(1.0f), 10.0f));
    float region[4];
    fresh.getWipeRegion(region);
    EXPECT_FLOAT_EQ(region[3], 0.4f);
    EXPECT_NEAR(fresh.getPlayFps(), 29.97f, 1e-4);
    // The rate is held in two places, the play rate and the user time, and one text has to set
    // both.
    EXPECT_NEAR(fresh.getUserTime().getFramesPerSecond(), 29.97f, 1e-4);
}

TEST_F(IVState, SmallRulesOfTheActions)
{
    struct Case
    {
        const char *name;
        // May be null. It runs before the recorder is attached, so the notices of the preparation
        // are not counted.
        std::function<void(IV_State &)> before;
        std::vector<const char *> texts;
        // Called once, after the texts and before the queue is emptied and the notices are
        // counted. It may change the state itself, and a notice that this causes is counted too.
        std::function<bool(IV_State &)> holds;
        // Only one type is counted. In the region case the first roi text is silent, switching
        // use_roi on gives one notice and the second roi text another, which makes 2.
        int notices; // of the given type after the texts, -1 unchecked
        int type;
    };
    // Asking for the play mode that is already running stops it, so forward twice gives two
    // notices, while a repeated single step changes nothing and gives one. A wipe toggle goes to
    // whichever end is further away: 0.3 goes to 1 and 0.7 to 0, and the tie at 0.5 goes to 1.
    // Regions are written x, y, width, height in the texts but built as width, height, x, y, so {5
    // 6 7 8} is IM_Region(7, 8, 5, 6).
    const Case cases[] = {
        {"forward once plays", nullptr, {"ui_action set_value flipbook_mode forward"},
         [](IV_State &s) { return s.getPlayMode() == IV_State::PLAY_FORWARD; }, 1,
         IV_Notify::PLAY_MODE},
        {"forward twice stops", nullptr,
         {"ui_action set_value flipbook_mode forward", "ui_action set_value flipbook_mode forward"},
         [](IV_State &s) { return s.getPlayMode() == IV_State::PLAY_STOPPED; }, 2,
         IV_Notify::PLAY_MODE},
        {"backward twice stops", nullptr,
         {"ui_action set_value flipbook_mode backward", "ui_action set_value flipbook_mode backward"},
         [](IV_State &s) { return s.getPlayMode() == IV_State::PLAY_STOPPED; }, 2,
         IV_Notify::PLAY_MODE},
        {"a step twice is one step", nullptr,
         {"ui_action set_value flipbook_mode forward_one",
          "ui_action set_value flipbook_mode forward_one"},
         [](IV_State &s) { return s.getPlayMode() == IV_State::PLAY_FORWARD_ONE; }, 1,
         IV_Notify::PLAY_MODE},
        {"handle size 2 refused", nullptr, {"ui_action set_value handle_size 2"},
         [](IV_State &s) { return s.getHandleSize() == 8; }, 0, IV_Notify::OVERLAY_HANDLE_SIZE},
        {"handle size 3 taken", nullptr, {"ui_action set_value handle_size 3"},
         [](IV_State &s) { return s.getHandleSize() == 3; }, 1, IV_Notify::OVERLAY_HANDLE_SIZE},
        {"wipe 0.3 toggles to 1", [](IV_State &s) { s.setWipeValue(0.3f); },
         {"ui_action toggle_value wipe_value toggle"},
         [](IV_State &s) { return s.getWipeValue() == 1.0f; }, 1, IV_Notify::WIPE_VALUE},
        {"wipe 0.7 toggles to 0", [](IV_State &s) { s.setWipeValue(0.7f); },
         {"ui_action toggle_value WIPE_VALUE toggle"},
         [](IV_State &s) { return s.getWipeValue() == 0.0f; }, 1, IV_Notify::WIPE_VALUE},
        {"wipe 0.5 toggles to 1", [](IV_State &s) { s.setWipeValue(0.5f); },
         {"ui_action toggle_value wipe_value toggle"},
         [](IV_State &s) { return s.getWipeValue() == 1.0f; }, 1, IV_Notify::WIPE_VALUE},
        {"a held time tells once on release",
         [](IV_State &s) {
             // While the time is held, new times are stored without being shown or told. On
             // release the last one, 7, takes effect with a single notice, and 5 is never seen.
             s.holdTime(true);
             s.setCurrentTime(UT_Frame(5.0f));
             s.setCurrentTime(UT_Frame(7.0f));
         },
         {},
         [](IV_State &s) {
             // Read before the release, when the getter must still give the starting frame 1. The
             // release below is what sends the one notice, by now with the recorder listening.
             const bool quiet = s.getCurrentTime().compare(UT_Frame(1.0f)) == 0;
             s.holdTime(false);
             return quiet && s.getCurrentTime().compare(UT_Frame(7.0f)) == 0;
         },
         1, IV_Notify::CURRENT_TIME},
        {"flipbook step 0 becomes 1", [](IV_State &s) { s.setPlayBy(3); },
         {"ui_action set_value flipbook_by 0"}, [](IV_State &s) { return s.getPlayBy() == 1; },
         1, IV_Notify::PLAY_BY},
        {"flipbook step -4 becomes 1", [](IV_State &s) { s.setPlayBy(3); },
         {"ui_action set_value flipbook_by -4"}, [](IV_State &s) { return s.getPlayBy() == 1; },
         1, IV_Notify::PLAY_BY},
        {"rates that are no rate keep the old one", nullptr,
         {"ui_action set_value flipbook_fps 0", "ui_action set_value flipbook_fps nan",
          "ui_action set_value flipbook_fps -5", "ui_action set_value flipbook_fps inf"},
         [](IV_State &s) {
             // Zero, a negative rate, nan and inf are all turned away. Both copies of the rate
             // have to stay at 24, or playing and the user time would drift apart.
             return s.getPlayFps() == 24.0f && s.getUserTime().getFramesPerSecond() == 24.0f;
         },
         0, IV_Notify::PLAY_FPS},
        {"buffers past the last are refused", nullptr,
         {"ui_action set_value current_image_buffer 3",
          "ui_action set_value current_image_buffer 99",
          "ui_action set_value current_image_buffer -1"},
         [](IV_State &s) { return s.getCurrentBuffer() == 0; }, 0, IV_Notify::CURRENT_BUFFER},
        {"the last buffer is taken", nullptr, {"ui_action set_value current_image_buffer 2"},
         [](IV_State &s) { return s.getCurrentBuffer() == 2; }, 1, IV_Notify::CURRENT_BUFFER},
        {"a channel that is no channel", nullptr,
         {"ui_action set_value view_channel purple", "ui_action set_value view_channel 1.5"},
         [](IV_State &s) { return s.getViewChannel(0) == -2; }, 0, IV_Notify::VIEW_CHANNEL},
        {"view_channel is buffer 0 whatever the current one",
         [](IV_State &s) { s.setCurrentBuffer(1); }, {"ui_action set_value view_channel blue"},
         [](IV_State &s) { return s.getViewChannel(0) == 2 && s.getViewChannel(1) == -2; }, 1,
         IV_Notify::VIEW_CHANNEL},
        {"a region of negative size or too few numbers", nullptr,
         {"ui_action set_value roi {0 0 -5 10}", "ui_action set_value roi {1 2 3}"},
         [](IV_State &s) { return s.getROI() == IM_Region(100, 100, 0, 0); }, 0,
         IV_Notify::REGION_OF_INTEREST},
        {"a region is told only while in use", nullptr,
         {"ui_action set_value roi {1 2 3 4}", "ui_action toggle_value use_roi on",
          "ui_action set_value roi {5 6 7 8}"},
         [](IV_State &s) { return s.getROI() == IM_Region(7, 8, 5, 6) && s.getUseROI(); }, 2,
         IV_Notify::REGION_OF_INTEREST},
        {"a flipbook range is read first to last", nullptr,
         {"ui_action set_value flipbook_range {11 20}", "ui_action set_value flipbook_range 11"},
         [](IV_State &s) { return s.getPlayRange() == UT_FrameRange(UT_Frame(11.0f), 10.0f); },
         1, IV_Notify::PLAY_RANGE},
        {"an unknown wipe is ignored", nullptr, {"ui_action set_value wipe_type spiral"},
         [](IV_State &s) { return s.getWipeType() == 0; }, 0, IV_Notify::WIPE_TYPE},
        {"extra values by their type",
         [](IV_State &s) {
             // Both values are integers. The text five is taken but is no number, so count stays 5
             // without a notice; flag toggles from 0 to 1. That makes two notices from three
             // texts.
             s.getExtraValues().set("count", UT_Value(2), true);
             s.getExtraValues().set("flag", UT_Value(0), true);
         },
         {"ui_action set_value count 5", "ui_action set_value count five",
          "ui_action toggle_value flag toggle"},
         [](IV_State &s) {
             int count = 0, flag = 0;
             return s.getExtraValues().getInt("count", count) && count == 5 &&
                    s.getExtraValues().getInt("flag", flag) && flag == 1;
         },
         2, IV_Notify::EXTRA_VALUE},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // A state and a recorder for each case, so neither settings nor counts carry over to the
        // next.
        IV_State s;
        IV_Recorder log;
        if (c.before)
            c.before(s);
        s.addListener(log.address());
        for (const char *text : c.texts)
            EXPECT_TRUE(apply(s, text)) << text;
        EXPECT_TRUE(c.holds(s));
        // Notices that were queued reach the recorder only now, so counting before this could come
        // out too low.
        pump();
        if (c.notices >= 0)
        {
            EXPECT_EQ(log.count(c.type), c.notices);
        }
    }
}

TEST_F(IVState, UnknownKeysAreLeftToTheBase)
{
    // False hands the text on to the base handling, unlike a known key with a bad value, which
    // gives true.
    EXPECT_FALSE(apply(*state, "ui_action set_value no_such_key 1"));
    EXPECT_FALSE(apply(*state, "ui_action toggle_value no_such_key toggle"));
    // An extra value of another type cannot be toggled.
    state->getExtraValues().set("label", UT_Value("x"), true);
    EXPECT_FALSE(apply(*state, "ui_action toggle_value label toggle"));
    // The key is a known one, but increment_value is not an action that the state takes for it.
    EXPECT_FALSE(apply(*state, "ui_action increment_value zoom_factor 1"));
    pump();
    // Nothing at all may be logged, and that includes the label added above straight through the
    // extra values.
    EXPECT_EQ(recorder->myLog.size(), 0u);
}

TEST_F(IVState, NoticesAreDeliveredAtOnceButThePointerIsQueued)
{
    // The checks up to the first pump() show which notices arrive without the queue being run.
    state->setZoomFactor(2, 2);
    EXPECT_EQ(recorder->count(IV_Notify::ZOOM_FACTOR), 1);
    state->setCurrentBuffer(1);
    EXPECT_EQ(recorder->count(IV_Notify::CURRENT_BUFFER, 1), 1);
    state->setMousePosition(3, 4);
    // The pointer's notice is still waiting here and arrives with the pump() below.
    EXPECT_EQ(recorder->count(IV_Notify::MOUSE_POSITION), 0);
    pump();
    EXPECT_EQ(recorder->count(IV_Notify::MOUSE_POSITION), 1);
    for (const IV_Delivery &d : recorder->myLog)
        EXPECT_EQ(d.sender, state->getAddress());

    // With MagniZoom on the pointer moves the lens: told at once.
    state->setMagniZoom(true);
    // No pump() follows this move, so the count can reach 2 only if the notice was delivered
    // inside the call.
    state->setMousePosition(8, 9);
    EXPECT_EQ(recorder->count(IV_Notify::MOUSE_POSITION), 2);
    float x = 8.0f, y = 9.0f;
    state->getScaledImageToViewer().transform(x, y);
    // transform() overwrites its arguments, so the lens matrix needs its own copy of the pointer's
    // position. Both matrices have to send that image point to the same viewer point, or the lens
    // would slide away from the pointer.
    float mx = 8.0f, my = 9.0f;
    state->getMagniImageToViewer().transform(mx, my);
    // The point under the pointer stays where it is.
    EXPECT_NEAR(mx, x, 1e-3);
    EXPECT_NEAR(my, y, 1e-3);
}

TEST_F(IVState, TheCommandsAreRegisteredOnceAndEachIsTaken)
{
    CMD_Manager *commands = CMD_Manager::get();
    // The manager is shared and may already hold commands of others, so the counts are compared
    // with this one and not with fixed totals.
    const int before = commands->getNumCommands();
    ASSERT_TRUE(IV_State::registerCommands());
    ASSERT_EQ(IV_State::getNumCommands(), 32);
    EXPECT_EQ(commands->getNumCommands(), before + 32);
    const CMD_Command *off = commands->findCommand(nullptr, "Set Wipe Mode Off");
    ASSERT_NE(off, nullptr);
    EXPECT_STREQ(off->getCommandText(), "ui_action set_value wipe_type none");
    const CMD_Command *ten = commands->findCommand(nullptr, "View Channel 10");
    ASSERT_NE(ten, nullptr);
    // Labels count channels from 1 and the texts from 0, so View Channel 10 asks for channel 9.
    EXPECT_STREQ(ten->getCommandText(), "ui_action set_value view_channel 9");

    // All the commands run one after another on one state, so the two checks after the loop see
    // what the whole run leaves behind. Channel 9 is the work of View Channel 10.
    for (int i = 0; i < IV_State::getNumCommands(); ++i)
    {
        const CMD_Command *command = commands->findCommand(nullptr, IV_State::getCommandLabel(i));
        ASSERT_NE(command, nullptr) << IV_State::getCommandLabel(i);
        EXPECT_TRUE(apply(*state, command->getCommandText())) << command->getCommandText();
    }
    EXPECT_EQ(state->getViewChannel(0), 9);
    EXPECT_TRUE(state->getFullscreen());

    // A second registration fails at the first label already taken: one message is printed
    // although all 32 are, and the number of commands stays the same.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IV_State::registerCommands());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "A command '/Set Wipe Mode Horizontal' already exists...\n");
    EXPECT_EQ(commands->getNumCommands(), before + 32);

    IV_State::unregisterCommands();
    EXPECT_EQ(commands->getNumCommands(), before);
    // Registering works again once the commands have been removed. The last call takes them out
    // once more, so that the shared manager is left as it was found.
    EXPECT_TRUE(IV_State::registerCommands());
    IV_State::unregisterCommands();
}

TEST_F(IVState, TheViewInfoPlacesTheImageOnScreen)
{
    // A 720 x 486 image at zoom 2 -2 (a reduction in y), panned by 10, 20,
    // in a 1000 x 600 viewer.
    withAspect(1.0f);
    state->setViewerSize(1000, 600);
    state->setZoomFactor(2, -2);
    state->setImagePan(10, 20);
    state->updateViewInfo();
    const IV_ViewInfo &info = state->getViewInfo();
    // 720 * 2 = 1440 across, and 486 / 2 = 243 down because of the reduction.
    EXPECT_EQ(info.myDisplayWidth, 1440);
    EXPECT_EQ(info.myDisplayHeight, 243);
    EXPECT_FLOAT_EQ(info.myDisplayWidthF, 1440.0f);
    // Rows from the top of the viewer.
    EXPECT_EQ(info.myOriginX, 10);
    EXPECT_EQ(info.myOriginY, 600 - (243 + 20));
    // The pan of 20 is measured up from the bottom of the viewer, while rows count down from the
    // top. The top row of the image is therefore 600 - 263 = 337.
    EXPECT_EQ(info.myDataX, 10);
    EXPECT_EQ(info.myDataY, 600 - (20 + 243));
    EXPECT_EQ(info.myDataWidth, 1440);
    EXPECT_EQ(info.getDataBox().getX(), 0);
    EXPECT_FLOAT_EQ(info.getAspect(), 1440.0f / 243.0f);

    int x, y;
    // Unit coordinates start at the lower left of the image, so 0, 0 is its last row, 337 + 242 =
    // 579. The value 1 stands for the last pixel, not the one after it, hence column 10 + 1439 =
    // 1449.
    info.unitToViewer(0.0f, 0.0f, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, info.myOriginY + 242);
    info.unitToViewer(1.0f, 1.0f, x, y);
    EXPECT_EQ(x, 10 + 1439);
    EXPECT_EQ(y, info.myOriginY);
    float u, v;
    // The way back from the lower right pixel has to give exactly 1 and 0, so both directions must
    // use the same last-pixel rule.
    info.viewerToUnit(10 + 1439, info.myOriginY + 242, u, v);
    EXPECT_FLOAT_EQ(u, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);

    RE_FloatRender r;
    // beginDraw() sets the renderer up so that 0 to 1 spans the image, until endDraw(). Here 1
    // means the far edge, 1440 and 243 past the origin, one pixel further than unitToViewer()
    // gives.
    info.beginDraw(r);
    r.toPixel(0.0f, 1.0f, x, y);
    EXPECT_EQ(x, info.myOriginX);
    EXPECT_EQ(y, info.myOriginY);
    r.toPixel(1.0f, 0.0f, x, y);
    EXPECT_EQ(x, info.myOriginX + 1440);
    EXPECT_EQ(y, info.myOriginY + 243);
    info.endDraw(r);
}

// At a reduced scale factor the converted image is smaller by the factor:
// the canvas draws it that much larger, so that the picture keeps the
// place and size of the full-size one, and the view information (which
// the overlays are drawn by) does not move.
TEST_F(IVState, AReducedImageKeepsTheFullSizePlace)
{
    withAspect(1.0f);
    state->setViewerSize(1000, 600);
    state->setImagePan(10, 20);
    // The drawn zoom is the zoom divided by the scale. Zoom 2 at 0.25 gives 8; zoom -8 is an
    // eighth, times 4 is a half, written -2; and 1 / 0.3 = 3.33 is drawn at 3.
    struct
    {
        int zoom;
        float scale;
        int drawn;
    } cases[] = {
        {1, 1.0f, 1}, {1, 0.25f, 4}, {1, 0.5f, 2}, {2, 0.25f, 8},
        {-2, 0.25f, 2}, {-4, 0.25f, 1}, {-8, 0.25f, -2}, {1, 0.3f, 3},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", scale " << c.scale);
        // The scale goes back to 1 first, so that the view taken below is the full-size one and
        // not left over from the case before.
        state->setScaleFactor(1.0f, 1.0f);
        state->setZoomFactor(c.zoom, c.zoom);
        state->setImagePan(10, 20);
        state->updateViewInfo();
        // This has to be a copy, since the view information is updated again below and a reference
        // could change along with it.
        const IV_ViewInfo full = state->getViewInfo();
        state->setScaleFactor(c.scale, c.scale);
        state->updateViewInfo();
        const IV_ViewInfo &reduced = state->getViewInfo();
        EXPECT_EQ(reduced.myDisplayWidth, full.myDisplayWidth);
        EXPECT_EQ(reduced.myDisplayHeight, full.myDisplayHeight);
        EXPECT_EQ(reduced.myOriginX, full.myOriginX);
        EXPECT_EQ(reduced.myOriginY, full.myOriginY);
        int x, y;
        state->getDisplayZoom(x, y);
        EXPECT_EQ(x, c.drawn);
        EXPECT_EQ(y, c.drawn);
        // A pixel of the reduced image lies where its full-size pixel does.
        float rx = 100.0f * c.scale, ry = 40.0f * c.scale, fx = 100.0f, fy = 40.0f;
        // At scale 0.3 the reduced point is 30, 12 and still has to land where 100, 40 does. The
        // matrix thus works with the exact scale, not with the rounded zoom of 3 used for drawing.
        state->getScaledImageToViewer().transform(rx, ry);
        state->getImageToViewer().transform(fx, fy);
        EXPECT_NEAR(rx, fx, 1e-3);
        EXPECT_NEAR(ry, fy, 1e-3);
        // A frame unit is the same part of the full-size image.
        float ux, uy;
        // The result is 1/720 and 1/486 in each case, so neither the zoom nor the scale may enter
        // into it.
        state->getUnitsPerPixel(ux, uy);
        EXPECT_NEAR(ux, 1.0f / 720.0f, 1e-6);
        EXPECT_NEAR(uy, 1.0f / 486.0f, 1e-6);
    }
}
