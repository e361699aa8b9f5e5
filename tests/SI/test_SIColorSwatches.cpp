// Colour swatches, the pop-up colour selector, palette menus and palette
// strips: drops, picks and drags of colours, editing through the pop-up,
// menus and strips following their palette and writing into it; and one
// drag with the real pointer from one swatch onto a palette strip (that
// suite moves the pointer, so it runs on the input server).
#include "MSG_Queue.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteMenuButton.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "SI_ColorPaletteStrip.h"
#include "SI_ColorSwatchButton.h"
#include "SI_HSVRectangle.h"
#include "SI_PopupColorSelector.h"
#include "SI_TestSupport.h"
#include "UI_Color.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UI_Vector.h"
#include "LO_ColorSwatchColor.h"
#include "si_CPMenuButton.h"

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<float>
floatsOf(const UI_Value &value)
{
    std::vector<float> out;
    value.getFloatVector(out);
    return out;
}

RE_Event
ev(int type, int x, int y)
{
    return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
}

// Takes what the swatches pass up.
class Parent : public UI_Container
{
public:
    Parent() : UI_Container(nullptr, nullptr, 100, 100) {}
    UI_Feel *dragOver(const MSG_Address &, RE_Event &, UI_DNDDraw *) override
    {
        ++asked;
        return this;
    }
    void dropped(const MSG_Address &, RE_Event &) override { ++drops; }
    UI_Feel *pickAccepts(const MSG_Address &, RE_Event &) override
    {
        ++asked;
        return this;
    }
    void pickNotify(const MSG_Address &, int, RE_Event &) override { ++picks; }
    int asked = 0, drops = 0, picks = 0;
};

class SISwatches : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        ASSERT_TRUE(SI_ColorSwatchButton::start());
        ASSERT_TRUE(SI_PopupColorSelector::start());
    }
    void TearDown() override
    {
        SI_PopupColorSelector::stop();
        SI_ColorSwatchButton::stop();
        SI_WidgetFixture::TearDown();
    }
    static void dispatch()
    {
        if (MSG_Queue *queue = MSG_Queue::get())
            for (int i = 0; i < 4; ++i)
                queue->dispatch(0);
    }
    static const MSG_Address &drag() { return SI_ColorSwatchButton::getDragColor()->getAddress(); }
};

} // namespace

// Without a value a swatch takes nothing: drops and picks go to its parent
// and the right button pops nothing up; it draws its frame only.
TEST_F(SISwatches, WithoutAValueEverythingGoesToTheParent)
{
    Parent parent;
    auto *swatch = new SI_ColorSwatchButton(nullptr, 2, 16, 1);
    parent.addChild(swatch);
    int w, h;
    swatch->getNaturalSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_STREQ(swatch->getHelpKey(), "colorpalette.strip.button");
    RE_Event event = ev(RE_Event::MOTION, 2, 2);
    EXPECT_EQ(swatch->dragOver(drag(), event, nullptr), &parent);
    swatch->dropped(drag(), event);
    EXPECT_EQ(swatch->pickAccepts(drag(), event), &parent);
    swatch->pickNotify(drag(), 1, event);
    EXPECT_EQ(parent.drops, 1);
    EXPECT_EQ(parent.picks, 1);
    RE_Event press = ev(RE_Event::RIGHT_PRESS, 2, 2);
    swatch->rightPress(press);
    EXPECT_FALSE(swatch->getPopper().isOpen());

    // With a value it answers itself; a pick receives its colour.
    UI_Value value(std::vector<float>{0.25f, 0.5f, 0.75f});
    swatch->setColorValue(&value);
    EXPECT_EQ(swatch->dragOver(drag(), event, nullptr), swatch);
    EXPECT_EQ(swatch->pickAccepts(drag(), event), swatch);
    UI_Color picked;
    swatch->pickNotify(picked.getAddress(), 2, event);
    std::vector<float> got;
    picked.getComponents(got);
    EXPECT_EQ(got, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // Anything but a colour goes on to the parent.
    EXPECT_EQ(swatch->dragOver(parent.getAddress(), event, nullptr), &parent);
    swatch->setColorValue(nullptr);
}

// The frame alone without a value; the colour inside it with one.
TEST_F(SISwatches, DrawsTheFrameAndTheColour)
{
    UI_Value value(std::vector<float>{1.0f, 0.0f, 0.0f});
    SI_ColorSwatchButton swatch(nullptr, 2, 16, 1);
    swatch.setGeometry(0, 0, W, H);
    swatch.setOpen(true);
    beginWhite();
    swatch.draw(*r);
    std::vector<unsigned long> bare = endAndRead();
    swatch.setColorValue(&value);
    beginWhite();
    swatch.draw(*r);
    std::vector<unsigned long> shown = endAndRead();
    const unsigned long red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
    EXPECT_EQ(at(shown, W / 2, H / 2), red);
    EXPECT_NE(at(bare, W / 2, H / 2), red);
    EXPECT_NE(at(bare, W / 2, H / 2), white);
    // The corner is frame in both.
    EXPECT_EQ(at(shown, 0, 0), at(bare, 0, 0));
    EXPECT_NE(at(shown, 0, 0), red);
    swatch.setOpen(false);
    swatch.setColorValue(nullptr);
}

// Dropped component lists of every length onto three- and five-element
// values; a drag onto itself copies its own colour and announces it once
// with reason 1.
TEST_F(SISwatches, DropsCopyWhatBothListsHave)
{
    struct Case
    {
        std::vector<float> dropped, before, after;
    };
    const Case cases[] = {
        {{0.5f}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {{0.25f, 0.75f}, {1, 1, 1}, {0.25f, 0.75f, 0}},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {1, 1, 1}, {0.1f, 0.2f, 0.3f}},
        {{0.1f, 0.2f, 0.3f, 0.4f}, {1, 1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.4f, 1}},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {1, 1, 1}, {0.1f, 0.2f, 0.3f}},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {1, 1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.dropped) + " on " +
                     ::testing::PrintToString(c.before));
        UI_Value value(c.before);
        SI_ColorSwatchButton swatch(&value, 2, 16, 1);
        SI_ReasonRecorder heard(&value);
        UI_Color color;
        color.setComponents(c.dropped);
        RE_Event at = ev(RE_Event::LEFT_RELEASE, 2, 2);
        swatch.dropped(color.getAddress(), at);
        dispatch();
        EXPECT_EQ(floatsOf(value), c.after);
        EXPECT_EQ(heard.reasons, std::vector<int>{1});
        heard.setValue(nullptr);
    }

    // Onto itself: the drag colour takes the swatch's colour and the drop
    // gives it back.
    UI_Container box(nullptr, nullptr, W, H);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
    UI_Value value(std::vector<float>{0.2f, 0.4f, 0.6f});
    auto *swatch = new SI_ColorSwatchButton(&value, 2, 16, 1);
    swatch->setGeometry(0, 0, 16, 16);
    box.addChild(swatch);
    box.setOpen(true);
    pump();
    SI_ReasonRecorder heard(&value);
    RE_Event move = ev(RE_Event::MOTION, 4, 4);
    swatch->leftDrag(move);
    std::vector<float> carried;
    SI_ColorSwatchButton::getDragColor()->getComponents(carried);
    EXPECT_EQ(carried, (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(UI_Feel::getGrabFeel(), swatch);
    EXPECT_FALSE(swatch->isPressed());
    RE_Event release = ev(RE_Event::LEFT_RELEASE, 4, 4);
    swatch->cancelDrag(release);
    swatch->dropped(drag(), release);
    dispatch();
    EXPECT_EQ(floatsOf(value), (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(heard.reasons, std::vector<int>{1});
    heard.setValue(nullptr);
}

// The right button edits through the pop-up: red loads (0, 1, 1), a step
// to hue 120 writes green with reason 2, the release announces reason 1;
// a second press while it is shown does not pop it up again.
TEST_F(SISwatches, PopupSelectorEditsTheSwatch)
{
    UI_Container box(nullptr, nullptr, 200, 100);
    box.setPosition(50, 50);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 50, 50, 200, 100));
    UI_Value value(std::vector<float>{1.0f, 0.0f, 0.0f});
    auto *swatch = new SI_ColorSwatchButton(&value, 2, 16, 1);
    swatch->setGeometry(10, 10, 16, 16);
    box.addChild(swatch);
    box.setOpen(true);
    pump();
    SI_ReasonRecorder heard(&value);
    SI_PopupColorSelector *selector = SI_PopupColorSelector::get();

    RE_Event press = ev(RE_Event::RIGHT_PRESS, 4, 4);
    swatch->rightPress(press);
    ASSERT_TRUE(swatch->getPopper().isOpen());
    EXPECT_EQ(swatch->getPopper().getMenu(), selector);
    EXPECT_EQ(selector->getColorValue(), &value);
    UI_Vector *hsv = selector->getHSV();
    EXPECT_FLOAT_EQ(hsv->getFloatElement(0), 0.0f);
    EXPECT_FLOAT_EQ(hsv->getFloatElement(1), 1.0f);
    EXPECT_FLOAT_EQ(hsv->getFloatElement(2), 1.0f);
    EXPECT_EQ(selector->getRequestedWidth(), 256);
    EXPECT_EQ(selector->getRequestedHeight(), 48);
    dispatch();
    EXPECT_TRUE(heard.reasons.empty());

    hsv->setFloatElement(120.0f, 0);
    hsv->changed(selector->getRectangle(), 2);
    dispatch();
    std::vector<float> rgb = floatsOf(value);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_NEAR(rgb[0], 0.0f, 1e-5);
    EXPECT_NEAR(rgb[1], 1.0f, 1e-5);
    EXPECT_NEAR(rgb[2], 0.0f, 1e-5);
    EXPECT_EQ(heard.reasons, std::vector<int>{2});

    // Dragging with the right button over the rectangle edits through it.
    SI_HSVRectangle *rect = selector->getRectangle();
    int rx = rect->getPlacedWidth() / 2, ry = rect->getPlacedHeight() / 4;
    float hue, saturation, val;
    rect->hsvAt(rx, ry, hue, saturation, val);
    rect->toWindow(rx, ry);
    swatch->toLocal(rx, ry);
    RE_Event over = ev(RE_Event::MOTION, rx, ry);
    swatch->rightDrag(over);
    dispatch();
    EXPECT_FLOAT_EQ(hsv->getFloatElement(0), hue);
    UT_Color expected(UT_Color::HSV, hue, saturation, val);
    expected.setType(UT_Color::RGB);
    rgb = floatsOf(value);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[size_t(i)], expected[i], 1e-5) << i;
    EXPECT_EQ(heard.reasons, (std::vector<int>{2, 2}));
    heard.reasons = {2};

    // A second press elsewhere leaves the shown selector where it is.
    int x0 = selector->getPlacedX(), y0 = selector->getPlacedY();
    RE_Event again = ev(RE_Event::RIGHT_PRESS, 12, 12);
    swatch->rightPress(again);
    EXPECT_EQ(selector->getPlacedX(), x0);
    EXPECT_EQ(selector->getPlacedY(), y0);

    RE_Event release = ev(RE_Event::RIGHT_RELEASE, 4, 4);
    swatch->rightRelease(release);
    dispatch();
    EXPECT_FALSE(swatch->getPopper().isOpen());
    EXPECT_FALSE(selector->isOpen());
    EXPECT_EQ(heard.reasons, (std::vector<int>{2, 1}));
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    heard.setValue(nullptr);
}

// ---------------------------------------------------------------------------
// Palette menus and strips

namespace {

class SIPaletteWidgets : public SISwatches
{
protected:
    void SetUp() override
    {
        SISwatches::SetUp();
        ASSERT_TRUE(SI_ColorPaletteCurve::start());
    }
    void TearDown() override
    {
        SI_ColorPaletteCurve::stop();
        SISwatches::TearDown();
    }
    static SI_ColorPaletteCurve *curve() { return SI_ColorPaletteCurve::get(); }
    static UT_Color rgbOf(const UT_Color &c)
    {
        UT_Color rgb = c;
        rgb.setType(UT_Color::RGB);
        return rgb;
    }
    static UT_Color lookColor(UI_Feel *feel)
    {
        auto *look = dynamic_cast<LO_ColorSwatchColor *>(feel->getLook());
        return look ? rgbOf(look->getColor()) : UT_Color(UT_Color::RGB, -1, -1, -1);
    }
    static std::vector<float> swatchColor(SI_ColorPaletteStrip &strip, int i)
    {
        auto *swatch = dynamic_cast<SI_ColorSwatchButton *>(strip.getChild(i));
        return swatch && swatch->getColorValue() ? floatsOf(*swatch->getColorValue())
                                                 : std::vector<float>();
    }
    static std::vector<float> rgbList(const UT_Color &c)
    {
        UT_Color rgb = rgbOf(c);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

} // namespace

// The index wraps: 14 on eight colours shows colour 6. The button is 20 by
// 20 plus the menu marker.
TEST_F(SIPaletteWidgets, MenuButtonShowsTheWrappedColour)
{
    PREF_Template::List items;
    for (const char *c : {"RGB 1 0 0", "RGB 0 1 0", "RGB 0 0 1", "RGB 1 1 0", "RGB 0 1 1",
                          "RGB 1 0 1", "RGB 0.25 0.5 0.75", "RGB 1 1 1"})
        items.push_back(SI_ColorPaletteCache::colorTemplate(
            ("Color" + std::to_string(items.size() + 1)).c_str(), "", c));
    SI_ColorPaletteCache eight(PREF_Template("Eight", "Eight", PREF_Template::GROUP, items,
                                             PREF_Template::FLAGS_NONE),
                               true, true);
    eight.setProjectName("Shot");
    ASSERT_EQ(eight.getNumColors(), 8u);
    SI_ColorPaletteMenuButton button(&eight);
    int w, h;
    button.getNaturalSize(w, h);
    EXPECT_EQ(w, 25);
    EXPECT_EQ(h, 20);
    EXPECT_TRUE(lookColor(&button) == UT_Color(UT_Color::RGB, 1, 0, 0));
    UI_Value index(14);
    button.setValue(&index);
    EXPECT_TRUE(lookColor(&button) == UT_Color(UT_Color::RGB, 0.25f, 0.5f, 0.75f));
    EXPECT_EQ(button.getMenu()->getValue(), &index);
    button.setValue(nullptr);

    // A palette without colours leaves the colour as it was.
    SI_ColorPaletteCache empty(PREF_Template("Empty", "Empty", PREF_Template::GROUP,
                                             PREF_Template::List(), PREF_Template::FLAGS_NONE),
                               true, true);
    SI_ColorPaletteMenuButton none(&empty);
    UI_Value three(3);
    none.setValue(&three);
    EXPECT_TRUE(lookColor(&none) == UT_Color(UT_Color::RGB, 0, 0, 0));
    EXPECT_EQ(none.getMenu()->getNumChildren(), 0);
    none.setValue(nullptr);
}

// Twelve colours in three columns of four; choosing the fifth sets the
// shared value to 4 and the button shows Color5's colour.
TEST_F(SIPaletteWidgets, MenuStripColumnsAndChoosing)
{
    curve()->setProjectName("Shot");
    SI_ColorPaletteMenuButton button(curve());
    UI_Value index(0);
    button.setValue(&index);
    auto *strip = dynamic_cast<SI_ColorPaletteMenuStrip *>(button.getMenu());
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getNumChildren(), 12);
    strip->updateColumns();
    std::vector<int> columns, rows;
    for (int i = 0; i < 12; ++i)
    {
        columns.push_back(strip->getChild(i)->getPlacedX());
        rows.push_back(strip->getChild(i)->getPlacedY());
        EXPECT_EQ(strip->getChild(i)->getPlacedWidth(), 20) << i;
        EXPECT_TRUE(lookColor(strip->getChild(i)) == rgbOf(curve()->getColor(unsigned(i), false)))
            << i;
    }
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(columns[size_t(i)], columns[size_t(i - i % 4)]) << i;
        EXPECT_EQ(rows[size_t(i)], rows[0] + 20 * (i % 4)) << i;
    }
    EXPECT_LT(columns[0], columns[4]);
    EXPECT_LT(columns[4], columns[8]);

    UI_Value dummy(0);
    auto *fifth = dynamic_cast<UI_Button *>(strip->getChild(4));
    ASSERT_NE(fifth, nullptr);
    fifth->setValueAndNotify(dummy, nullptr, 2);
    EXPECT_EQ(index.getInt(), 0);
    fifth->setValueAndNotify(dummy, nullptr, 1);
    EXPECT_EQ(index.getInt(), 4);
    dispatch();
    EXPECT_TRUE(lookColor(&button) == UT_Color(UT_Color::RGB, 1, 1, 1));
    button.setValue(nullptr);
}

// Menus and strips follow the palette: a colour change, then a palette
// shrinking from twelve to eleven; a strip on a palette still empty gets
// its swatches at the first change; a strip without a palette has none.
TEST_F(SIPaletteWidgets, MenusAndStripsFollowThePalette)
{
    SI_ColorPaletteStrip early(curve(), nullptr, 16, 1);
    EXPECT_EQ(early.getNumChildren(), 0);
    SI_ColorPaletteStrip orphan(nullptr, nullptr, 16, 1);
    EXPECT_EQ(orphan.getNumChildren(), 0);
    orphan.rebuild();
    EXPECT_EQ(orphan.getNumChildren(), 0);

    curve()->setProjectName("Shot");
    // The move reloads without a notice: the strip waits for the next one.
    EXPECT_EQ(early.getNumChildren(), 0);
    PREF_Group *group = PREF_Manager::get()->findGroup(curve()->getPalettePath());
    ASSERT_NE(group, nullptr);
    group->setString("Color2", "RGB 0.25 0.25 0.25");
    dispatch();
    ASSERT_EQ(early.getNumChildren(), 12);
    EXPECT_EQ(swatchColor(early, 1), (std::vector<float>{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(swatchColor(early, 0), (std::vector<float>{1, 1, 0}));

    SI_ColorPaletteStrip strip(curve(), nullptr, 23, 2);
    SI_ColorPaletteMenuStrip menu(curve());
    ASSERT_EQ(strip.getNumChildren(), 12);
    ASSERT_EQ(menu.getNumChildren(), 12);
    int w, h;
    strip.getChild(0)->getNaturalSize(w, h);
    EXPECT_EQ(w, 23);

    group->removeItem("Color12");
    group->setString("Color3", "RGB 0.5 0.5 0.5");
    dispatch();
    ASSERT_EQ(curve()->getNumColors(), 11u);
    EXPECT_EQ(strip.getNumChildren(), 11);
    EXPECT_EQ(early.getNumChildren(), 11);
    EXPECT_EQ(menu.getNumChildren(), 11);
    EXPECT_EQ(swatchColor(strip, 2), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(lookColor(menu.getChild(2)) == UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
}

// A colour dropped on the third swatch is written into "Color3"; every
// other strip and menu on the palette shows it, and the rebuild that
// follows writes nothing more.
TEST_F(SIPaletteWidgets, DroppedColourIsWrittenIntoThePalette)
{
    curve()->setProjectName("Shot");
    SI_ColorPaletteStrip strip(curve(), nullptr, 16, 1);
    SI_ColorPaletteStrip other(curve(), nullptr, 16, 1);
    SI_ColorPaletteMenuStrip menu(curve());
    ASSERT_EQ(strip.getNumChildren(), 12);
    UI_Color grey;
    grey.setComponents({0.5f, 0.5f, 0.5f});
    RE_Event at = ev(RE_Event::LEFT_RELEASE, 2, 2);
    strip.getChild(2)->dropped(grey.getAddress(), at);
    dispatch();
    PREF_Value *color3 = PREF_Manager::get()->findValue("Shot/Current Colors/Curve Color Palette/Color3");
    ASSERT_NE(color3, nullptr);
    UT_CharString text;
    color3->getString(text);
    EXPECT_STREQ(text.buffer(), "RGB 0.50000000 0.50000000 0.50000000");
    EXPECT_EQ(swatchColor(other, 2), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(swatchColor(strip, 2), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(lookColor(menu.getChild(2)) == UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
    // The neighbours keep theirs.
    EXPECT_EQ(swatchColor(other, 1), (std::vector<float>{1, 0, 0}));

    color3->clearUserSet();
    for (int i = 0; i < 3; ++i)
        dispatch();
    EXPECT_FALSE(color3->isUserSet());

    // Intermediate steps of the pop-up write too; a press does not.
    UI_Value *value = dynamic_cast<SI_ColorSwatchButton *>(strip.getChild(0))->getColorValue();
    value->setFloatVector({0, 0, 1});
    value->changed(nullptr, 3);
    dispatch();
    EXPECT_EQ(rgbList(curve()->getColor(0, false)), (std::vector<float>{1, 1, 0}));
    value->changed(nullptr, 2);
    dispatch();
    EXPECT_EQ(rgbList(curve()->getColor(0, false)), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(swatchColor(other, 0), (std::vector<float>{0, 0, 1}));
}

// ---------------------------------------------------------------------------
// The real pointer

namespace {

class SISwatchInput : public SIPaletteWidgets
{
protected:
    // Lets the server deliver what the last fake input caused.
    void settle()
    {
        XSync(dpy(), False);
        for (int i = 0; i < 3; ++i)
        {
            usleep(20000);
            pump();
        }
    }
};

// Hears the final change of a value and ends the main loop.
class FinalChange : public UI_Feel
{
public:
    explicit FinalChange(UI_Value *value) : UI_Feel(nullptr, 1, 1) { setValue(value); }
    ~FinalChange() override { setValue(nullptr); }
    void valueChanged(int reason) override
    {
        if (reason == UI_VALUE_CHANGED)
        {
            ++finals;
            MSG_Queue::get()->quit(0);
        }
    }
    int finals = 0;
};

} // namespace

// With project "Shot": grey 0.5 dragged with the real pointer from a swatch
// onto the third swatch of a curve strip is saved as "Color3" of the
// project's curve palette, and the other strip on the palette shows it.
TEST_F(SISwatchInput, DragOntoACurveStripWritesThePreference)
{
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    curve()->setProjectName("Shot");
    const int wx = 120, wy = 100, ww = 320, wh = 120;
    UI_Container top(nullptr, nullptr, ww, wh);
    top.setPosition(wx, wy);
    auto *window = new TEST_TopWindow(top.getAddress(), wx, wy, ww, wh);
    top.setWindow(window);
    UI_Value grey(std::vector<float>{0.5f, 0.5f, 0.5f});
    auto *source = new SI_ColorSwatchButton(&grey, 0, 18, 1);
    source->setGeometry(10, 10, 18, 18);
    top.addChild(source);
    auto *strip = new SI_ColorPaletteStrip(curve(), nullptr, 16, 1);
    auto *other = new SI_ColorPaletteStrip(curve(), nullptr, 16, 1);
    int sw, sh;
    strip->getNaturalSize(sw, sh);
    strip->setGeometry(10, 40, sw, sh);
    other->setGeometry(10, 80, sw, sh);
    top.addChild(strip);
    top.addChild(other);
    for (SI_ColorPaletteStrip *s : {strip, other})
    {
        s->layout();
        for (int i = 0; i < s->getNumChildren(); ++i)
            s->getChild(i)->invalidatePlacement();
    }
    top.setOpen(true);
    XSync(dpy(), False);
    pump();
    ASSERT_TRUE(window->isViewable());
    ASSERT_EQ(strip->getNumChildren(), 12);
    auto *third = dynamic_cast<SI_ColorSwatchButton *>(strip->getChild(2));
    ASSERT_NE(third, nullptr);
    FinalChange done(third->getColorValue());
    ASSERT_EQ(third->getPlacedWidth(), 16);

    int fromX = 9, fromY = 9;
    source->toWindow(fromX, fromY);
    int toX = third->getPlacedWidth() / 2, toY = third->getPlacedHeight() / 2;
    third->toWindow(toX, toY);
    Display *d = dpy();
    XTestFakeMotionEvent(d, 0, fromX, fromY, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    settle();
    for (int step = 1; step <= 4; ++step)
    {
        XTestFakeMotionEvent(d, 0, fromX + (toX - fromX) * step / 4,
                             fromY + (toY - fromY) * step / 4, 0);
        settle();
    }
    EXPECT_EQ(UI_Feel::getGrabFeel(), source);
    XTestFakeButtonEvent(d, 1, False, 0);
    settle();
    if (done.finals == 0)
    {
        ASSERT_TRUE(runLoop());
    }
    dispatch();
    EXPECT_EQ(done.finals, 1);

    const std::string file = ::testing::TempDir() + "/swatch_prefs.txt";
    ASSERT_TRUE(PREF_Manager::get()->saveGroupToFile(file.c_str(), "Shot", false, false,
                                                     nullptr));
    std::FILE *in = std::fopen(file.c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::string saved;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        saved.append(buffer, got);
    std::fclose(in);
    std::remove(file.c_str());
    const size_t at3 = saved.find("Color3");
    ASSERT_NE(at3, std::string::npos) << saved;
    const std::string line3 = saved.substr(at3, saved.find('\n', at3) - at3);
    EXPECT_NE(line3.find("RGB 0.50000000 0.50000000 0.50000000"), std::string::npos) << saved;

    EXPECT_EQ(swatchColor(*other, 2), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(swatchColor(*other, 1), (std::vector<float>{1, 0, 0}));
    // What the other strip shows in its own window: the grey inside its
    // third swatch, red still in the second.
    top.refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
    settle();
    ASSERT_NE(other->getOwnWindow(), nullptr);
    std::vector<unsigned long> px = readBack(d, other->getOwnWindow()->getXWindow(), sw, sh);
    ASSERT_EQ(px.size(), size_t(sw * sh));
    auto centre = [&](int i) {
        UI_Feel *swatch = other->getChild(i);
        return px[size_t((swatch->getPlacedY() + 8) * sw + swatch->getPlacedX() + 8)];
    };
    EXPECT_EQ(centre(2), pixelOf(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(centre(1), pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0)));
    top.setOpen(false);
}

