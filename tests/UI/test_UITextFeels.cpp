// Text feels: the line model, measuring with the font of a text look, the
// caret keys and multi-clicks of the shared selection, the character
// filters and editing keys of text edits, and read-only text displays.

#include "LO_Attributes.h"
#include "LO_Text.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_FeelTestSupport.h"
#include "UI_ScrollValue.h"
#include "UI_TestSupport.h"
#include "UI_TextDisplay.h"
#include "UI_TextEdit.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <chrono>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

RE_Event
keyEvent(int key, int character = 0, unsigned state = 0)
{
    return RE_Event(MSG_Address(), RE_Event::KEY_PRESS, nullptr, state, RE_Event::KeyForm{},
                    key, character, 0, 0, 0);
}

class UITextModel : public UI_Fixture
{
protected:
    void SetUp() override
    {
        UI_Fixture::SetUp();
        UI_TextSelection::get().reset();
    }
};

} // namespace

// The text model without a font: what each operation leaves in the lines
// and where the caret line ends.
TEST_F(UITextModel, AppendingAndInserting)
{
    struct Case
    {
        bool multiLine;
        std::vector<const char *> appends;
        std::vector<std::string> lines;
        int cursorLine;
    } cases[] = {
        {true, {}, {}, 0},
        {true, {"ab\ncd"}, {"ab", "cd"}, 1},
        {false, {"ab\ncd"}, {"ab cd"}, 0},
        {true, {"ab\n"}, {"ab", ""}, 1},
        {true, {"ab", "cd", "\nef"}, {"abcd", "ef"}, 1},
        {true, {nullptr}, {}, 0},
    };
    for (const Case &c : cases)
    {
        UI_TextFeel feel(c.multiLine, 3, nullptr, 0, 0);
        for (const char *text : c.appends)
            feel.appendText(text);
        EXPECT_EQ(UIlinesOf(feel), c.lines) << (c.appends.empty() ? "" : c.appends[0]);
        EXPECT_EQ(feel.getCursorLine(), c.cursorLine);
    }

    UI_TextFeel empty(true, 3, nullptr, 0, 0);
    UT_CharString all;
    empty.getText(all);
    EXPECT_STREQ(all.buffer() ? all.buffer() : "", "");
    EXPECT_EQ(empty.getLine(0), nullptr);
    EXPECT_EQ(empty.columnToX(0, 3), 1);

    UI_TextFeel feel(true, 3, nullptr, 0, 0);
    feel.setText("one\ntwo");
    feel.getText(all);
    EXPECT_STREQ(all.buffer(), "one\ntwo");
    feel.insertText("bad\nline");
    EXPECT_EQ(UIlinesOf(feel), (std::vector<std::string>{"one", "two"}));
    // The caret stays on the last line appended to.
    feel.insertText(">");
    EXPECT_EQ(UIlinesOf(feel), (std::vector<std::string>{"one", ">two"}));
    feel.appendLine("three");
    EXPECT_EQ(UIlinesOf(feel), (std::vector<std::string>{"one", ">two", "three"}));
}

// A file's long lines arrive in pieces of 1022 characters and are joined
// again; a file that cannot be opened leaves the feel empty.
TEST_F(UITextModel, LoadingFiles)
{
    char path[] = "/tmp/uitextXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string longLine(2500, 'x');
    longLine[1021] = 'a';
    longLine[1022] = 'b';
    std::string body = longLine + "\nshort\n";
    ASSERT_EQ(write(fd, body.data(), body.size()), ssize_t(body.size()));
    close(fd);

    UI_TextFeel feel(true, 3, nullptr, 0, 0);
    feel.loadFile(path);
    EXPECT_EQ(UIlinesOf(feel), (std::vector<std::string>{longLine, "short", ""}));
    std::remove(path);

    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    feel.loadFile(path);
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(feel.getNumLines(), 0);
    UT_CharString text;
    errors.getMessages(text);
    EXPECT_NE(std::string(text.buffer() ? text.buffer() : "")
                  .find(std::string("Couldn't open '") + path + "' for reading"),
              std::string::npos)
        << (text.buffer() ? text.buffer() : "");
}

// The filter of typed characters by input type: (type, text, caret,
// character) and whether it is taken.
TEST(UITextFilter, CharactersByInputType)
{
    struct Case
    {
        int type;
        const char *text;
        int caret;
        char c;
        bool accepted;
    } cases[] = {
        {0, "abc", 1, '#', true},
        {1, "", 0, '\t', true},
        // Floats.
        {2, "", 0, '-', true},
        {2, "-1", 0, '+', false},
        {2, "1e", 2, '-', true},
        {2, "1e-", 2, '-', false},
        {2, "12", 1, '-', false},
        {2, "1.5", 3, '.', false},
        {2, "1e5", 3, '.', false},
        {2, "15", 1, '.', true},
        {2, "1e5", 3, 'E', false},
        {2, "15", 2, 'e', true},
        {2, "", 0, '7', true},
        {2, "-5", 0, '7', false},
        {2, "3.4e38", 6, '0', false},
        {2, "3.4e3", 5, '8', true},
        {2, "1234567890123", 13, '4', true},
        {2, "12345678901234", 14, '5', false},
        {2, "12", 2, 'x', false},
        // Integers.
        {3, "", 0, '-', true},
        {3, "-1", 0, '-', false},
        {3, "12", 1, '-', false},
        {3, "-5", 0, '3', false},
        {3, "12", 2, '3', true},
        {3, "214748364", 9, '7', true},
        {3, "2147483647", 10, '0', false},   // past the 32-bit range
        {3, "-214748364", 10, '8', true},
        {3, "-214748364", 10, '9', false},
        {3, "-1234567890", 11, '1', false},  // a twelfth character
        {3, "12", 2, '.', false},
        {3, "12", 2, 'a', false},
        {7, "", 0, 'a', false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UI_TextEdit::acceptsCharacter(c.type, c.text, c.caret, c.c), c.accepted)
            << c.type << " '" << c.text << "' at " << c.caret << " + '" << c.c << "'";
}

// Setters refuse input types and display styles they do not know and keep
// the one they had.
TEST_F(UITextModel, UnknownTypesAreRefused)
{
    UI_TextEdit edit(3, false, 1, nullptr, 0, 0);
    edit.setInputType(9);
    EXPECT_EQ(edit.getInputType(), 3);
    UI_TextDisplay display(2, true, 3, nullptr, 0, 0);
    display.setDisplayStyle(-1);
    EXPECT_EQ(display.getDisplayStyle(), 2);
}

// Displays: the three styles of showing a value, trimming to a number of
// lines and replacing the last line.
TEST_F(UITextModel, DisplayStyles)
{
    UI_Value value("");
    UI_TextDisplay letters(2, true, 3, nullptr, 0, 0);
    letters.setValue(&value);
    for (const char *text : {"a", "b", "c"})
    {
        value.setString(text);
        letters.valueChanged(UI_VALUE_CHANGED);
    }
    EXPECT_EQ(UIlinesOf(letters), (std::vector<std::string>{"abc"}));

    // Attaching the value shows it at once.
    value.setString("");
    UI_TextDisplay log(2, true, 3, nullptr, 0, 0);
    log.setValue(&value);
    for (const char *text : {"a\n", "b\n", "c\n"})
    {
        value.setString(text);
        log.valueChanged(UI_VALUE_CHANGED);
    }
    EXPECT_EQ(UIlinesOf(log), (std::vector<std::string>{"a", "b", "c", ""}));
    letters.setValue(nullptr);
    log.setValue(nullptr);

    UI_TextDisplay replace(1, true, 3, nullptr, 0, 0);
    replace.setValue(&value);
    value.setString("x\ny");
    replace.valueChanged(UI_VALUE_CHANGED);
    value.setString("z");
    replace.valueChanged(UI_VALUE_CHANGED);
    EXPECT_EQ(UIlinesOf(replace), (std::vector<std::string>{"z"}));
    replace.setValue(nullptr);

    UI_TextDisplay five(1, true, 3, nullptr, 0, 0);
    five.setText("1\n2\n3\n4\n5");
    five.setMaxLines(2);
    EXPECT_EQ(UIlinesOf(five), (std::vector<std::string>{"4", "5"}));
    five.appendText("\n6\n7");
    EXPECT_EQ(five.getNumLines(), 4);   // not trimmed until asked again

    UI_TextDisplay three(1, true, 3, nullptr, 0, 0);
    three.setText("a\nb\nc");
    three.moveCursor(0, 0);
    three.setLastLine("C", true, false);
    EXPECT_EQ(UIlinesOf(three), (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(three.getCursorLine(), 2);
    char buffer[8];
    EXPECT_EQ(three.getLastLine(buffer, 7), 1);
    EXPECT_STREQ(buffer, "C");
}

namespace {

// Text feels in a window of their own, drawn with the fixed font.
class UITextFont : public UI_XFixture
{
protected:
    static constexpr int W = 120, H = 60;

    void SetUp() override
    {
        UI_XFixture::SetUp();
        if (HasFatalFailure())
            return;
        UI_TextSelection::get().reset();
        attributes.setFont(LO_Attributes::findFont("fixed"));
        ASSERT_NE(attributes.getFont(), nullptr);
        attributes.setBackground(UT_Color(UT_Color::RGB, 0.2f, 0.2f, 0.2f));
        attributes.setForeground(UT_Color(UT_Color::RGB, 1, 1, 1));
    }
    void TearDown() override
    {
        for (auto &feel : feels)
            feel.reset();
        UI_XFixture::TearDown();
    }

    LO_Text *look() { return new LO_Text(nullptr, &attributes, 0, 0, 0, 0); }
    template <class Feel> Feel *windowed(Feel *feel, int width = W, int height = H)
    {
        feel->setGeometry(0, 0, width, height);
        feel->setWindow(new TEST_TopWindow(feel->getAddress(), 0, 0, width, height));
        feel->setOpen(true);
        feels.emplace_back(feel);
        pump();
        return feel;
    }
    int space() const { return attributes.getFont()->getCharWidth(' '); }
    int lineHeight() const
    {
        return attributes.getFont()->getAscent() + attributes.getFont()->getDescent();
    }

    LO_Attributes attributes;
    std::vector<std::unique_ptr<UI_Feel>> feels;
};

RE_Event
pointerEvent(int type, int x, int y, int time)
{
    return RE_Event(MSG_Address(), type, nullptr, 0, x, y, -1, -1, time);
}

} // namespace

// Tabs move to the next multiple of eight columns and take the blank's
// width for each column moved.
TEST_F(UITextFont, TabStops)
{
    UI_TextFeel feel(true, 3, look(), W, H);
    feel.setText("abc\tx\nabcdefgh\tx");
    EXPECT_EQ(feel.columnToX(0, 4) - feel.columnToX(0, 3), 5 * space());
    EXPECT_EQ(feel.columnToX(1, 9) - feel.columnToX(1, 8), 8 * space());
    EXPECT_EQ(feel.columnToX(0, 0), 1);
}

// A line wider than the text area gives the horizontal value a range of
// the overflow and a fraction below 1; a text that fits again gives 0 and 1.
TEST_F(UITextFont, HorizontalScrollRange)
{
    auto *feel = windowed(new UI_TextFeel(false, 1, look(), 60, 20), 60, 20);
    UI_ScrollValue scroll(0.01f, 0.1f, 0, 1);
    feel->setHorizontalScroll(&scroll);
    int ax, ay, aw, ah;
    feel->getTextArea(0, 0, 60, 20, ax, ay, aw, ah);
    feel->setText("a line much wider than sixty pixels");
    int widest = feel->columnToX(0, int(std::strlen(feel->getLine(0))));
    float low, high;
    scroll.getRange(low, high);
    EXPECT_FLOAT_EQ(high, float(widest - aw));
    EXPECT_LT(scroll.getProportion(), 1.0f);
    feel->setText("ab");
    scroll.getRange(low, high);
    EXPECT_FLOAT_EQ(high, 0.0f);
    EXPECT_FLOAT_EQ(scroll.getProportion(), 1.0f);
    feel->setHorizontalScroll(nullptr);
}

// The caret keys, word moves, pages and the keys that pass on.
TEST_F(UITextFont, CaretKeys)
{
    auto *feel = windowed(new UI_TextFeel(true, 3, look(), W, H));
    feel->setText("ab cd\n0\n1\n2\n3\nlast");
    struct Case
    {
        int line, column;
        int key;
        unsigned state;
        bool used;
        int toLine, toColumn;
    } cases[] = {
        {0, 3, RE_KEY_LEFTARROW, RE_Event::CTRL_KEY, true, 0, 0},
        {0, 4, RE_KEY_LEFTARROW, RE_Event::CTRL_KEY, true, 0, 3},
        {0, 2, RE_KEY_RIGHTARROW, RE_Event::CTRL_KEY, true, 0, 3},
        {0, 3, RE_KEY_RIGHTARROW, RE_Event::CTRL_KEY, true, 0, 5},
        {0, 0, RE_KEY_LEFTARROW, 0, true, 0, 0},
        {1, 0, RE_KEY_LEFTARROW, 0, true, 0, 5},
        {0, 5, RE_KEY_RIGHTARROW, 0, true, 1, 0},
        {0, 2, RE_KEY_UPARROW, 0, false, 0, 2},
        {0, 0, RE_KEY_HOME, 0, false, 0, 0},
        {0, 4, RE_KEY_DOWNARROW, 0, true, 1, 1},
        {5, 2, RE_KEY_DOWNARROW, RE_Event::SHIFT_KEY, false, 5, 2},
        {5, 2, RE_KEY_END, 0, true, 5, 4},
    };
    for (const Case &c : cases)
    {
        feel->moveCursor(c.line, c.column);
        UI_TextSelection::get().start(feel, c.line, c.column);
        RE_Event key = keyEvent(c.key, 0, c.state);
        EXPECT_EQ(feel->handleCursorKey(key), c.used) << c.line << ":" << c.column << " key " << c.key;
        EXPECT_EQ(feel->getCursorLine(), c.toLine) << c.key;
        EXPECT_EQ(feel->getCursorColumn(), c.toColumn) << c.key;
    }
    EXPECT_FALSE(feel->showsSelection());

    // Page Up from line 3 with more lines to a page than that: line 0.
    ASSERT_GE((H - 2) / lineHeight(), 3);
    feel->moveCursor(3, 0);
    RE_Event pageUp = keyEvent(RE_KEY_PAGEUP);
    EXPECT_TRUE(feel->handleCursorKey(pageUp));
    EXPECT_EQ(feel->getCursorLine(), 0);

    // Shift extends the selection.
    feel->moveCursor(0, 0);
    UI_TextSelection::get().start(feel, 0, 0);
    RE_Event shiftRight = keyEvent(RE_KEY_RIGHTARROW, 0, RE_Event::SHIFT_KEY);
    feel->handleCursorKey(shiftRight);
    feel->handleCursorKey(shiftRight);
    UT_CharString text;
    feel->getSelectedText(text);
    EXPECT_STREQ(text.buffer(), "ab");
}

// Moving past the bottom of the text area scrolls by exactly the lines
// moved; the vertical value's range holds the offset.
TEST_F(UITextFont, ScrollingFollowsTheCaret)
{
    int h = lineHeight();
    auto *feel = windowed(new UI_TextFeel(true, 3, look(), W, 3 * h), W, 3 * h);
    feel->setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    feel->moveCursor(2, 0);
    EXPECT_FLOAT_EQ(feel->getVerticalOffset(), 0.0f);
    feel->moveCursor(5, 0);
    EXPECT_FLOAT_EQ(feel->getVerticalOffset(), 3.0f);

    UI_ScrollValue scroll(0.01f, 0.1f, 0, 1);
    feel->setVerticalScroll(&scroll);
    float low, high;
    scroll.getRange(low, high);
    feel->moveCursor(0, 0);
    feel->moveCursor(9, 0);
    EXPECT_LE(feel->getVerticalOffset(), high);
    EXPECT_GT(feel->getVerticalOffset(), 0.0f);
    feel->setVerticalScroll(nullptr);
}

// Double click selects a word, triple click the line, a fourth click starts
// over; a release after a pause is a plain click.
TEST_F(UITextFont, MultiClicks)
{
    auto *feel = windowed(new UI_TextFeel(true, 3, look(), W, H));
    feel->setText("one two three");
    int y = 2;
    auto xOf = [&](int column) { return feel->columnToX(0, column) + 1; };
    auto click = [&](int column, int time) {
        RE_Event press = pointerEvent(RE_Event::LEFT_PRESS, xOf(column), y, time);
        feel->leftPress(press);
        RE_Event release = pointerEvent(RE_Event::LEFT_RELEASE, xOf(column), y, time);
        feel->leftRelease(release);
    };
    auto selected = [&] {
        UT_CharString text;
        feel->getSelectedText(text);
        return std::string(text.buffer() ? text.buffer() : "");
    };
    click(5, 1000);
    click(5, 1100);
    EXPECT_EQ(selected(), "two");
    click(10, 5000);
    click(10, 5100);
    EXPECT_EQ(selected(), "three");
    click(5, 9000);
    click(5, 9200);
    click(5, 9449);
    EXPECT_EQ(selected(), "one two three");
    click(5, 9500);
    EXPECT_EQ(selected(), "");
    click(5, 20000);
    click(5, 20250);
    EXPECT_EQ(selected(), "");
}

// Editing keys of a focused field, pasting and the commit.
TEST_F(UITextFont, EditingAndCommit)
{
    UI_Value value("first");
    auto *edit = windowed(new UI_TextEdit(0, true, 3, look(), W, H));
    edit->setValue(&value);
    edit->valueChanged(UI_VALUE_NEW);
    edit->setFocus(true);

    // Backspace at column 0 of line 2 joins it to line 1.
    edit->setText("ab\ncd");
    edit->moveCursor(1, 0);
    RE_Event back = keyEvent(RE_KEY_BACKSPACE);
    EXPECT_TRUE(edit->handleKey(&back));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(edit->getCursorColumn(), 2);

    // Delete at a line end joins the next line; Shift+Return splits the
    // line at the caret; typing over a selection replaces it.
    edit->setText("ab\ncd");
    edit->moveCursor(0, 2);
    RE_Event del = keyEvent(RE_KEY_DELETE);
    EXPECT_TRUE(edit->handleKey(&del));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"abcd"}));
    RE_Event split = keyEvent(RE_KEY_ENTER, 0, RE_Event::SHIFT_KEY);
    EXPECT_TRUE(edit->handleKey(&split));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(edit->getCursorLine(), 1);
    EXPECT_EQ(edit->getCursorColumn(), 0);
    RE_Event plainReturn = keyEvent(RE_KEY_ENTER);
    EXPECT_FALSE(edit->handleKey(&plainReturn));
    edit->selectAll();
    RE_Event z = keyEvent(REgetKeyByChar('z'), 'z');
    EXPECT_TRUE(edit->handleKey(&z));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"z"}));

    // A paste of two parts mid-line.
    edit->setText("XY");
    edit->moveCursor(0, 1);
    UI_TextSelection::get().start(edit, 0, 1);
    EXPECT_TRUE(edit->insertPasted("a\nb"));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"Xa", "bY"}));
    EXPECT_EQ(edit->getCursorLine(), 1);
    EXPECT_EQ(edit->getCursorColumn(), 1);
    UT_CharString text;
    edit->getSelectedText(text);
    EXPECT_STREQ(text.buffer(), "a\nb");

    // Escape restores the value's text; nothing was committed.
    UI_Action cancel(UI_Action::CONFIRM_CANCEL);
    edit->handleMessage(&cancel);
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"first"}));
    EXPECT_STREQ(value.getString(), "first");
    EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);

    // Typing then Return commits once.
    edit->setFocus(true);
    edit->moveCursor(0, 5);
    RE_Event bang = keyEvent(REgetKeyByChar('!'), '!');
    EXPECT_TRUE(edit->handleKey(&bang));
    UI_Action yes(UI_Action::CONFIRM_YES);
    edit->handleMessage(&yes);
    EXPECT_STREQ(value.getString(), "first!");
    EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);

    // Tab with nowhere to go is still used.
    edit->setFocus(true);
    RE_Event tab = keyEvent(RE_KEY_TAB);
    EXPECT_TRUE(edit->handleKey(&tab));
    edit->setFocus(false);
    edit->setValue(nullptr);
}

// Number fields: typed and pasted characters go through the filter, the
// commit parses the text, infinity shows as dashes when asked.
TEST_F(UITextFont, NumberFields)
{
    UI_Value number(5);
    auto *edit = windowed(new UI_TextEdit(3, false, 1, look(), W, 20), W, 20);
    edit->setValue(&number);
    edit->valueChanged(UI_VALUE_NEW);
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"5"}));
    edit->setFocus(true);
    edit->moveCursor(0, 1);
    // A refused letter is not shown, the digits after it are, and the
    // commit takes what is shown.
    for (char c : std::string("12a3"))
    {
        RE_Event key = keyEvent(REgetKeyByChar(c), c);
        EXPECT_TRUE(edit->handleKey(&key));
    }
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"5123"}));
    edit->setFocus(false);
    EXPECT_EQ(number.getInt(), 5123);
    number.setInt(5);
    number.changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"5"}));
    edit->setFocus(true);
    edit->moveCursor(0, 1);
    for (char c : std::string("123"))
    {
        RE_Event key = keyEvent(REgetKeyByChar(c), c);
        EXPECT_TRUE(edit->handleKey(&key));
    }
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"5123"}));
    EXPECT_FALSE(edit->insertPasted("4x"));
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"5123"}));
    EXPECT_TRUE(edit->insertPasted("4"));
    edit->setFocus(false);
    EXPECT_EQ(number.getInt(), 51234);
    edit->setValue(nullptr);

    UI_Value infinite(1.0f / 0.0f);
    UI_TextEdit dashes(2, false, 1, look(), W, 20);
    dashes.setShowInfinityAsDashes(true);
    dashes.setValue(&infinite);
    dashes.valueChanged(UI_VALUE_NEW);
    EXPECT_EQ(UIlinesOf(dashes), (std::vector<std::string>{"---"}));
    dashes.setValue(nullptr);
}

// The focused field draws its caret as a red line one line high; copying
// puts the selected text into the primary selection.
TEST_F(UITextFont, CaretAndCopy)
{
    auto *edit = windowed(new UI_TextEdit(0, true, 3, look(), W, H));
    edit->setText("hello");
    edit->setFocus(true);
    edit->moveCursor(0, 2);
    edit->refreshNow(UI_REFRESH_NOW);
    pump();
    auto *window = static_cast<TEST_TopWindow *>(edit->getOwnWindow());
    std::vector<unsigned long> px = readBack(dpy(), window->getBackPixmap(), W, H);
    unsigned long red = pixelOf(window, UT_Color(UT_Color::RGB, 1, 0, 0));
    int x = edit->columnToX(0, 2);
    int run = 0;
    for (int y = 0; y < H; y++)
        run += px[size_t(y) * W + size_t(x)] == red;
    EXPECT_EQ(run, lineHeight());
    int redElsewhere = 0;
    for (int y = 0; y < H; y++)
        redElsewhere += px[size_t(y) * W + size_t(x + 3)] == red;
    EXPECT_EQ(redElsewhere, 0);

    UI_TextSelection::get().start(edit, 0, 1);
    UI_TextSelection::get().extend(0, 4);
    edit->copySelection();
    UT_CharString text;
    RE_Server::get()->getSelection(text, nullptr);
    EXPECT_STREQ(text.buffer(), "ell");
    edit->setFocus(false);
}

namespace {

// A second client on the display with a window of its own: it owns the
// primary selection with a text and answers requests for it, or reads the
// primary selection of another owner.
class TextPeer
{
public:
    TextPeer()
    {
        myDisplay = XOpenDisplay(std::getenv("DISPLAY"));
        if (myDisplay)
            myWindow = XCreateSimpleWindow(myDisplay, DefaultRootWindow(myDisplay), 0, 0, 1, 1,
                                           0, 0, 0);
    }
    ~TextPeer()
    {
        if (myThread.joinable())
            myThread.join();
        if (myDisplay)
            XCloseDisplay(myDisplay);
    }
    bool isOpen() const { return myDisplay != nullptr; }

    // Owns the primary selection and answers one request with the text.
    void serve(const std::string &text)
    {
        XSetSelectionOwner(myDisplay, XA_PRIMARY, myWindow, CurrentTime);
        XSync(myDisplay, False);
        myThread = std::thread([this, text] {
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                 !myDone && std::chrono::steady_clock::now() < until;)
            {
                while (XPending(myDisplay))
                {
                    XEvent e;
                    XNextEvent(myDisplay, &e);
                    if (e.type != SelectionRequest)
                        continue;
                    XSelectionRequestEvent &r = e.xselectionrequest;
                    XEvent reply{};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.requestor = r.requestor;
                    reply.xselection.selection = r.selection;
                    reply.xselection.target = r.target;
                    reply.xselection.time = r.time;
                    reply.xselection.property = r.property ? r.property : r.target;
                    XChangeProperty(myDisplay, r.requestor, reply.xselection.property,
                                    XA_STRING, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char *>(text.data()),
                                    int(text.size()));
                    XSendEvent(myDisplay, r.requestor, False, 0, &reply);
                    XFlush(myDisplay);
                    myDone = true;
                }
                usleep(10000);
            }
        });
    }
    // Asks for the primary selection as text; the answer arrives while the
    // program's own loop runs.
    void request()
    {
        myThread = std::thread([this] {
            Atom property = XInternAtom(myDisplay, "TEXT_PEER", False);
            XConvertSelection(myDisplay, XA_PRIMARY, XA_STRING, property, myWindow, CurrentTime);
            XFlush(myDisplay);
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                 !myDone && std::chrono::steady_clock::now() < until;)
            {
                while (XPending(myDisplay))
                {
                    XEvent e;
                    XNextEvent(myDisplay, &e);
                    if (e.type != SelectionNotify)
                        continue;
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char *data = nullptr;
                    if (e.xselection.property != None
                        && XGetWindowProperty(myDisplay, myWindow, property, 0, 1 << 20, True,
                                              AnyPropertyType, &type, &format, &count, &after,
                                              &data)
                               == Success
                        && data)
                    {
                        myAnswer.assign(reinterpret_cast<char *>(data), count);
                        XFree(data);
                    }
                    myDone = true;
                }
                usleep(10000);
            }
        });
    }
    bool isDone() const { return myDone; }
    void join()
    {
        if (myThread.joinable())
            myThread.join();
    }
    const std::string &getAnswer() const { return myAnswer; }

private:
    Display *myDisplay = nullptr;
    Window myWindow = 0;
    std::thread myThread;
    std::atomic<bool> myDone{false};
    std::string myAnswer;
};

} // namespace

// Copying makes the program the owner of the primary selection: another
// client reads the text. Text another client owns is pasted into a field.
TEST_F(UITextFont, SelectionWithAnotherClient)
{
    auto *edit = windowed(new UI_TextEdit(0, false, 1, look(), W, 20), W, 20);
    edit->setText("copy me");
    UI_TextSelection::get().start(edit, 0, 0);
    UI_TextSelection::get().extend(0, 4);
    edit->copySelection();

    TextPeer reader;
    ASSERT_TRUE(reader.isOpen());
    reader.request();
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !reader.isDone() && std::chrono::steady_clock::now() < until;)
    {
        pump();
        usleep(5000);
    }
    reader.join();
    EXPECT_EQ(reader.getAnswer(), "copy");

    TextPeer owner;
    ASSERT_TRUE(owner.isOpen());
    owner.serve("42");
    RE_Server::get()->setSelectionTimeout(2000);
    edit->setFocus(true);
    edit->setText("ab");
    edit->moveCursor(0, 1);
    UI_TextSelection::get().start(edit, 0, 1);
    UI_Action paste(UI_Action::PASTE);
    edit->handleMessage(&paste);
    owner.join();
    EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{"a42b"}));
    edit->setFocus(false);
}

// A horizontal offset below a quarter of the widest character becomes 0;
// a larger one is kept.
TEST_F(UITextFont, QuarterCharacterOffset)
{
    attributes.setFont(LO_Attributes::findFont("10x20"));
    RE_Font *font = attributes.getFont();
    ASSERT_NE(font, nullptr);
    if (font->getMaxWidth() < 8 || font->getCharWidth('x') != font->getMaxWidth())
        GTEST_SKIP() << "needs a fixed-width font at least 8 pixels wide";
    int advance = font->getMaxWidth(), m = advance / 4;
    auto *probe = new UI_TextFeel(false, 1, look(), 100, 30);
    int ax, ay, aw, ah;
    probe->getTextArea(0, 0, 100, 30, ax, ay, aw, ah);
    delete probe;
    // The area ends one pixel before the caret position of column 5 plus
    // the margin, so that moving there scrolls by exactly one pixel.
    int wantArea = 1 + 5 * advance + m - 1;
    int width = 100 + wantArea - aw;
    auto *feel = windowed(new UI_TextFeel(false, 1, look(), width, 30), width, 30);
    feel->setText("xxxxxxxxxxxxxxxxxxxx");
    feel->moveCursor(0, 4);
    EXPECT_EQ(feel->getHorizontalOffset(), 0);
    feel->moveCursor(0, 5);
    EXPECT_EQ(feel->getHorizontalOffset(), 0);   // 1 pixel, below the quarter
    feel->moveCursor(0, 6);
    EXPECT_EQ(feel->getHorizontalOffset(), advance + 1);
}

// Tab moves the focus to the next field of the parent and selects its text.
TEST_F(UITextFont, TabToTheNextField)
{
    auto *box = windowed(new UI_Container(nullptr, nullptr, W, H));
    auto *first = new UI_TextEdit(0, false, 1, look(), W, 20);
    auto *second = new UI_TextEdit(0, false, 1, look(), W, 20);
    first->setGeometry(0, 0, W, 20);
    second->setGeometry(0, 20, W, 20);
    box->addChild(first);
    box->addChild(second);
    box->setOpen(true);
    second->setText("next");
    first->setFocus(true);
    RE_Event tab = keyEvent(RE_KEY_TAB);
    EXPECT_TRUE(first->handleKey(&tab));
    EXPECT_EQ(UI_Feel::getFocusFeel(), second);
    UT_CharString text;
    second->getSelectedText(text);
    EXPECT_STREQ(text.buffer(), "next");
    second->setFocus(false);
}

// The field's own history of an edit: a run of typed characters is one
// step, an erase another; undo and redo walk them, new typing drops what
// could be redone, and the history ends with the edit (a commit or a
// reload from the value), after which there is nothing to walk.
TEST_F(UITextFont, TypingHistory)
{
    UI_Value value("ab");
    auto *edit = windowed(new UI_TextEdit(0, false, 1, look(), W, 20), W, 20);
    edit->setValue(&value);
    edit->valueChanged(UI_VALUE_NEW);
    edit->setFocus(true);
    edit->moveCursor(0, 2);
    auto type = [&](const std::string &text) {
        for (char c : text)
        {
            RE_Event key = keyEvent(REgetKeyByChar(c), c);
            edit->handleKey(&key);
        }
    };
    auto text = [&] { return UIlinesOf(*edit); };
    using Lines = std::vector<std::string>;
    EXPECT_FALSE(edit->undoTyping());
    type("cde");
    RE_Event back = keyEvent(RE_KEY_BACKSPACE);
    edit->handleKey(&back);
    EXPECT_EQ(text(), (Lines{"abcd"}));
    EXPECT_TRUE(edit->undoTyping());
    EXPECT_EQ(text(), (Lines{"abcde"}));
    EXPECT_EQ(edit->getCursorColumn(), 5);
    EXPECT_TRUE(edit->undoTyping());
    EXPECT_EQ(text(), (Lines{"ab"}));
    EXPECT_FALSE(edit->undoTyping());
    EXPECT_TRUE(edit->redoTyping());
    EXPECT_EQ(text(), (Lines{"abcde"}));
    // Typing after an undo drops the step that could have been redone.
    type("X");
    EXPECT_FALSE(edit->redoTyping());
    EXPECT_EQ(text(), (Lines{"abcdeX"}));
    // A character typed elsewhere begins a step of its own.
    edit->moveCursor(0, 0);
    type("Y");
    EXPECT_TRUE(edit->undoTyping());
    EXPECT_EQ(text(), (Lines{"abcdeX"}));
    EXPECT_TRUE(edit->undoTyping());
    EXPECT_EQ(text(), (Lines{"abcde"}));
    // The commit ends the history: what is committed is what is shown.
    UI_Action yes(UI_Action::CONFIRM_YES);
    edit->handleMessage(&yes);
    EXPECT_STREQ(value.getString(), "abcde");
    EXPECT_FALSE(edit->undoTyping());
    EXPECT_FALSE(edit->redoTyping());
    // So does a reload from the value while the field is edited.
    edit->setFocus(true);
    type("z");
    value.setString("new");
    value.changed(nullptr, UI_VALUE_CHANGED);
    pump();
    EXPECT_EQ(text(), (Lines{"new"}));
    EXPECT_FALSE(edit->undoTyping());
    edit->setFocus(false);
    edit->setValue(nullptr);
}

// What a typed entry becomes, by field kind: a number field of numbers
// only shows what it takes and commits what it shows; a refused character
// is named on the status line at once, a text that is no number is
// refused whole at Return, and a valid entry takes the field's message
// back. A number field that also takes expressions hands every text that
// is no number to its expression value.
TEST_F(UITextFont, TypedEntriesByFieldKind)
{
    enum Kind
    {
        FLOAT,
        INT,
        FLOAT_OR_EXPRESSION
    };
    struct Case
    {
        Kind kind;
        const char *typed;
        const char *shown;      // the field's text before Return
        const char *said;       // the status line before Return
        float value;            // the value after Return
        const char *text;       // the field's text after Return
        const char *expression; // what the expression value got ("" none)
        const char *told;       // the status line after Return
    } cases[] = {
        {FLOAT, "12.5", "12.5", "", 12.5f, "12.5", "", ""},
        // Refused characters leave the selected text standing: Return
        // keeps it, and the message goes with the valid entry.
        {FLOAT, "abc", "7", "Size: takes a number: 'c' is refused", 7.0f, "7", "", ""},
        {FLOAT, "1e", "1e", "", 7.0f, "7", "", "Size: \"1e\" is not a number: unchanged"},
        {FLOAT, "-", "-", "", 7.0f, "7", "", "Size: \"-\" is not a number: unchanged"},
        {FLOAT, "2.5e1", "2.5e1", "", 25.0f, "2.5e1", "", ""},
        {FLOAT, "1.5x", "1.5", "Size: takes a number: 'x' is refused", 1.5f, "1.5", "", ""},
        {INT, "42", "42", "", 42.0f, "42", "", ""},
        {INT, "12x34", "1234", "Size: takes a whole number: 'x' is refused", 1234.0f, "1234", "",
         ""},
        {INT, "2.5", "25", "Size: takes a whole number: '.' is refused", 25.0f, "25", "", ""},
        {INT, "-3-", "-3", "Size: takes a whole number: '-' is refused", -3.0f, "-3", "", ""},
        {INT, "9999999999", "999999999", "Size: takes a whole number: '9' is refused",
         999999999.0f, "999999999", "", ""},
        {INT, "4 2", "42", "Size: takes a whole number: a blank is refused", 42.0f, "42", "", ""},
        {INT, "-", "-", "", 7.0f, "7", "", "Size: \"-\" is not a whole number: unchanged"},
        {FLOAT_OR_EXPRESSION, "12.5", "12.5", "", 12.5f, "12.5", "", ""},
        {FLOAT_OR_EXPRESSION, "chromakey1:softness*100+3", "chromakey1:softness*100+3", "", 7.0f,
         "7", "chromakey1:softness*100+3", ""},
        {FLOAT_OR_EXPRESSION, "abc", "abc", "", 7.0f, "7", "abc", ""},
        {FLOAT_OR_EXPRESSION, "1e", "1e", "", 7.0f, "7", "1e", ""},
    };
    UI_Value status("");
    UI_Value *oldStatus = UI_Feel::getHelpTextValue();
    UI_Feel::setHelpTextValue(&status);
    auto said = [&] { return std::string(status.getString() ? status.getString() : ""); };
    for (const Case &c : cases)
    {
        UI_Value value(c.kind == INT ? UT_Value::INT : UT_Value::FLOAT);
        if (c.kind == INT)
            value.setInt(7);
        else
            value.setFloat(7.0f);
        UI_Value expression("");
        auto *edit = windowed(new UI_TextEdit(c.kind == INT ? 3 : 2, false, 1, look(), W, 20));
        edit->setFieldName("Size");
        if (c.kind == FLOAT_OR_EXPRESSION)
            edit->setExpressionValue(&expression);
        edit->setValue(&value);
        edit->valueChanged(UI_VALUE_NEW);
        status.setString("");
        edit->setFocus(true);
        edit->selectAll();
        for (const char *p = c.typed; *p; ++p)
        {
            RE_Event key = keyEvent(REgetKeyByChar(*p), *p);
            edit->handleKey(&key);
        }
        EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{c.shown})) << c.typed;
        EXPECT_EQ(said(), c.said) << c.typed;
        UI_Action yes(UI_Action::CONFIRM_YES);
        edit->handleMessage(&yes);
        const float got = c.kind == INT ? float(value.getInt()) : value.getFloat();
        EXPECT_FLOAT_EQ(got, c.value) << c.typed;
        EXPECT_EQ(UIlinesOf(*edit), (std::vector<std::string>{c.text})) << c.typed;
        EXPECT_STREQ(expression.getString(), c.expression) << c.typed;
        EXPECT_EQ(said(), c.told) << c.typed;
        edit->setValue(nullptr);
    }
    // A valid entry leaves a message from elsewhere standing.
    UI_Value value(7);
    auto *edit = windowed(new UI_TextEdit(3, false, 1, look(), W, 20));
    edit->setFieldName("Size");
    edit->setValue(&value);
    edit->valueChanged(UI_VALUE_NEW);
    edit->setFocus(true);
    RE_Event x = keyEvent(REgetKeyByChar('x'), 'x');
    edit->handleKey(&x);
    status.setString("Saved");
    UI_Action yes(UI_Action::CONFIRM_YES);
    edit->handleMessage(&yes);
    EXPECT_EQ(said(), "Saved");
    edit->setValue(nullptr);
    UI_Feel::setHelpTextValue(oldStatus);
}
