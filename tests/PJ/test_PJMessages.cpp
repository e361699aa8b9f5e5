// The four project message families: their text forms, their failures and
// the texts of the project hot keys.

#include "MSG_Address.h"
#include "MSG_MessageFactory.h"
#include "OP_TestSupport.h"
#include "PJ_Action.h"
#include "PJ_ActionFile.h"
#include "PJ_ActionSample.h"
#include "PJ_ActionSampleRange.h"
#include "PJ_ActionUserTime.h"
#include "PJ_Notify.h"
#include "PJ_NotifyNode.h"
#include "PJ_NotifyRender.h"
#include "PJ_Query.h"
#include "PJ_Return.h"
#include "PJ_ReturnString.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

namespace {

// Registers the project families around every test, so that OPbuild can turn their texts into
// messages. Each type added in SetUp is taken out again in TearDown before the base fixture goes,
// which lets the next test register it anew.
class PJMessages : public OP_Fixture
{
protected:
    void SetUp() override
    {
        OP_Fixture::SetUp();
        ASSERT_TRUE(PJ_Action::registerType());
        ASSERT_TRUE(PJ_Notify::registerType());
        ASSERT_TRUE(PJ_Query::registerType());
        // Not registered by the program; the tests read answers too.
        ASSERT_TRUE(MSG_MessageFactory::addType("pj_return", &PJ_Return::create));
    }
    void TearDown() override
    {
        PJ_Action::unregisterType();
        PJ_Notify::unregisterType();
        PJ_Query::unregisterType();
        MSG_MessageFactory::removeType("pj_return");
        OP_Fixture::TearDown();
    }
};

// Views a message as the type a test expects. The assertion that returns early works only in
// functions returning void, so the caller has to pass a message that really is a T. The result
// refers to msg and is good only as long as msg lives.
template <typename T>
const T &
as(const MSG_Message &msg)
{
    const T *t = dynamic_cast<const T *>(&msg);
    EXPECT_NE(t, nullptr);
    return *t;
}

// Turns a null buffer into an empty string, so that comparisons work on unset strings as well.
std::string
str(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

} // namespace

// Each case gives the text read, the text written back and an optional check of the message, with
// {} for none. The two texts differ where the written form is stricter: sel.vonk gains braces, and
// 12.5 comes back with eight decimals as 12.50000000.
TEST_F(PJMessages, TextFormsRoundTrip)
{
    OPexpectRoundTrips({
        {"pj_action close project1", "pj_action close project1",
         [](const MSG_Message &m) {
             EXPECT_EQ(str(as<PJ_Action>(m).getProjectName()), "project1");
             // Project actions are requests; the plain notification in the last test is not.
             EXPECT_TRUE(m.isRequest());
         }},
        {"pj_action save project1 {/tmp/my file.vonk}",
         "pj_action save project1 {/tmp/my file.vonk}",
         [](const MSG_Message &m) {
             const auto &a = as<PJ_ActionFile>(m);
             EXPECT_EQ(a.getType(), PJ_Action::SAVE);
             EXPECT_EQ(str(a.getProjectName()), "project1");
             // The braces keep a name with a space together as one argument and are not part of
             // the stored name.
             EXPECT_EQ(str(a.getFileName()), "/tmp/my file.vonk");
         }},
        {"pj_action save_selection p2 sel.vonk", "pj_action save_selection p2 {sel.vonk}", {}},
        {"pj_action merge_custom p3 {a b}", "pj_action merge_custom p3 {a b}", {}},
        {"pj_action set_current_sample 12.5", "pj_action set_current_sample 12.50000000",
         [](const MSG_Message &m) {
             EXPECT_FLOAT_EQ(float(as<PJ_ActionSample>(m).getSample()), 12.5f);
         }},
        {"pj_action set_current_sample_reverse 1",
         "pj_action set_current_sample_reverse 1.00000000", {}},
        {"pj_action set_current_sample_forward 1",
         "pj_action set_current_sample_forward 1.00000000", {}},
        // The extra word is ignored.
        {"pj_action set_current_sample_end extra", "pj_action set_current_sample_end", {}},
        {"pj_action set_current_sample_begin", "pj_action set_current_sample_begin", {}},
        {"pj_action set_sample_range {10 50}",
         "pj_action set_sample_range {{10.00000000} 50.00000000}",
         [](const MSG_Message &m) {
             const auto &a = as<PJ_ActionSampleRange>(m);
             // The second number is a length and not an end: {10 50} starts at 10 and is 50 long.
             EXPECT_FLOAT_EQ(float(a.getSampleRange().getStart()), 10.0f);
             EXPECT_FLOAT_EQ(a.getSampleRange().getLength(), 50.0f);
         }},
        {"pj_action set_user_time {timecode fps 25 fpf 16}",
         "pj_action set_user_time {timecode fps 25 fpf 16}",
         [](const MSG_Message &m) {
             const auto &a = as<PJ_ActionUserTime>(m);
             EXPECT_EQ(a.getUserTime().getStyle(), UT_UserTime::TIMECODE);
             EXPECT_FLOAT_EQ(a.getUserTime().getFramesPerSecond(), 25.0f);
         }},
        {"pj_query new 5", "pj_query new 5",
         [](const MSG_Message &m) {
             // The counterpart of QueriesAlwaysMade, where an argument that is absent or does not
             // read leaves the address null.
             EXPECT_FALSE(as<PJ_Query>(m).getAddress().isNull());
         }},
        {"pj_return project project7", "pj_return project project7",
         [](const MSG_Message &m) {
             // The string belongs to the derived class and the type to the base, so both views of
             // the same answer are checked.
             EXPECT_EQ(str(as<PJ_ReturnString>(m).getString()), "project7");
             EXPECT_EQ(as<PJ_Return>(m).getType(), PJ_Return::PROJECT);
         }},
        {"pj_return rendering_list", "pj_return rendering_list", {}},
    });
}

// The reverse and forward keys carry their step in the text. The begin and end keys carry no
// number, so the 1 expected for them is the default sample of a new message.
TEST_F(PJMessages, HotKeyTexts)
{
    struct Case
    {
        const char *text;
        int type;
        float sample;
    };
    const Case cases[] = {
        {"pj_action set_current_sample_reverse 1", PJ_Action::SET_CURRENT_SAMPLE_REVERSE, 1},
        {"pj_action set_current_sample_forward 1", PJ_Action::SET_CURRENT_SAMPLE_FORWARD, 1},
        {"pj_action set_current_sample_begin", PJ_Action::SET_CURRENT_SAMPLE_BEGIN, 1},
        {"pj_action set_current_sample_end", PJ_Action::SET_CURRENT_SAMPLE_END, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        auto msg = OPbuild(c.text, errors);
        ASSERT_NE(msg, nullptr) << errors;
        const auto &a = as<PJ_ActionSample>(*msg);
        // All four keywords share one class, so only the type tells a step from a jump.
        EXPECT_EQ(a.getType(), c.type);
        EXPECT_FLOAT_EQ(float(a.getSample()), c.sample);
    }
}

// A text can fail in three ways: with MSG errors, with an internal report on standard output, or
// silently with neither, as render_progress does. Every case checks both channels, so a failure
// that moves from one to the other is noticed. Keywords are matched by case, which is why "Close"
// is unknown. For save the count includes the keyword: "save project1" has 2 words and "save
// project1 a b" has 4, and both miss the 3 needed.
TEST_F(PJMessages, BadTexts)
{
    struct Case
    {
        const char *text;
        const char *errors;     // the MSG errors; "" when only a report is printed
        const char *printed;    // part of the internal report, or ""
    };
    const Case cases[] = {
        {"pj_action", "pj_action message: Missing sub type", ""},
        {"pj_action nothing", "pj_action message: Unknown sub type nothing", ""},
        {"pj_action Close p", "pj_action message: Unknown sub type Close", ""},
        {"pj_action close", "pj_action message: close needs 2 arguments", ""},
        {"pj_action save project1", "pj_action message: save needs 3 arguments", ""},
        {"pj_action save project1 a b", "pj_action message: save needs 3 arguments", ""},
        {"pj_action set_current_sample", "pj_action message: set_current_sample needs 2 arguments",
         ""},
        {"pj_action set_current_sample x1",
         "pj_action message: set_current_sample argument sample cannot parse 'x1' into a "
         "sample",
         ""},
        {"pj_action set_sample_range 10",
         "pj_action message: set_sample_range argument sample range cannot parse '10' into "
         "a sample range",
         ""},
        {"pj_action set_sample_range {10 x}",
         "pj_action message: set_sample_range argument sample range cannot parse '10 x' "
         "into a sample range",
         ""},
        {"pj_action set_sample_range", "pj_action message: set_sample_range needs 3 arguments",
         ""},
        {"pj_action set_user_time {weeks}",
         "pj_action message: set_user_time argument user time cannot parse 'weeks' into a "
         "user time",
         ""},
        {"pj_action set_preview_quality 2", "",
         "pj_action don't know type 4 (set_preview_quality)"},
        {"pj_action set_preview_size 2", "", "pj_action don't know type 5 (set_preview_size)"},
        {"pj_notify selection_changed", "",
         "PJ_Notify::loadString should never be called, class must be constructed with "
         "initialized info..."},
        {"pj_notify render_progress", "", ""},
        {"pj_notify render_entry_added", "", ""},
        {"pj_notify", "pj_notify message: Missing sub type", ""},
        {"pj_notify nothing", "pj_notify message: Unknown sub type nothing", ""},
        {"pj_query", "pj_query message: Missing sub type", ""},
        {"pj_query old", "pj_query message: Unknown sub type old", ""},
        {"pj_return", "pj_return message: Missing sub type", ""},
        {"pj_return other", "pj_return message: Unknown sub type other", ""},
        {"pj_return project", "pj_return message: project needs 2 arguments", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        // Captures only what is printed while the message is made. The capture has to be ended
        // before the next case begins one.
        testing::internal::CaptureStdout();
        auto msg = OPbuild(c.text, errors);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(msg, nullptr);
        EXPECT_EQ(errors, c.errors);
        // With a report expected, the output must hold both the general phrase and the part
        // special to this case; the search allows for other text around them. With none expected,
        // the output must be empty, so a stray print also fails.
        if (*c.printed)
        {
            EXPECT_NE(printed.find("should not have been reached"), std::string::npos);
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        }
        else
            EXPECT_EQ(printed, "");
    }
}

TEST_F(PJMessages, QueriesAlwaysMade)
{
    // A query is made for every token, even when its argument does not read.
    for (const char *text : {"pj_query rendering_list", "pj_query new", "pj_query new x y"})
    {
        SCOPED_TRACE(text);
        std::string errors;
        auto msg = OPbuild(text, errors);
        // Stops before the message is used. What the text left in errors is not checked here.
        ASSERT_NE(msg, nullptr);
        EXPECT_TRUE(as<PJ_Query>(*msg).getAddress().isNull());
        // No address: the text is the token alone.
        std::string written = OPmessageText(*msg);
        // Arguments that did not read are lost on writing: "pj_query new x y" comes back as
        // "pj_query new".
        EXPECT_EQ(written, std::string("pj_query ") + as<PJ_Query>(*msg).getSubTypeName());
    }
}

// Covers what the text tests cannot: default values, copies made by clone(), and messages whose
// type was never set.
TEST_F(PJMessages, DefaultsCloneAndUninitialisedSaves)
{
    PJ_NotifyRender render(PJ_Notify::RENDER_FINISHED);
    EXPECT_FLOAT_EQ(float(render.getFirstFrame()), 1.0f);
    EXPECT_FLOAT_EQ(float(render.getCurrentFrame()), 1.0f);
    EXPECT_FALSE(render.getStarted());
    // Gives the message, nodes and targets values other than their defaults, so that a clone which
    // forgets one of them fails below.
    render.setMessage("disk full");
    render.setNodes({MSG_Address(), MSG_Address()});
    render.addTarget(MSG_Address());
    // clone() hands over a new object that the caller has to delete. It comes back as a PJ_Notify,
    // and the cast below shows that the derived type was kept.
    std::unique_ptr<PJ_Notify> copy(render.clone());
    const auto &r = as<PJ_NotifyRender>(*copy);
    EXPECT_EQ(str(r.getMessage()), "disk full");
    EXPECT_EQ(r.getNodes().size(), 2u);
    EXPECT_EQ(r.getNumTargets(), 1);
    EXPECT_EQ(r.getType(), PJ_Notify::RENDER_FINISHED);
    UT_CharString out;
    r.saveToString(out);
    // This notification writes nothing at all, not even its keyword, so its contents cannot travel
    // as text.
    EXPECT_TRUE(out.isEmpty());

    PJ_Notify plain(PJ_Notify::USERTIME_CHANGED);
    EXPECT_EQ(OPmessageText(plain), "pj_notify usertime_changed");
    EXPECT_FALSE(plain.isRequest());
    std::unique_ptr<PJ_Notify> plainCopy(plain.clone());
    EXPECT_EQ(plainCopy->getType(), PJ_Notify::USERTIME_CHANGED);
    // Compares the exact type. A dynamic_cast would also accept a class derived from PJ_Notify.
    EXPECT_EQ(typeid(*plainCopy), typeid(PJ_Notify));

    PJ_ActionSample sample(PJ_Action::SET_CURRENT_SAMPLE);
    // HotKeyTexts relies on this default for the begin and end keys.
    EXPECT_FLOAT_EQ(float(sample.getSample()), 1.0f);
    EXPECT_EQ(PJ_Action().getType(), PJ_Action::UNKNOWN);

    // Messages never given a sub-type are reported and write nothing.
    struct Case
    {
        // Points at the locals below, which outlive the loop. The common base lets one loop save
        // messages of all four families.
        const MSG_Message *msg;
        const char *report;
    };
    PJ_Action action;
    PJ_Notify notify(PJ_Notify::UNKNOWN);
    // A code that is set but has no entry in the table, which gives a different report from
    // UNKNOWN.
    PJ_Notify notify99(99);
    PJ_Query query(PJ_Query::UNKNOWN);
    PJ_Return ret(PJ_Return::UNKNOWN);
    const Case cases[] = {
        {&action, "Attempting to save uninitialized PJ Action"},
        {&notify, "Attempting to save uninitialized PJ Notify"},
        {&notify99, "Don't have 99 in type table"},
        {&query, "Attempting to save uninitialized PJ Query"},
        {&ret, "Attempting to save uninitialized PJ Return"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.report);
        UT_CharString text;
        // The report goes to standard output and not to the error list, so it has to be captured
        // while saving.
        testing::internal::CaptureStdout();
        c.msg->saveToString(text);
        std::string printed = testing::internal::GetCapturedStdout();
        // A keyword or part of one left behind would look like a valid text to whoever reads it,
        // so the string must stay empty.
        EXPECT_TRUE(text.isEmpty());
        EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
    }
    // The name of an unset type is an empty string and not a null pointer, which this comparison
    // would reject.
    EXPECT_STREQ(action.getSubTypeName(), "");
}
