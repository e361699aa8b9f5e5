#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Text looks in the "fixed" font, drawn into a back buffer and compared
// with the render's own text drawing at the places and in the colours the
// looks must use: margins inside the bevel, plain and wrapped drawing, the
// disabled shadow copy, clipping to the text area, labelled looks'
// placements and the hot-key text of command looks.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_LabeledLook.h"
#include "LO_LookRecorder.h"
#include "LO_TestSupport.h"
#include "LO_Text.h"
#include "LO_TextCommand.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "UI_Feel.h"
#include "UI_HotKeyMgr.h"

#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

UT_Color
grey(float v)
{
    return UT_Color(UT_Color::RGB, v, v, v);
}

// One text the look is expected to draw: in the dark shade or the
// foreground colour, with an alignment, into a rectangle.
struct Text
{
    bool dark;
    int x, y, width, height;
    const char *text;
    int alignment;
};

// Draws into a window wider than the draw fixture's own.
class LOTextLook : public LO_DrawFixture
{
protected:
    static constexpr int W = 120, H = 48;

    void SetUp() override
    {
        LO_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        wide = new TEST_TopWindow(owner.address(), 0, 0, W, H);
        wide->open(nullptr);
        ASSERT_NE(wide->getXWindow(), 0u);
        font = RE_Render::getFont("fixed");
        ASSERT_NE(font, nullptr);
        ASSERT_STREQ(font->getName(), "fixed");
        ASSERT_EQ(font->getStringWidth("ab cd"), 30);
        attributes.setFont(font);
        attributes.setForeground(grey(0));
        attributes.setBackground(grey(0.7f));
        attributes.setBevelColor(grey(0.5f));
        // Borders left 4, bottom 3, right 2, top 3.
        attributes.setBevelType(9);
    }
    void TearDown() override
    {
        delete wide;
        LO_DrawFixture::TearDown();
    }

    void begin()
    {
        ASSERT_TRUE(r->begin(wide, RE_Rect(), false));
        r->setColor(grey(1));
        r->fillRectI(0, 0, W, H);
    }
    std::vector<unsigned long> end()
    {
        r->end();
        return readBack(dpy(), wide->getBackPixmap(), W, H);
    }
    std::vector<unsigned long> drawn(LO_Look &look, int x, int y, int w, int h,
                                     void *data = nullptr)
    {
        begin();
        look.draw(r, x, y, w, h, data);
        return end();
    }
    // The base look's background and bevel, then the texts clipped to the
    // clip rectangle, each in the look's colour for it. The pixels of the
    // two colours are kept for the caller.
    std::vector<unsigned long> expected(LO_Look &look, int x, int y, int w, int h,
                                        const RE_Rect &clip, const std::vector<Text> &texts)
    {
        begin();
        look.LO_Look::draw(r, x, y, w, h, nullptr);
        r->pushClip(clip);
        r->setFont(font);
        for (const Text &t : texts)
        {
            if (t.dark)
            {
                look.setDarkColor(r);
                darkPixel = r->getPixel();
            }
            else
            {
                look.setForegroundColor(r);
                textPixel = r->getPixel();
            }
            r->drawText(t.alignment, t.x, t.y, t.width, t.height, t.text);
        }
        r->popClip();
        return end();
    }
    static int count(const std::vector<unsigned long> &pixels, unsigned long value)
    {
        int n = 0;
        for (unsigned long p : pixels)
            n += p == value;
        return n;
    }

    TEST_TopWindow *wide = nullptr;
    RE_Font *font = nullptr;
    LO_Attributes attributes;
    unsigned long textPixel = 0, darkPixel = 0;
};

} // namespace

// Text and margins and bevel borders; an empty or null text is one line
// high and 0 wide; the wrap width limits the natural width.
TEST_F(LOTextLook, NaturalSize)
{
    const int lineHeight = font->getHeight();
    struct Case
    {
        const char *what;
        const char *text;
        int wrapWidth;
        int width, height;
    };
    // Margins 1 and 2, borders 4 + 2 and 3 + 3.
    const Case cases[] = {
        {"empty", "", -1, 2 + 6, lineHeight + 4 + 6},
        {"null", nullptr, -1, 2 + 6, lineHeight + 4 + 6},
        {"one line", "ab cd", -1, 30 + 2 + 6, lineHeight + 4 + 6},
        {"two lines", "ab\ncd", -1, 12 + 2 + 6, 2 * lineHeight + 4 + 6},
        {"wrapped at 20", "ab cd", 20, 20 + 2 + 6, 2 * lineHeight + 4 + 6},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_Text look(c.text, &attributes, 1, 2, 0, 0x03);
        look.setWrapWidth(c.wrapWidth);
        int w = -1, h = -1;
        look.getNaturalSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    LO_Text look("ab cd", &attributes, 1, 2, 0, 0x03);
    int w, h;
    look.measureText(w, h, "ab");
    EXPECT_EQ(w, 12 + 2);
    EXPECT_EQ(h, lineHeight + 4);
    int ax, ay, aw, ah;
    look.getTextArea(10, 10, 30, 30, ax, ay, aw, ah);
    EXPECT_EQ(ax, 10 + 4 + 1);
    EXPECT_EQ(ay, 10 + 3 + 2);
    EXPECT_EQ(aw, 30 - 6 - 2);
    EXPECT_EQ(ah, 30 - 6 - 4);
}

// Plain looks draw once in the foreground colour and are clipped; others
// wrap a text wider than the area, and when disabled draw the dark copy one
// pixel right and down first.
TEST_F(LOTextLook, Drawing)
{
    const int X = 2, Y = 3, h = 34;
    // Interior from x + 4, y + 3; the text area 1 and 2 further in.
    struct Case
    {
        const char *what;
        bool plain, enabled;
        int width;
        const char *given;  // the text handed to draw, else the stored one
        bool twice;
        const char *shown;
    };
    const Case cases[] = {
        {"plain", true, true, 44, nullptr, false, "ab cd"},
        {"plain disabled", true, false, 44, nullptr, false, "ab cd"},
        {"wrapping", false, true, 44, nullptr, false, "ab cd"},
        {"wrapping disabled", false, false, 44, nullptr, true, "ab cd"},
        {"given text", false, false, 44, "xy", true, "xy"},
        {"plain narrow is clipped", true, true, 30, nullptr, false, "ab cd"},
        {"plain narrow disabled", true, false, 30, nullptr, false, "ab cd"},
        {"narrow wraps", false, true, 30, nullptr, false, "ab\ncd"},
        {"narrow disabled wraps twice", false, false, 30, nullptr, true, "ab\ncd"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_Text look("ab cd", &attributes, 1, 2, 4, 0x03);
        look.setPlain(c.plain);
        look.setEnabled(c.enabled);
        std::vector<unsigned long> got =
            drawn(look, X, Y, c.width, h, const_cast<char *>(c.given));
        const int ax = X + 4 + 1, ay = Y + 3 + 2, aw = c.width - 6 - 2, ah = h - 6 - 4;
        std::vector<Text> texts;
        if (c.twice)
            texts.push_back({true, ax + 1, ay + 1, aw, ah, c.shown, 4});
        texts.push_back({false, ax, ay, aw, ah, c.shown, 4});
        std::vector<unsigned long> want =
            expected(look, X, Y, c.width, h, RE_Rect{ax, ay, aw, ah}, texts);
        ASSERT_EQ(got.size(), size_t(W * H));
        EXPECT_TRUE(got == want);
        EXPECT_GT(count(got, textPixel), 10);
        if (c.twice)
        {
            EXPECT_NE(darkPixel, textPixel);
            EXPECT_GT(count(got, darkPixel), 10);
        }
        // Nothing of the text outside its area.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                bool outside = x < ax || x >= ax + aw || y < ay || y >= ay + ah;
                ASSERT_FALSE(outside && got[size_t(y) * W + x] == textPixel) << x << "," << y;
            }
    }

    // No room inside the margins, or no text: background and bevel only.
    LO_Text tight("ab", &attributes, 1, 2, 4, 0x03);
    EXPECT_TRUE(drawn(tight, X, Y, 8, h) == expected(tight, X, Y, 8, h, RE_Rect(), {}));
    LO_Text empty("", &attributes, 1, 2, 4, 0x03);
    EXPECT_TRUE(drawn(empty, X, Y, 40, h) == expected(empty, X, Y, 40, h, RE_Rect(), {}));
}

// The inner look's rectangle and the text's area for each placement, with
// the text 18 by 17 (margins 2 and 1, borders 1) and the inner look 10 by 8
// in the interior (3, 3, 42, 34).
TEST_F(LOTextLook, LabeledPlacements)
{
    attributes.setBevelType(1);
    const int X = 2, Y = 2, w = 44, h = 36;
    struct Case
    {
        int placement;
        int ix, iy;              // the inner look
        int tx, ty, tw, th;      // the text area before the margins
        int width, height;       // computeSize
    };
    const Case cases[] = {
        {0, 3, 16, 13, 3, 32, 34, 28, 17},
        {2, 35, 16, 3, 3, 32, 34, 28, 17},
        {3, 3, 20, 3, 3, 42, 26, 18, 25},
        {4, 19, 20, 3, 3, 42, 26, 18, 25},
        {5, 35, 20, 3, 3, 42, 26, 18, 25},
        {6, 3, 3, 3, 11, 42, 26, 18, 25},
        {7, 19, 3, 3, 11, 42, 26, 18, 25},
        {8, 19, 3, 3, 11, 42, 26, 18, 25},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.placement);
        LO_LookRecord record;
        LO_LabeledLook look("ab", new LO_LookRecorder(record, 10, 8), &attributes, 1,
                            c.placement, 0x03);
        int sw, sh;
        look.computeSize(sw, sh, "ab");
        EXPECT_EQ(sw, c.width);
        EXPECT_EQ(sh, c.height);

        std::vector<unsigned long> got = drawn(look, X, Y, w, h);
        EXPECT_EQ(record.draws, 1);
        EXPECT_EQ(record.x, c.ix);
        EXPECT_EQ(record.y, c.iy);
        EXPECT_EQ(record.width, 10);
        EXPECT_EQ(record.height, 8);
        RE_Rect area{c.tx + 2, c.ty + 1, c.tw - 4, c.th - 2};
        EXPECT_TRUE(got == expected(look, X, Y, w, h, area,
                                    {{false, area.x, area.y, area.width, area.height, "ab", 1}}));
        EXPECT_GT(count(got, textPixel), 10);
    }

    // Forced sizes replace the inner look's own.
    LO_LookRecord record;
    LO_LabeledLook forced("ab", new LO_LookRecorder(record, 10, 8), &attributes, 1, 0, 0x03);
    forced.setLookSize(14, 0);
    int sw, sh;
    forced.computeSize(sw, sh, "ab");
    EXPECT_EQ(sw, 18 + 14);
    drawn(forced, X, Y, w, h);
    EXPECT_EQ(record.width, 14);
    EXPECT_EQ(record.height, 8);
    EXPECT_FALSE(record.deleted);
}

// Placement 0 with an empty text: the inner look at the left edge, no text
// and no room for it in the size; the inner look gets the labelled look's
// state, but a selected labelled look keeps its normal background.
TEST_F(LOTextLook, LabeledEmptyTextAndState)
{
    attributes.setBevelType(1);
    LO_LookRecord record;
    bool deleted = false;
    {
        // Fill, bevel and colours that follow the state.
        LO_LabeledLook look("", new LO_LookRecorder(record, 10, 8), &attributes, 0, 0, 0x07);
        int sw, sh;
        look.computeSize(sw, sh, nullptr);
        EXPECT_EQ(sw, 10);
        EXPECT_EQ(sh, 8);

        look.setState(true, false, true, false, false, true);
        std::vector<unsigned long> got = drawn(look, 2, 2, 44, 36);
        EXPECT_EQ(record.x, 3);
        EXPECT_EQ(record.y, 3 + 17 - 4);
        EXPECT_EQ(record.state,
                  LO_Look::ENABLED | LO_Look::SELECTED | LO_Look::PRESS_SENSITIVE);
        look.setSelected(false);
        std::vector<unsigned long> normal = expected(look, 2, 2, 44, 36, RE_Rect(), {});
        look.setSelected(true);
        std::vector<unsigned long> selected = expected(look, 2, 2, 44, 36, RE_Rect(), {});
        // The bevel shows the selection (sunken); the background does not.
        EXPECT_FALSE(normal == selected);
        for (size_t i = 0; i < got.size(); ++i)
        {
            int x = int(i % W), y = int(i / W);
            if (x >= 4 && x < 44 && y >= 4 && y < 36)
            {
                ASSERT_EQ(got[i], normal[i]) << x << "," << y;
            }
        }
        deleted = record.deleted;
    }
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(record.deleted);

    // A shared inner look outlives the labelled look.
    LO_LookRecord shared;
    LO_LookRecorder inner(shared, 4, 4, LO_Look::KIND_SHARED);
    delete new LO_LabeledLook("x", &inner, &attributes, 0, 2, 0x03);
    EXPECT_FALSE(shared.deleted);
}

TEST_F(LOTextLook, LabeledBadPlacementStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LO_LookRecord record;
    LO_LabeledLook look("ab", new LO_LookRecorder(record, 10, 8), &attributes, 0, 1, 0x03);
    int w, h;
    // The report goes to standard output; the death test reads the errors.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            look.computeSize(w, h, "ab");
        },
        "File lib/LO/LO_LabeledLook, line [0-9]+ should not have been reached");
    look.setPlacement(9);
    EXPECT_DEATH(
        {
            dup2(2, 1);
            look.draw(r, 0, 0, 40, 40, nullptr);
        },
        "should not have been reached");
}

namespace {

// A feel reporting one hot-key context.
class ContextFeel : public UI_Feel
{
public:
    explicit ContextFeel(const char *context) : UI_Feel(nullptr, 0, 0), myContext(context) {}
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override
    {
        UI_Feel::getHotKeyContexts(list);
        list.emplace_back(myContext);
    }

private:
    const char *myContext;
};

} // namespace

// The stroke bound to the command at the right edge of the interior, the
// label where its justification puts it; without a command or a binding
// the look is its label alone.
TEST_F(LOTextLook, CommandKeyText)
{
    ASSERT_TRUE(CMD_Manager::start());
    CMD_Manager *commands = CMD_Manager::get();
    const int message = CMD_Command::INTERP_MESSAGE;
    ASSERT_TRUE(commands->registerCommand("Copy", "", message, "ui_action copy", false));
    ASSERT_TRUE(commands->registerCommand("Export Connection", "", "Worksheet", message,
                                          "ui_action cut", false));
    ASSERT_TRUE(commands->registerCommand("Unbound", "", message, "ui_action paste", false));
    ASSERT_TRUE(UI_HotKeyMgr::start());

    LO_TextCommand look("ab", &attributes, 3, 1, 0, 0x03);
    int labelWidth, labelHeight;
    look.computeSize(labelWidth, labelHeight, "ab");
    EXPECT_EQ(labelWidth, 12 + 6 + 6);

    ContextFeel worksheet("Worksheet");
    struct Case
    {
        const char *what;
        const char *command;
        UI_Feel *feel;
        bool enabled;
        const char *key;  // null: the label alone
    };
    const Case cases[] = {
        {"no command", nullptr, nullptr, true, nullptr},
        {"not yet enabled", "Copy", nullptr, false, nullptr},
        {"global", "Copy", nullptr, true, "Ctrl-c"},
        {"unbound", "Unbound", nullptr, true, nullptr},
        {"context without a feel", "Export Connection", nullptr, true, nullptr},
        {"context of the feel", "Export Connection", &worksheet, true, "e"},
    };
    const int X = 1, Y = 2, w = 110, h = 30;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.enabled != UI_HotKeyMgr::get()->isEnabled())
        {
            UI_HotKeyMgr::get()->setEnabled(c.enabled);
            UI_HotKeyMgr::get()->prefChanged();
        }
        look.setCommand(c.command ? commands->findCommand("", c.command) : nullptr);
        look.setContextFeel(c.feel);
        int sw, sh;
        look.computeSize(sw, sh, "ab");
        int keyWidth = c.key ? font->getStringWidth(c.key) + 6 + 4 * 6 + 6 : 0;
        EXPECT_EQ(sw, labelWidth + keyWidth);
        EXPECT_EQ(sh, labelHeight);

        std::vector<unsigned long> got = drawn(look, X, Y, w, h);
        RE_Rect area{X + 4 + 3, Y + 3 + 1, w - 6 - 6, h - 6 - 2};
        std::vector<Text> texts = {{false, area.x, area.y, area.width, area.height, "ab", 0}};
        if (c.key)
            texts.push_back({false, area.x, area.y, area.width, area.height, c.key, 2});
        EXPECT_TRUE(got == expected(look, X, Y, w, h, area, texts));
        EXPECT_EQ(look.getJustification(), 0);
    }
    UI_HotKeyMgr::stop();
    CMD_Manager::stop();
}
