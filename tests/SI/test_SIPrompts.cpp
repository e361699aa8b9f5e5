#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The prompt dialog on the test server: the text form hands the first line
// of its field to the bound value on OK (or Return in the field) and leaves
// it alone on Cancel, Escape and the close box; the plain form sets 1 or 0
// and notifies on every answer; opening puts the cursor after the text and
// the focus in the field; a deleted value is let go.

#include "SI_DialogTestSupport.h"
#include "SI_Label.h"
#include "SI_PromptUser.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the change notices of a value.
class Notices : public UI_Object
{
public:
    void onChange(UI_Event *event)
    {
        if (event->getType() == UI_Event::VALUE_CHANGE)
            ++myCount;
    }
    int myCount = 0;
};

class SIPrompts : public SI_DialogFixture
{
protected:
    void SetUp() override
    {
        SI_DialogFixture::SetUp();
        // Made once the message system runs, so that it has an address.
        myNotices.reset(new Notices);
    }
    void TearDown() override
    {
        myNotices.reset();
        SI_DialogFixture::TearDown();
    }
    void listen(UI_Value &value)
    {
        value.addInterest(myNotices.get(), static_cast<UI_EventMethod>(&Notices::onChange));
    }
    int notices() const { return myNotices->myCount; }
    std::unique_ptr<Notices> myNotices;
};

} // namespace

TEST_F(SIPrompts, TextFormHandsTheFirstLine)
{
    SI_PromptUser prompt(true, "New Folder", nullptr, -1);
    EXPECT_NE(prompt.getOwnWindow(), nullptr);   // built at once
    EXPECT_STREQ(prompt.getTitle(), "New Folder");
    EXPECT_EQ(buttonLabels(prompt), (std::vector<std::string>{"OK", "Cancel"}));
    prompt.setMessage("Enter the name of the new directory:");
    EXPECT_STREQ(prompt.getMessageLabel()->getText(), "Enter the name of the new directory:");
    UI_Value value("untitled");
    listen(value);
    prompt.setValue(&value);
    ASSERT_NE(prompt.getField(), nullptr);
    EXPECT_STREQ(prompt.getField()->getLine(0), "untitled");

    prompt.setOpen(true);
    settle();
    prompt.getField()->setText("first");
    prompt.getField()->appendLine("second");
    ASSERT_EQ(prompt.getField()->getLine(1), std::string("second"));
    ASSERT_TRUE(press(findButton(prompt, "OK")));
    settle();
    EXPECT_STREQ(value.getString(), "first");
    EXPECT_EQ(notices(), 1);
    EXPECT_FALSE(prompt.isOpen());

    // Return in the field goes on to the dialog once the field lets go.
    prompt.setOpen(true);
    settle();
    prompt.getField()->setText("typed");
    UI_Action enter(UI_Action::CONFIRM_YES);
    prompt.getField()->getTextEdit()->handleMessage(&enter);
    settle();
    EXPECT_STREQ(value.getString(), "typed");
    EXPECT_EQ(notices(), 2);
    EXPECT_FALSE(prompt.isOpen());
    prompt.setValue(nullptr);
}

// The same value handed again for the next question shows its text anew:
// a caller that empties it asks with an empty field, not with the last
// answer to be added to.
TEST_F(SIPrompts, SameValueAgainShowsItsText)
{
    SI_PromptUser prompt(true, "Name for Preset?", nullptr, -1);
    UI_Value value("");
    prompt.setValue(&value);
    prompt.setOpen(true);
    settle();
    prompt.getField()->setText("first");
    ASSERT_TRUE(press(findButton(prompt, "OK")));
    settle();
    ASSERT_STREQ(value.getString(), "first");

    value.setString("");
    prompt.setValue(&value);
    EXPECT_STREQ(prompt.getField()->getLine(0), "");
    value.setString("second");
    prompt.setValue(&value);
    EXPECT_STREQ(prompt.getField()->getLine(0), "second");
    prompt.setValue(nullptr);
}

// Cancel, Escape and the close box leave the value as it was, untold.
TEST_F(SIPrompts, TextFormCancelSendsNothing)
{
    SI_PromptUser prompt(true, "Name", nullptr, -1);
    UI_Value value("keep");
    listen(value);
    prompt.setValue(&value);
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE(way);
        prompt.setOpen(true);
        settle();
        prompt.getField()->setText("changed");
        if (way == 0)
            ASSERT_TRUE(press(findButton(prompt, "Cancel")));
        else if (way == 1)
        {
            UI_Action escape(UI_Action::CONFIRM_CANCEL);
            prompt.getField()->getTextEdit()->handleMessage(&escape);
        }
        else
            sendDelete(prompt);
        settle();
        EXPECT_STREQ(value.getString(), "keep");
        EXPECT_EQ(notices(), 0);
        EXPECT_FALSE(prompt.isOpen());
    }
    prompt.setValue(nullptr);
}

// Yes sets 1 and No 0, and each answer notifies, also when the value holds
// it already.
TEST_F(SIPrompts, PlainFormSetsAndNotifiesEachTime)
{
    SI_PromptUser prompt(false, "Question", nullptr, -1);
    EXPECT_EQ(prompt.getField(), nullptr);
    EXPECT_EQ(buttonLabels(prompt), (std::vector<std::string>{"Yes", "No"}));
    UI_Value value(0);
    listen(value);
    prompt.setValue(&value);
    const struct
    {
        const char *button;
        int value;
    } answers[] = {{"No", 0}, {"No", 0}, {"Yes", 1}, {"Yes", 1}, {"No", 0}};
    int expected = 0;
    for (const auto &a : answers)
    {
        prompt.setOpen(true);
        ASSERT_TRUE(press(findButton(prompt, a.button)));
        settle();
        EXPECT_EQ(value.getInt(), a.value);
        EXPECT_EQ(notices(), ++expected) << a.button;
        EXPECT_FALSE(prompt.isOpen());
    }
    // The close box counts as No.
    value.setInt(1);
    prompt.setOpen(true);
    settle();
    sendDelete(prompt);
    settle();
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_EQ(notices(), expected + 1);
    prompt.setValue(nullptr);
}

// Opening puts the cursor after the value's text and the focus in the
// field.
TEST_F(SIPrompts, OpeningReadiesTheField)
{
    SI_PromptUser prompt(true, "Name", nullptr, -1);
    UI_Value value("Preset 12");
    prompt.setValue(&value);
    prompt.setOpen(true);
    settle();
    UI_TextEdit *edit = prompt.getField()->getTextEdit();
    EXPECT_EQ(edit->getCursorLine(), 0);
    EXPECT_EQ(edit->getCursorColumn(), 9);
    EXPECT_EQ(UI_Feel::getFocusFeel(), edit);
    prompt.setOpen(false);
    prompt.setValue(nullptr);
}

// A bound value that is deleted is let go; the answer then only closes.
TEST_F(SIPrompts, DeletedValueIsForgotten)
{
    SI_PromptUser prompt(false, "Question", nullptr, -1);
    auto *value = new UI_Value(1);
    prompt.setValue(value);
    EXPECT_EQ(prompt.getValue(), value);
    delete value;
    EXPECT_EQ(prompt.getValue(), nullptr);
    prompt.setOpen(true);
    ASSERT_TRUE(press(findButton(prompt, "Yes")));
    EXPECT_FALSE(prompt.isOpen());
}
