#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The standard text fields: labels and width groups of entry fields, values
// attached to the container reaching the text edit, the focus and the
// confirm actions passed through, and the width a text needs; fields with
// a menu of the texts committed before, or of a list the caller gives.

#include "LO_Text.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Keys.h"
#include "SI_AlignedLabel.h"
#include "SI_Button.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "SI_ScrollingMenuStrip.h"
#include "SI_TES_MenuList.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "SI_TextEditSelect.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

RE_Event
keyEvent(int key, int character = 0, unsigned state = 0)
{
    return RE_Event(MSG_Address(), RE_Event::KEY_PRESS, nullptr, state, RE_Event::KeyForm{},
                    key, character, 0, 0, 0);
}

// The commits among the reasons heard.
int
commits(const SI_ReasonRecorder &recorder)
{
    return int(std::count(recorder.reasons.begin(), recorder.reasons.end(), UI_VALUE_CHANGED));
}

// Two fixed items.
class FixedList : public SI_DynMenuList
{
public:
    int getNumItems() override { return 2; }
    const char *getItemLabel(int index) override
    {
        return index == 0 ? "first" : index == 1 ? "second" : nullptr;
    }
};

class SITextFields : public SI_TextFixture
{
protected:
    static void type(UI_TextEdit *edit, const char *text)
    {
        for (const char *p = text; *p; p++)
        {
            RE_Event key = keyEvent(REgetKeyByChar(*p), *p);
            edit->handleKey(&key);
        }
    }
};

} // namespace

// With and without a label, in a width group or not: the children, the
// label's class and width, and setLabelWidth.
TEST_F(SITextFields, Labels)
{
    UI_Value group(0);
    struct Case
    {
        const char *label;
        bool partner;
        int labelWidth;
        int children;
        bool aligned;
    } cases[] = {
        {nullptr, false, 0, 1, false},
        {"Name", false, 0, 2, false},
        {"Name", false, 80, 2, false},
        {"Name", true, 0, 2, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label ? c.label : "(none)");
        SI_TextEditField field(c.label, c.partner ? &group : nullptr, 1, SI_Looks::TEXT_FIELD, 0,
                               0, c.labelWidth);
        ASSERT_EQ(field.getNumChildren(), c.children);
        // The text edit comes last and stretches both ways.
        UI_Feel *last = field.getChild(c.children - 1);
        EXPECT_EQ(last, field.getTextEdit());
        EXPECT_TRUE(last->isStretchHorizontal());
        EXPECT_TRUE(last->isStretchVertical());
        EXPECT_EQ(field.getTextEdit()->getLook(), SI_Looks::get()->getLook(SI_Looks::TEXT_FIELD));
        EXPECT_TRUE(field.isNaturalWidth());
        EXPECT_TRUE(field.isNaturalHeight());
        if (!c.label)
        {
            EXPECT_EQ(field.getLabel(), nullptr);
            EXPECT_EQ(field.getLabelWidth(), 0);
            field.setLabelWidth(50);   // nothing to size
            EXPECT_EQ(field.getNumChildren(), 1);
            continue;
        }
        auto *label = dynamic_cast<SI_Label *>(field.getLabel());
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getText(), c.label);
        EXPECT_EQ(dynamic_cast<SI_AlignedLabel *>(label) != nullptr, c.aligned);
        EXPECT_EQ(label->getRequestedWidth(), c.labelWidth);
        auto *look = dynamic_cast<LO_Text *>(label->getLook());
        ASSERT_NE(look, nullptr);
        int mx = 0, my = 0;
        look->getMargins(mx, my);
        EXPECT_EQ(mx, 2);
        EXPECT_EQ(my, 1);
        int w = 0, h = 0;
        label->getNaturalSize(w, h);
        EXPECT_EQ(field.getLabelWidth(), w);
        if (c.aligned)
        {
            EXPECT_EQ(group.getInt(), w);   // the label raised its group
        }

        int height = label->getRequestedHeight();
        field.setLabelWidth(120);
        EXPECT_EQ(label->getRequestedWidth(), 120);
        EXPECT_EQ(label->getRequestedHeight(), height);
    }

    // A set size is requested as given.
    SI_TextEditField sized("Size", nullptr, 1, SI_Looks::TEXT_FIELD, 150, 24);
    EXPECT_FALSE(sized.isNaturalWidth());
    EXPECT_FALSE(sized.isNaturalHeight());
    EXPECT_EQ(sized.getRequestedWidth(), 150);
    EXPECT_EQ(sized.getRequestedHeight(), 24);
}

// A value attached to the field goes to its text edit; the container is
// left without one. Focus through the container edits, losing it commits
// once with reason 1.
TEST_F(SITextFields, ValueAndFocusReachTheTextEdit)
{
    UI_Value value("hello");
    SI_ReasonRecorder listener(&value);
    SI_TextEditField field("Name", nullptr, 1, SI_Looks::TEXT_FIELD);
    UI_TextEdit *edit = field.getTextEdit();
    field.setValue(&value);
    EXPECT_EQ(field.getValue(), nullptr);
    EXPECT_EQ(edit->getValue(), &value);
    EXPECT_STREQ(field.getLine(0), "hello");

    field.setFocus(true);
    EXPECT_EQ(UI_Feel::getFocusFeel(), edit);
    field.cursorToEnd();
    EXPECT_EQ(edit->getCursorColumn(), 5);
    type(edit, "!");
    EXPECT_STREQ(value.getString(), "hello");   // not while typing
    field.setFocus(false);
    SIdispatch();
    EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);
    EXPECT_STREQ(value.getString(), "hello!");
    EXPECT_EQ(commits(listener), 1);

    // Focus in and out without a change announces nothing.
    field.setFocus(true);
    field.setFocus(false);
    SIdispatch();
    EXPECT_EQ(commits(listener), 1);

    // A change of the value from elsewhere shows in the field.
    value.setString("other");
    value.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    UT_CharString text;
    field.getText(text);
    EXPECT_STREQ(text.buffer(), "other");
    edit->setValue(nullptr);
    listener.setValue(nullptr);
}

// Return and Escape reach a focused field as confirm actions; with the
// pass-on flag they go on to the parents after the field gave up the
// focus, without it they stop there.
TEST_F(SITextFields, PassingConfirmActionsOn)
{
    for (bool pass : {false, true})
    {
        for (int type : {int(UI_Action::CONFIRM_YES), int(UI_Action::CONFIRM_CANCEL)})
        {
            SCOPED_TRACE(std::to_string(pass) + " " + std::to_string(type));
            SI_ActionRecorder parent(100, 30);
            auto *field = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD);
            parent.addChild(field);
            field->setPassConfirmActions(pass);
            EXPECT_EQ(field->getPassConfirmActions(), pass);
            EXPECT_EQ(field->getTextEdit()->getPassConfirmActions(), pass);
            UI_Value value("x");
            field->setValue(&value);
            field->setFocus(true);
            SITextFields::type(field->getTextEdit(), "y");
            UI_Action action(type);
            field->getTextEdit()->handleMessage(&action);
            EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);
            EXPECT_STREQ(value.getString(), type == UI_Action::CONFIRM_YES ? "yx" : "x");
            EXPECT_EQ(parent.actions, pass ? std::vector<int>{type} : std::vector<int>{});
            field->getTextEdit()->setValue(nullptr);
        }
    }
}

// The operations passed on to the text edit, and the widths for a text.
TEST_F(SITextFields, PassedOperationsAndWidths)
{
    SI_TextEditField field(nullptr, nullptr, 1, SI_Looks::VALUE_FIELD, 0, 22);
    UI_TextEdit *edit = field.getTextEdit();
    field.setInputType(3);
    EXPECT_EQ(field.getInputType(), 3);
    field.setInputType(7);   // refused, the old one kept
    EXPECT_EQ(field.getInputType(), 3);
    field.setShowInfinityAsDashes(true);
    EXPECT_TRUE(edit->getShowInfinityAsDashes());
    EXPECT_TRUE(field.getShowInfinityAsDashes());
    field.setMargin(3);
    EXPECT_EQ(edit->getMargin(), 3);
    EXPECT_EQ(field.getMargin(), 3);
    field.setVisibleColumns(4);
    EXPECT_EQ(edit->getVisibleColumns(), 4);

    field.setText("12 34");
    field.cursorToStart();
    field.moveRight(true);
    EXPECT_EQ(edit->getCursorColumn(), 3);
    field.moveLeft(false);
    EXPECT_EQ(edit->getCursorColumn(), 2);
    field.insertText("5");
    EXPECT_STREQ(field.getLine(0), "125 34");
    field.appendLine("6");
    UT_CharString text;
    field.getText(text);
    EXPECT_STREQ(text.buffer(), "125 34\n6");

    auto *look = dynamic_cast<LO_Text *>(edit->getLook());
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->getFont(), nullptr);
    int left = 0, bottom = 0, right = 0, top = 0, mx = 0, my = 0;
    look->getBorders(left, bottom, right, top);
    look->getMargins(mx, my);
    field.setWidthForText("WWW 0123");
    EXPECT_EQ(edit->getRequestedWidth(),
              look->getFont()->getStringWidth("WWW 0123") + left + right + 2 * mx);
    EXPECT_EQ(edit->getRequestedHeight(), 22);
    field.setTextWidth(77);
    EXPECT_EQ(edit->getRequestedWidth(), 77);
    EXPECT_EQ(edit->getRequestedHeight(), 22);

    // A text edit without a text look is not sized.
    SI_TextEditField bare(nullptr, nullptr, 1, SI_Looks::NONE, 0, 22);
    bare.getTextEdit()->setSize(10, 10);
    bare.setWidthForText("WWW");
    EXPECT_EQ(bare.getTextEdit()->getRequestedWidth(), 10);
}

// The label on the left at its natural width, the text edit after it
// filling the rest of the field.
TEST_F(SITextFields, LabelThenTextEdit)
{
    SI_TextEditField field("Name:", nullptr, 1, SI_Looks::TEXT_FIELD);
    UI_Feel *label = field.getLabel();
    ASSERT_NE(label, nullptr);
    int lw = 0, lh = 0, ew = 0, eh = 0, fw = 0, fh = 0;
    label->getNaturalSize(lw, lh);
    field.getTextEdit()->getNaturalSize(ew, eh);
    field.getNaturalSize(fw, fh);
    EXPECT_EQ(fw, lw + ew);
    EXPECT_EQ(fh, std::max(lh, eh));
    field.setGeometry(0, 0, fw + 40, fh);
    field.layout();
    EXPECT_EQ(label->getRequestedX(), 0);
    EXPECT_EQ(field.getTextEdit()->getRequestedX(), lw);
    EXPECT_EQ(field.getTextEdit()->getRequestedWidth(), ew + 40);
    EXPECT_EQ(field.getTextEdit()->getRequestedHeight(), fh);
}

// The history list alone: distinct texts in byte order; null and empty
// texts are not added.
TEST_F(SITextFields, HistoryList)
{
    SI_TES_MenuList list;
    EXPECT_EQ(list.getNumItems(), 0);
    EXPECT_EQ(list.getItemLabel(0), nullptr);
    for (const char *text : {"beta", "Beta", "alpha", "beta", "", "\xe9t\xe9", "Zed"})
        list.addItem(text);
    list.addItem(nullptr);
    std::vector<std::string> labels;
    for (int i = 0; i < list.getNumItems(); i++)
        labels.push_back(list.getItemLabel(i));
    EXPECT_EQ(labels, (std::vector<std::string>{"Beta", "Zed", "alpha", "beta", "\xe9t\xe9"}));
    EXPECT_EQ(list.getItemLabel(5), nullptr);
    EXPECT_EQ(list.getItemLabel(-1), nullptr);
}

// A field with a history: committed texts join the menu once each, in byte
// order, an empty commit adds nothing; choosing an item through the menu
// puts it into the value, announced with reason 1, and the field shows it.
TEST_F(SITextFields, HistoryOfCommittedTexts)
{
    UI_Value value("");
    SI_ReasonRecorder listener(&value);
    SI_TextEditSelect field("Directory:", nullptr, 1);
    UI_TextEdit *edit = field.getTextEdit();
    field.setValue(&value);
    EXPECT_EQ(edit->getValue(), &value);
    EXPECT_EQ(field.getValue(), &value);   // the field listens as well

    // Label, then a row of the text edit and the menu button.
    ASSERT_EQ(field.getNumChildren(), 2);
    auto *row = dynamic_cast<UI_Container *>(field.getChild(1));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getNumChildren(), 2);
    EXPECT_EQ(row->getChild(0), edit);
    SI_MenuButton *button = field.getMenuButton();
    EXPECT_EQ(row->getChild(1), button);
    EXPECT_EQ(button->getMenuPlacement(), 4);
    EXPECT_EQ(button->getValue(), field.getMenuList());
    EXPECT_TRUE(edit->isStretchHorizontal() && edit->isStretchVertical());
    EXPECT_TRUE(button->isStretchVertical() && !button->isStretchHorizontal());
    EXPECT_TRUE(field.getLabel()->isStretchVertical());
    EXPECT_EQ(edit->getLook(), SI_Looks::get()->getLook(SI_Looks::VALUE_FIELD));

    for (const char *text : {"beta", "Beta", "alpha", "beta", ""})
    {
        edit->setFocus(true);
        edit->setText(text);
        edit->setFocus(false);
        SIdispatch();
        EXPECT_STREQ(value.getString(), text);
    }
    EXPECT_EQ(commits(listener), 5);
    SI_DynMenuList *list = field.getMenuList();
    ASSERT_EQ(list->getNumItems(), 3);
    EXPECT_STREQ(list->getItemLabel(0), "Beta");
    EXPECT_STREQ(list->getItemLabel(1), "alpha");
    EXPECT_STREQ(list->getItemLabel(2), "beta");

    // The menu shows the history; choosing its second item.
    auto *strip = dynamic_cast<SI_ScrollingMenuStrip *>(button->getMenu());
    ASSERT_NE(strip, nullptr);
    strip->updateColumns();
    ASSERT_EQ(strip->getNumChildren(), 3);
    strip->selectItem(strip->getItem(1));
    SIdispatch();
    EXPECT_STREQ(value.getString(), "alpha");
    EXPECT_EQ(commits(listener), 6);
    EXPECT_STREQ(field.getLine(0), "alpha");
    EXPECT_EQ(list->getNumItems(), 3);

    // The menu button widens the field and makes it at least as tall.
    int fw = 0, fh = 0, bw = 0, bh = 0;
    field.getNaturalSize(fw, fh);
    button->getNaturalSize(bw, bh);
    int cw = 0, ch = 0;
    field.SI_TextEditField::getNaturalSize(cw, ch);
    EXPECT_EQ(fw, cw + bw);
    EXPECT_EQ(fh, std::max(ch, bh));
    edit->setValue(nullptr);
    field.setValue(nullptr);
    listener.setValue(nullptr);
}

// A list the caller gives is offered as it is, gets no history and stays
// the caller's; a field without a label has only the row.
TEST_F(SITextFields, CallersMenuList)
{
    FixedList list;
    UI_Value value("x");
    {
        SI_TextEditSelect field(nullptr, &list, 1);
        EXPECT_EQ(field.getNumChildren(), 1);
        EXPECT_EQ(field.getLabel(), nullptr);
        EXPECT_EQ(field.getLabelWidth(), 0);
        field.setValue(&value);
        field.addToHistory("more");
        EXPECT_EQ(list.getNumItems(), 2);
        list.setInt(1);
        list.changed(nullptr, UI_VALUE_CHANGED);
        SIdispatch();
        EXPECT_STREQ(value.getString(), "second");
        EXPECT_STREQ(field.getLine(0), "second");
        field.getTextEdit()->setValue(nullptr);
        field.setValue(nullptr);
    }
    EXPECT_EQ(list.getNumItems(), 2);
    // The field no longer listens.
    value.setString("y");
    list.setInt(0);
    list.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_STREQ(value.getString(), "y");
}
