/*
 * Declares preferences through the fpi functions and checks what lands in PREF_Manager and in an
 * error list. The fixture starts the managers the calls rely on and pushes its own list, so that a
 * refusal can be read as text. Values are then found again by a path made of group and name, such
 * as "plug/opts/label".
 */
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PIHostPrefs : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(PREF_Manager::start());
        UT_ErrorMgr::get()->pushErrorList(&errors);
    }
    void TearDown() override
    {
        // The list is a member of the fixture, so the error manager has to let go of it before the
        // fixture is destroyed.
        UT_ErrorMgr::get()->popErrorList();
        PREF_Manager::stop();
        MSG_Queue::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }
    // Empties the list after reading it, so each check sees only what was raised since the
    // previous call. A null buffer becomes "".
    std::string messages()
    {
        UT_CharString text;
        errors.getMessages(text);
        errors.clear();
        return text.buffer() ? text.buffer() : "";
    }

    UT_ErrorList errors;
};
} // namespace

TEST_F(PIHostPrefs, DeclarationErrors)
{
    fpiAddPreferenceGroup("");
    EXPECT_NE(messages().find("Empty preference group name specified"), std::string::npos);
    fpiAddPreferenceValue("plug/opts", "", "h", "x", 3, 0);
    EXPECT_NE(messages().find("Empty preference value name specified"), std::string::npos);

    fpiAddPreferenceValue("plug/opts", "label", "Help", "abcdef", 3, 1);
    EXPECT_EQ(messages(), "");
    PREF_Value *value = PREF_Manager::get()->findValue("plug/opts/label");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getTemplate().getType(), PREF_Template::STRING);
    EXPECT_EQ(value->getTemplate().getFlags(), 0);

    // The second declaration of a name is refused and the first value stays, as the unchanged
    // pointer shows.
    fpiAddPreferenceValue("plug/opts", "label", "Help", "other", 1, 0);
    EXPECT_NE(messages().find("Preference name 'label' already exists"), std::string::npos);
    EXPECT_EQ(PREF_Manager::get()->findValue("plug/opts/label"), value);

    fpiAddPreferenceValue("plug/opts", "bad", "Help", "1", 7, 0);
    EXPECT_NE(messages().find("Unknown preference data type specified"), std::string::npos);
    EXPECT_EQ(PREF_Manager::get()->findValue("plug/opts/bad"), nullptr);

    // The unknown data type 7 above stopped the declaration, but an unknown UI type is only
    // reported: 9 still creates the value, with no flags set.
    fpiAddPreferenceValue("plug/opts", "tint", "Help", "RGB 1 0 0", 5, 9);
    EXPECT_NE(messages().find("Unknown preference UI Type specified"), std::string::npos);
    PREF_Value *tint = PREF_Manager::get()->findValue("plug/opts/tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->getTemplate().getType(), PREF_Template::COLOR);
    EXPECT_EQ(tint->getTemplate().getFlags(), PREF_Template::FLAGS_NONE);
}

TEST_F(PIHostPrefs, ValuesReadAndWriteByPath)
{
    fpiAddPreferenceValue("plug/opts", "label", "Help", "abcdef", 3, 0);
    fpiAddPreferenceValue("plug/opts", "file", "Help", "", 4, 0);
    fpiAddPreferenceValue("plug/opts", "count", "Help", "3", 1, 0);
    fpiAddPreferenceValue("plug/opts", "tint", "Help", "RGB 1 0.5 0", 5, 0);
    char small[4];
    // Four bytes hold three characters and the terminator, so "abcdef" comes back as "abc", and
    // the cut text still answers 1.
    EXPECT_EQ(fpiGetPreferenceString(small, 4, "plug/opts/label"), 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(fpiGetPreferenceString(small, 4, "plug/opts/none"), 0);

    EXPECT_EQ(fpiSetPreferenceFile("plug/opts/file", "F", "M"), 1);
    char first[8], second[8];
    EXPECT_EQ(fpiGetPreferenceFile(first, 8, second, 8, "plug/opts/file"), 1);
    EXPECT_STREQ(first, "F");
    EXPECT_STREQ(second, "M");

    int count = 0;
    // 12 differs from the declared 3, so reading it back proves that the set reached the value.
    EXPECT_EQ(fpiSetPreferenceInt("plug/opts/count", 12), 1);
    EXPECT_EQ(fpiGetPreferenceInt(&count, "plug/opts/count"), 1);
    EXPECT_EQ(count, 12);

    float r = 0, g = 0, b = 0;
    EXPECT_EQ(fpiGetPreferenceColor(&r, &g, &b, "plug/opts/tint"), 1);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    // One null pointer among the three is enough to make the call answer 0.
    EXPECT_EQ(fpiGetPreferenceColor(&r, nullptr, &b, "plug/opts/tint"), 0);
}
