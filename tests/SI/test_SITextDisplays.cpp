#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Scrolled texts: the read-only text display with its scroll bars and the
// multi-line editor laid out the same way; values attached to the
// container reaching the text, the text asking for little room in a
// direction with a bar, bars shown only while part of the text is hidden,
// and size changes that stay inside.

#include "LO_Text.h"
#include "RE_Font.h"
#include "SI_Looks.h"
#include "SI_ScrollBar.h"
#include "SI_TestSupport.h"
#include "SI_TextDisplay.h"
#include "SI_TextEditScrolled.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"
#include "UI_TextDisplay.h"
#include "UI_TextEdit.h"
#include "UI_TestSupport.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"
#include "si_LayoutTextDisplay.h"

#include <memory>
#include <string>
#include <vector>

namespace {

si_LayoutTextDisplay *
layoutOf(UI_Container &c)
{
    return dynamic_cast<si_LayoutTextDisplay *>(c.getLayout());
}

class SITextDisplays : public SI_TextFixture
{
};

} // namespace

// Each combination of bars: the display stretches both ways, one scroll
// value 0 to 1 and one bar per direction asked for, a corner only between
// two bars, and the text follows the values.
TEST_F(SITextDisplays, ScrollBarsAsAsked)
{
    for (bool horizontal : {false, true})
    {
        for (bool vertical : {false, true})
        {
            SCOPED_TRACE(std::to_string(horizontal) + " " + std::to_string(vertical));
            SI_TextDisplay display(1, true, horizontal, vertical, 5, SI_Looks::TEXT_FIELD_ALT);
            UI_TextDisplay *text = display.getTextDisplay();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(display.getLook(), nullptr);
            EXPECT_TRUE(display.isFlat());
            EXPECT_TRUE(display.hasChild(text));
            EXPECT_TRUE(text->isStretchHorizontal());
            EXPECT_TRUE(text->isStretchVertical());
            EXPECT_TRUE(text->isValueSensitive());
            EXPECT_TRUE(text->isMultiLine());
            EXPECT_EQ(text->getVisibleLines(), 5);
            // A text look of its own, in the style of the kind.
            auto *look = dynamic_cast<LO_Text *>(text->getLook());
            ASSERT_NE(look, nullptr);
            EXPECT_FALSE(look->hasKindFlag(LO_Look::KIND_SHARED));

            si_LayoutTextDisplay *layout = layoutOf(display);
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->getContents(), text);
            EXPECT_EQ(layout->getAlignment(), SI_LayoutDualScroll::VERTICAL_RIGHT);
            UI_ScrollValue *h = display.getHorizontalScrollValue();
            UI_ScrollValue *v = display.getVerticalScrollValue();
            EXPECT_EQ(h != nullptr, horizontal);
            EXPECT_EQ(v != nullptr, vertical);
            EXPECT_EQ(text->getHorizontalScroll(), h);
            EXPECT_EQ(text->getVerticalScroll(), v);
            auto *hb = dynamic_cast<SI_ScrollBar *>(layout->getHorizontalBar());
            auto *vb = dynamic_cast<SI_ScrollBar *>(layout->getVerticalBar());
            EXPECT_EQ(hb != nullptr, horizontal);
            EXPECT_EQ(vb != nullptr, vertical);
            if (hb)
            {
                EXPECT_FALSE(hb->isVertical());
                EXPECT_TRUE(hb->isStretchHorizontal() && !hb->isStretchVertical());
            }
            if (vb)
            {
                EXPECT_TRUE(vb->isVertical());
                EXPECT_TRUE(vb->isStretchVertical() && !vb->isStretchHorizontal());
            }
            EXPECT_EQ(layout->getCorner() != nullptr, horizontal && vertical);
            for (UI_ScrollValue *value : {h, v})
            {
                if (!value)
                    continue;
                float low = 0, high = 0;
                value->getRange(low, high);
                EXPECT_FLOAT_EQ(low, 0.0f);
                EXPECT_FLOAT_EQ(high, 1.0f);
            }
        }
    }
}

// A value attached to the container goes to the display, by its style; the
// container is left without it. Operations are passed on.
TEST_F(SITextDisplays, ValueAndOperationsReachTheDisplay)
{
    SI_TextDisplay log(2, true, false, true, 4, SI_Looks::TEXT_FIELD_ALT);
    UI_TextDisplay *text = log.getTextDisplay();
    UI_Value value("");
    log.setValue(&value);
    EXPECT_EQ(log.getValue(), nullptr);
    EXPECT_EQ(text->getValue(), &value);
    EXPECT_EQ(log.getDisplayStyle(), 2);

    // Style 2 appends each notification: letters join one line, texts
    // ending in a line end make one line each and an empty last line.
    for (const char *letter : {"a", "b", "c"})
    {
        value.setString(letter);
        value.changed(nullptr, UI_VALUE_CHANGED);
        SIdispatch();
    }
    EXPECT_EQ(UIlinesOf(*text), (std::vector<std::string>{"abc"}));
    log.setText("");
    for (const char *line : {"one\n", "two\n", "three\n", "four\n"})
    {
        value.setString(line);
        value.changed(nullptr, UI_VALUE_CHANGED);
        SIdispatch();
    }
    EXPECT_EQ(UIlinesOf(*text), (std::vector<std::string>{"one", "two", "three", "four", ""}));

    // The two last lines kept; lines added afterwards are not trimmed.
    log.setMaxLines(2);
    EXPECT_EQ(UIlinesOf(*text), (std::vector<std::string>{"four", ""}));
    log.appendLine("five");
    log.appendText("six");
    EXPECT_EQ(text->getNumLines(), 3);

    // The last line replaced, the cursor line put on it.
    log.setText("l1\nl2\nl3");
    text->moveCursor(0, 0);
    log.setLastLine("L3", true, true);
    EXPECT_EQ(UIlinesOf(*text), (std::vector<std::string>{"l1", "l2", "L3"}));
    EXPECT_EQ(text->getCursorLine(), 2);
    char buffer[8];
    EXPECT_EQ(log.getLastLine(buffer, 8), 2);
    EXPECT_STREQ(buffer, "L3");

    log.setDisplayStyle(1);
    EXPECT_EQ(log.getDisplayStyle(), 1);
    log.setDisplayStyle(5);   // refused, the old one kept
    EXPECT_EQ(log.getDisplayStyle(), 1);
    log.setMargin(4);
    EXPECT_EQ(text->getMargin(), 4);
    EXPECT_EQ(log.getMargin(), 4);
    value.setString("replaced");
    value.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_EQ(UIlinesOf(*text), (std::vector<std::string>{"replaced"}));

    // A file, through the display and through the path form.
    std::string path = std::string(VONK_SOURCE_DIR) + "/tests/SI/test_SITextDisplays.cpp";
    log.loadFile(path.c_str());
    EXPECT_STREQ(text->getLine(0), "#include <gtest/gtest.h>");
    SI_TextDisplay file(path.c_str(), 0, true, true, true, 5, SI_Looks::TEXT_FIELD_ALT);
    EXPECT_STREQ(file.getTextDisplay()->getLine(0), "#include <gtest/gtest.h>");
    EXPECT_TRUE(file.getTextDisplay()->isValueSensitive());
    text->setValue(nullptr);
}

// In a direction with a bar the text asks for at most 50 pixels, and the
// bars' room is added; without bars it asks for all of itself.
TEST_F(SITextDisplays, NaturalSizeCap)
{
    struct Case
    {
        bool horizontal, vertical;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.horizontal) + " " + std::to_string(c.vertical));
        SI_TextDisplay display(1, true, c.horizontal, c.vertical, 5, SI_Looks::TEXT_FIELD_ALT);
        UI_TextDisplay *text = display.getTextDisplay();
        RE_Font *font = text->getTextFont();
        ASSERT_NE(font, nullptr);
        // A line 400 pixels wide or more, and eight lines.
        std::string wide;
        while (font->getStringWidth(wide.c_str()) < 400)
            wide += 'W';
        display.setText((wide + "\n1\n2\n3\n4\n5\n6\n7").c_str());
        int tw = 0, th = 0;
        text->getNaturalSize(tw, th);
        ASSERT_GE(tw, 400);
        ASSERT_GT(th, 50);
        si_LayoutTextDisplay *layout = layoutOf(display);
        int vbw = 0, vbh = 0, hbw = 0, hbh = 0;
        if (layout->getVerticalBar())
            layout->getVerticalBar()->getNaturalSize(vbw, vbh);
        if (layout->getHorizontalBar())
            layout->getHorizontalBar()->getNaturalSize(hbw, hbh);
        int w = 0, h = 0;
        display.getNaturalSize(w, h);
        EXPECT_EQ(w, (c.horizontal ? 50 : tw) + vbw);
        EXPECT_EQ(h, (c.vertical ? 50 : th) + hbh);
    }
}

// Laid out smaller than its text, the display shows the bar of the hidden
// direction only; a size change of the text leaves the parent's layout
// alone while a bar exists.
TEST_F(SITextDisplays, BarsShowWhileTextIsHidden)
{
    UI_Container parent(nullptr, nullptr, 200, 100);
    auto *display = new SI_TextDisplay(1, true, true, true, 3, SI_Looks::TEXT_FIELD_ALT);
    parent.addChild(display);
    display->setGeometry(0, 0, 200, 100);
    std::string lines;
    for (int i = 0; i < 30; i++)
        lines += "line " + std::to_string(i) + "\n";
    display->setText(lines.c_str());
    display->layout();
    parent.setLayoutValid(true);
    si_LayoutTextDisplay *layout = layoutOf(*display);
    EXPECT_TRUE(display->hasChild(layout->getVerticalBar()));
    EXPECT_FALSE(display->hasChild(layout->getHorizontalBar()));
    EXPECT_FALSE(display->hasChild(layout->getCorner()));
    EXPECT_LT(display->getVerticalScrollValue()->getProportion(), 1.0f);
    int vbw = 0, vbh = 0;
    layout->getVerticalBar()->getNaturalSize(vbw, vbh);
    EXPECT_EQ(display->getTextDisplay()->getRequestedWidth(), 200 - vbw);
    EXPECT_EQ(layout->getVerticalBar()->getRequestedX(), 200 - vbw);

    // Text that fits hides the bar again; appending past the view shows it
    // at once.
    display->setText("short");
    EXPECT_FALSE(display->hasChild(layout->getVerticalBar()));
    display->appendText(lines.c_str());
    EXPECT_TRUE(display->hasChild(layout->getVerticalBar()));

    parent.setLayoutValid(true);
    display->getTextDisplay()->setSize(10, 10);
    EXPECT_FALSE(display->isLayoutValid());
    EXPECT_TRUE(parent.isLayoutValid());

    // Without bars the mark goes up as for any container.
    auto *plain = new SI_TextDisplay(1, true, false, false, 3, SI_Looks::TEXT_FIELD_ALT);
    parent.addChild(plain);
    parent.setLayoutValid(true);
    plain->getTextDisplay()->setSize(10, 10);
    EXPECT_FALSE(parent.isLayoutValid());
}

// The scrolled editor: a multi-line text edit of any text in the kind's
// shared look, bars as for the display, and size changes that never leave
// it. The caller's own text edit is taken as it is.
TEST_F(SITextDisplays, ScrolledEditor)
{
    UI_Container parent(nullptr, nullptr, 200, 100);
    auto *editor = new SI_TextEditScrolled(6, false, true, SI_Looks::TEXT_FIELD, 0, 90);
    parent.addChild(editor);
    UI_TextEdit *edit = editor->getTextEdit();
    EXPECT_EQ(edit->getInputType(), 1);
    EXPECT_TRUE(edit->isMultiLine());
    EXPECT_EQ(edit->getVisibleLines(), 6);
    EXPECT_EQ(edit->getLook(), SI_Looks::get()->getLook(SI_Looks::TEXT_FIELD));
    EXPECT_EQ(editor->getLook(), SI_Looks::get()->getLook(SI_Looks::COMPLEX_WIDGET));
    EXPECT_TRUE(editor->isNaturalWidth());
    EXPECT_FALSE(editor->isNaturalHeight());
    EXPECT_EQ(editor->getRequestedHeight(), 90);
    EXPECT_EQ(editor->getHorizontalScrollValue(), nullptr);
    ASSERT_NE(editor->getVerticalScrollValue(), nullptr);
    EXPECT_EQ(edit->getVerticalScroll(), editor->getVerticalScrollValue());
    EXPECT_TRUE(editor->hasChild(edit));

    // Typed lines reach the value at the commit, through the container.
    UI_Value value("");
    editor->setValue(&value);
    EXPECT_EQ(editor->getValue(), nullptr);
    edit->setFocus(true);
    editor->setText("a\nb");
    edit->setFocus(false);
    EXPECT_STREQ(value.getString(), "a\nb");

    parent.setLayoutValid(true);
    edit->setSize(10, 10);
    EXPECT_TRUE(parent.isLayoutValid());
    editor->setLayoutValidUp(false);
    EXPECT_FALSE(editor->isLayoutValid());
    EXPECT_TRUE(parent.isLayoutValid());
    edit->setValue(nullptr);

    auto *own = new UI_TextEdit(0, true, 3, SI_Looks::get()->getLook(SI_Looks::TEXT_FIELD), 0,
                                0);
    SI_TextEditScrolled wrapped(own, true, true, 120, 0);
    EXPECT_EQ(wrapped.getTextEdit(), own);
    EXPECT_EQ(own->getInputType(), 0);
    EXPECT_TRUE(wrapped.hasChild(own));
    ASSERT_NE(wrapped.getHorizontalScrollValue(), nullptr);
    EXPECT_EQ(own->getHorizontalScroll(), wrapped.getHorizontalScrollValue());
    EXPECT_EQ(wrapped.getRequestedWidth(), 120);
    EXPECT_TRUE(wrapped.isNaturalHeight());
}
