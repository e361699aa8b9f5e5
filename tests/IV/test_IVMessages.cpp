// The viewer's two message types as text: every keyword of both tables
// both ways, the notices that no text makes, the overlay name in braces,
// and the factory's errors.

#include "IV_Action.h"
#include "IV_Notify.h"
#include "MSG_MessageFactory.h"
#include "UT_CharString.h"

#include "IV_TestSupport.h"

#include <memory>

namespace {

class IVMessages : public IV_Fixture
{
protected:
    // The caller owns the message. The factory's null for a text it refuses passes through as an
    // empty pointer, which the tests check before use.
    std::unique_ptr<MSG_Message> make(const std::string &text)
    {
        return std::unique_ptr<MSG_Message>(MSG_MessageFactory::createMessage(text.c_str()));
    }
    // Rebuilds the full text form: the type name, a space, then what saveToString appends behind
    // them. The type name has to be put in first, since saveToString adds only the keyword and
    // arguments. The result can be compared directly with the text given to make.
    static std::string written(const MSG_Message &msg)
    {
        UT_CharString text(msg.getTypeName());
        text.append(' ');
        msg.saveToString(text);
        return text.buffer();
    }
};

// One row of the table. A row with a null type must have an error, because the test searches the
// report for it without a null check; its code and name are not looked at. The name is compared
// only for iv_action rows.
struct TextCase
{
    const char *text;   // what is read
    const char *type;   // the message type made, null for none
    // Codes are counted separately for each message type: 1 is converter_changed for iv_notify and
    // overlay_close for iv_action.
    int code;
    const char *name;   // the overlay name read
    const char *back;   // what the message writes; null when it is the text
    // Matched as a part of the report, so text around it does not matter.
    const char *error;  // the factory's report, null for none
};

// Codes 2, 3 and 22 have no accepted iv_notify row. Keywords are case-sensitive, as Zoom_Factor
// shows. For iv_action the "2 arguments" are the keyword and the name, so A B without braces is
// one too many, while {Safe Area} counts as one. Only overlay_close may leave the name out.
const TextCase theCases[] = {
    {"iv_notify source_changed", "iv_notify", 0, "", nullptr, nullptr},
    {"iv_notify converter_changed", "iv_notify", 1, "", nullptr, nullptr},
    {"iv_notify current_buffer", "iv_notify", 4, "", nullptr, nullptr},
    {"iv_notify image_generator", "iv_notify", 5, "", nullptr, nullptr},
    {"iv_notify source_image", "iv_notify", 6, "", nullptr, nullptr},
    {"iv_notify converted_image", "iv_notify", 7, "", nullptr, nullptr},
    {"iv_notify error_changed", "iv_notify", 8, "", nullptr, nullptr},
    {"iv_notify view_channel", "iv_notify", 9, "", nullptr, nullptr},
    {"iv_notify region_of_interest", "iv_notify", 10, "", nullptr, nullptr},
    {"iv_notify buffer_name", "iv_notify", 11, "", nullptr, nullptr},
    {"iv_notify image_pan", "iv_notify", 12, "", nullptr, nullptr},
    {"iv_notify viewer_size", "iv_notify", 13, "", nullptr, nullptr},
    {"iv_notify zoom_factor", "iv_notify", 14, "", nullptr, nullptr},
    {"iv_notify scale_factor", "iv_notify", 15, "", nullptr, nullptr},
    {"iv_notify pixel_ratio_mode", "iv_notify", 16, "", nullptr, nullptr},
    {"iv_notify wipe_value", "iv_notify", 17, "", nullptr, nullptr},
    {"iv_notify wipe_type", "iv_notify", 18, "", nullptr, nullptr},
    {"iv_notify wipe_region", "iv_notify", 19, "", nullptr, nullptr},
    {"iv_notify current_time", "iv_notify", 20, "", nullptr, nullptr},
    {"iv_notify mouse_position", "iv_notify", 21, "", nullptr, nullptr},
    {"iv_notify play_mode", "iv_notify", 23, "", nullptr, nullptr},
    {"iv_notify play_behavior", "iv_notify", 24, "", nullptr, nullptr},
    {"iv_notify play_range", "iv_notify", 25, "", nullptr, nullptr},
    {"iv_notify play_by", "iv_notify", 26, "", nullptr, nullptr},
    {"iv_notify play_skip", "iv_notify", 27, "", nullptr, nullptr},
    {"iv_notify play_fps", "iv_notify", 28, "", nullptr, nullptr},
    {"iv_notify real_fps", "iv_notify", 29, "", nullptr, nullptr},
    {"iv_notify time_mode", "iv_notify", 30, "", nullptr, nullptr},
    {"iv_notify magni_zoom_on", "iv_notify", 31, "", nullptr, nullptr},
    {"iv_notify fullscreen_on", "iv_notify", 32, "", nullptr, nullptr},
    // Further words are not read: the value is not part of the text.
    {"iv_notify zoom_factor 3", "iv_notify", 14, "", "iv_notify zoom_factor", nullptr},
    // Keywords no text makes.
    {"iv_notify new_source", nullptr, 0, "", nullptr,
     "iv_notify message: Unknown sub type new_source"},
    {"iv_notify new_converter", nullptr, 0, "", nullptr,
     "iv_notify message: Unknown sub type new_converter"},
    {"iv_notify overlay_handle_size", nullptr, 0, "", nullptr,
     "iv_notify message: Unknown sub type overlay_handle_size"},
    {"iv_notify", nullptr, 0, "", nullptr, "iv_notify message: Missing sub type"},
    {"iv_notify Zoom_Factor", nullptr, 0, "", nullptr,
     "iv_notify message: Unknown sub type Zoom_Factor"},
    {"iv_action overlay_open {Safe Area}", "iv_action", 0, "Safe Area", nullptr, nullptr},
    {"iv_action overlay_close Grid", "iv_action", 1, "Grid", "iv_action overlay_close {Grid}",
     nullptr},
    {"iv_action overlay_toggle {Grid}", "iv_action", 2, "Grid", nullptr, nullptr},
    {"iv_action overlay_close", "iv_action", 1, "", nullptr, nullptr},
    {"iv_action overlay_open", nullptr, 0, "", nullptr,
     "iv_action message: overlay_open needs 2 arguments"},
    {"iv_action overlay_toggle", nullptr, 0, "", nullptr,
     "iv_action message: overlay_toggle needs 2 arguments"},
    {"iv_action overlay_open A B", nullptr, 0, "", nullptr,
     "iv_action message: overlay_open needs 2 arguments"},
    {"iv_action", nullptr, 0, "", nullptr, "iv_action message: Missing sub type"},
    {"iv_action overlay_show", nullptr, 0, "", nullptr,
     "iv_action message: Unknown sub type overlay_show"},
};

} // namespace

TEST_F(IVMessages, TextsReadAndWriteBack)
{
    for (const TextCase &c : theCases)
    {
        // Names the row's text in any failure below, as all rows share the same checks.
        SCOPED_TRACE(c.text);
        std::unique_ptr<MSG_Message> msg = make(c.text);
        // Fetched right after the message is made, in accepted rows too. The accepted rows that
        // follow refused ones expect an empty report, so each fetch must yield only what its own
        // row caused.
        const std::string reported = errors();
        if (!c.type)
        {
            EXPECT_EQ(msg, nullptr);
            EXPECT_NE(reported.find(c.error), std::string::npos) << reported;
            // There is no message to look at in a refused row.
            continue;
        }
        // An ASSERT because the pointer is dereferenced below; a failure here ends the test with
        // the remaining rows unchecked.
        ASSERT_NE(msg, nullptr) << reported;
        EXPECT_EQ(reported, "");
        EXPECT_STREQ(msg->getTypeName(), c.type);
        // A null back means the text must return unchanged. Where it is set, the written form
        // differs: "overlay_close Grid" comes back with braces, and "zoom_factor 3" without the 3.
        EXPECT_EQ(written(*msg), c.back ? c.back : c.text);
        // The cast chooses the checks by the object's real class, independently of the type name
        // compared above.
        if (auto *notice = dynamic_cast<IV_Notify *>(msg.get()))
        {
            EXPECT_EQ(notice->getType(), c.code);
            // A notice read from text carries no value, which -1 stands for, even in the row with
            // a 3 behind the keyword.
            EXPECT_EQ(notice->getValue(), -1);
            EXPECT_FALSE(notice->isRequest());
        }
        else
        {
            auto *action = dynamic_cast<IV_Action *>(msg.get());
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->getType(), c.code);
            EXPECT_STREQ(action->getOverlayName(), c.name);
            // Actions are requests and notices are not, so the two branches expect opposite
            // answers.
            EXPECT_TRUE(action->isRequest());
        }
    }
}

TEST_F(IVMessages, KeywordsOfCodes)
{
    // The table's order puts play_mode after play_by; codes still map back.
    EXPECT_STREQ(IV_Notify(23).getTypeKeyword(), "play_mode");
    EXPECT_STREQ(IV_Notify(24).getTypeKeyword(), "play_behavior");
    // Code 2 has a keyword for writing although the factory refuses the same word when reading.
    EXPECT_STREQ(IV_Notify(2).getTypeKeyword(), "new_source");
    // Codes without a keyword give an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(IV_Notify(IV_Notify::EXTRA_VALUE).getTypeKeyword(), "");
    EXPECT_STREQ(IV_Notify(IV_Notify::CACHE_CHANGED).getTypeKeyword(), "");
    EXPECT_STREQ(IV_Action(IV_Action::UNKNOWN).getTypeKeyword(), "");
    IV_Action action(IV_Action::OVERLAY_TOGGLE);
    // Without a name no empty braces are written. The table shows the factory refusing this very
    // text, so such an action does not survive a round trip until it has a name.
    EXPECT_EQ(written(action), "iv_action overlay_toggle");
    action.setOverlayName("Pixel Grid");
    // The braces keep a name with a space together as one argument when the text is read again.
    EXPECT_EQ(written(action), "iv_action overlay_toggle {Pixel Grid}");
}
