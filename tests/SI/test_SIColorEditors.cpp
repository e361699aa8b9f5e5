#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The colour editors: the RGB and HSV slider groups with their display
// scale, the eye-dropper sampling menu, the colour editor panel with its
// picker switcher and eye-dropper pick, the HSL range editor with its
// sampled ranges, and one drag of the "R:" slider with the real pointer
// through XTEST (that suite moves the pointer, so it runs under the input
// lock).

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_UtilPixel.h"
#include "IM_Region.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "SI_ButtonStrip.h"
#include "SI_CLUEdit.h"
#include "SI_ColorEditor.h"
#include "SI_EyeDropperMenuButton.h"
#include "SI_HSArc.h"
#include "SI_HSLArc.h"
#include "SI_HSVCircle.h"
#include "SI_HSVSquare.h"
#include "SI_HSVsliders.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_RGBsliders.h"
#include "SI_Range.h"
#include "SI_Start.h"
#include "SI_TestSupport.h"
#include "SI_ValueSlider.h"
#include "SI_ValueSliderButton.h"
#include "UI_Button.h"
#include "UI_Color.h"
#include "UI_LayoutVertical.h"
#include "UI_Range.h"
#include "UI_Slider.h"
#include "UI_Switcher.h"
#include "UI_Action.h"
#include "RE_Keys.h"
#include "UI_TextEdit.h"
#include "UI_Vector.h"
#include "UT_Color.h"
#include "UT_PopupHelpEntry.h"
#include "si_CEEyeDropper.h"
#include "si_EyeDropperMenu.h"
#include "si_HSLAColor.h"
#include "si_HSLAEyeDropper.h"

#include <X11/extensions/XTest.h>

#include <cstring>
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

const char *
labelOf(SI_ValueSlider *slider)
{
    auto *label = slider ? dynamic_cast<SI_Label *>(slider->getLabel()) : nullptr;
    return label ? label->getText() : nullptr;
}

void
rangeOf(SI_ValueSlider *slider, float &min, float &max)
{
    min = max = -1.0f;
    if (slider && slider->getSlider())
        slider->getSlider()->getRange(min, max);
}

// A slider's step as a drag announces it: the element takes the number and
// the slider tells the value with the reason.
void
moveSlider(SI_ValueSlider *slider, float number, int reason)
{
    UI_Value *element = slider->getValue();
    element->setFloat(number);
    element->changed(slider->getSliderFeel(), reason);
}

class SIColorEditors : public SI_WidgetFixture
{
protected:
    static void dispatch()
    {
        if (MSG_Queue *queue = MSG_Queue::get())
            for (int i = 0; i < 6; ++i)
                queue->dispatch(0);
    }
};

// Stands in for the image viewer: it accepts every pick and fills the
// picked colour with its sample.
class PickTarget : public UI_Container
{
public:
    PickTarget() : UI_Container(nullptr, nullptr, 400, 400) {}
    UI_Feel *pickAccepts(const MSG_Address &, RE_Event &) override { return this; }
    void pickNotify(const MSG_Address &data, int phase, RE_Event &) override
    {
        phases.push_back(phase);
        if (UI_Color *color = UI_Color::lookup(data))
        {
            style = color->getPickStyle();
            mode = color->getPickMode();
            if (auto *hsl = dynamic_cast<si_HSLAColor *>(color))
                hsl->setFromSamples(samples);
            else
                color->setComponents(sample);
        }
    }
    std::vector<float> sample;
    std::vector<std::vector<float>> samples;
    std::vector<int> phases;
    int style = -1;
    int mode = -1;
};

} // namespace

// ---------------------------------------------------------------------------
// Slider groups

// Every combination of alpha and opacity: the sliders and their labels,
// the scale on every one of them (alpha and opacity too), the outer value
// shown in the new units at once, a drag to 51 at scale 255 writing 0.2,
// and the help setters reaching the last slider.
TEST_F(SIColorEditors, RgbSliders)
{
    struct Case
    {
        bool alpha, opacity;
        std::vector<std::string> labels;
    } cases[] = {
        {false, false, {"R:", "G:", "B:"}},
        {true, false, {"R:", "G:", "B:", "A:"}},
        {false, true, {"R:", "G:", "B:", "O:"}},
        {true, true, {"R:", "G:", "B:", "A:", "O:"}},
    };
    const float colour[5] = {1.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.labels.size()) + " sliders");
        const int n = int(c.labels.size());
        UI_Vector outer(std::vector<float>(colour, colour + n));
        SI_RGBsliders group(c.alpha, c.opacity, 0);
        ASSERT_EQ(group.getNumSliders(), n);
        ASSERT_EQ(group.getNumChildren(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_NE(labelOf(group.getSlider(i)), nullptr);
            EXPECT_EQ(labelOf(group.getSlider(i)), c.labels[size_t(i)]);
        }
        group.setValue(&outer);
        dispatch();
        EXPECT_FLOAT_EQ(group.getSlider(0)->getValue()->getFloat(), 1.0f);

        group.setScale(255.0f);
        dispatch();
        for (int i = 0; i < n; ++i)
        {
            float min, max;
            rangeOf(group.getSlider(i), min, max);
            EXPECT_FLOAT_EQ(min, 0.0f);
            EXPECT_FLOAT_EQ(max, 255.0f);
            EXPECT_NEAR(group.getSlider(i)->getValue()->getFloat(), colour[i] * 255.0f, 1e-3f);
        }
        // What the fields show.
        EXPECT_EQ(SIshownText(group.getSlider(0)->getTextField()), "255");
        EXPECT_EQ(SIshownText(group.getSlider(1)->getTextField()), "51");
        SI_ReasonRecorder seen(&outer);
        moveSlider(group.getSlider(0), 51.0f, UI_VALUE_ACTIVE);
        dispatch();
        std::vector<float> now = floatsOf(outer);
        ASSERT_EQ(int(now.size()), n);
        EXPECT_NEAR(now[0], 0.2f, 1e-6f);
        for (int i = 1; i < n; ++i)
            EXPECT_NEAR(now[size_t(i)], colour[i], 1e-6f);
        EXPECT_EQ(seen.reasons, std::vector<int>{UI_VALUE_ACTIVE});

        group.setHelpTags("r", "g", "b", "a", "o");
        EXPECT_STREQ(group.getSlider(n - 1)->getHelpKey(), c.labels.back() == "O:" ? "o"
                                                          : c.labels.back() == "A:" ? "a"
                                                                                    : "b");
        group.setHelpTexts("R", "G", "B", nullptr, nullptr);
        group.setValue(nullptr);
        seen.setValue(nullptr);
    }
}

// "H:" runs from 0 to 360 at any scale while "S:" and "V:" follow it; red
// shows as (0, 255, 255) at scale 255 with its ramps; a release writes the
// outer value though nothing changed, an unchanged drag step writes
// nothing, a changed one converts back to RGB and moves the ramps.
TEST_F(SIColorEditors, HsvSliders)
{
    UI_Vector outer(std::vector<float>{1.0f, 0.0f, 0.0f, 0.7f});
    SI_HSVsliders group(4, 0);
    group.setValue(&outer);
    group.setScale(255.0f);
    dispatch();
    EXPECT_STREQ(labelOf(group.getHueSlider()), "H:");
    EXPECT_STREQ(labelOf(group.getSatSlider()), "S:");
    EXPECT_STREQ(labelOf(group.getValSlider()), "V:");
    struct Range
    {
        SI_ValueSlider *slider;
        float max, shown;
    } ranges[] = {{group.getHueSlider(), 360.0f, 0.0f},
                  {group.getSatSlider(), 255.0f, 255.0f},
                  {group.getValSlider(), 255.0f, 255.0f}};
    for (const Range &r : ranges)
    {
        float min, max;
        rangeOf(r.slider, min, max);
        EXPECT_FLOAT_EQ(min, 0.0f);
        EXPECT_FLOAT_EQ(max, r.max);
        EXPECT_NEAR(r.slider->getValue()->getFloat(), r.shown, 1e-3f);
    }
    UT_Color end;
    group.getSatRamp().getColor(1.0f, end);
    end.setType(UT_Color::RGB);
    EXPECT_NEAR(end[0], 1.0f, 1e-5f);
    EXPECT_NEAR(end[1], 0.0f, 1e-5f);

    // The outer value announced again unchanged: a drag step reaches no
    // slider, a final step does.
    SI_ReasonRecorder inner(group.getInner());
    outer.changed(nullptr, UI_VALUE_ACTIVE);
    dispatch();
    EXPECT_TRUE(inner.reasons.empty());
    outer.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(inner.reasons, std::vector<int>{UI_VALUE_CHANGED});
    inner.setValue(nullptr);

    SI_ReasonRecorder seen(&outer);
    moveSlider(group.getSatSlider(), 255.0f, UI_VALUE_ACTIVE);
    dispatch();
    EXPECT_TRUE(seen.reasons.empty());
    moveSlider(group.getSatSlider(), 255.0f, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(seen.reasons, std::vector<int>{UI_VALUE_CHANGED});

    // Half the saturation at full value: (1, 0.5, 0.5), alpha untouched.
    seen.reasons.clear();
    moveSlider(group.getSatSlider(), 127.5f, UI_VALUE_ACTIVE);
    dispatch();
    EXPECT_EQ(seen.reasons, std::vector<int>{UI_VALUE_ACTIVE});
    std::vector<float> now = floatsOf(outer);
    ASSERT_EQ(now.size(), size_t(4));
    EXPECT_NEAR(now[0], 1.0f, 1e-5f);
    EXPECT_NEAR(now[1], 0.5f, 1e-5f);
    EXPECT_NEAR(now[2], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(now[3], 0.7f);
    group.getValRamp().getColor(1.0f, end);
    end.setType(UT_Color::RGB);
    EXPECT_NEAR(end[1], 0.5f, 1e-5f);

    // The outer value moved elsewhere reaches the sliders in the scale.
    outer.setFloatVector({0.0f, 0.0f, 0.5f, 0.7f});
    outer.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_NEAR(group.getHueSlider()->getValue()->getFloat(), 240.0f, 1e-3f);
    EXPECT_NEAR(group.getValSlider()->getValue()->getFloat(), 127.5f, 1e-3f);
    group.setValue(nullptr);
    seen.setValue(nullptr);
}

// ---------------------------------------------------------------------------
// Eye-dropper sampling menu

// Each offered set against its items, area kinds and statistics, with an
// index past the items giving 2 and 4.
TEST_F(SIColorEditors, EyeDropperMenu)
{
    struct Item
    {
        const char *label;
        int area, statistic;
    };
    struct Case
    {
        bool area, statistic;
        std::vector<Item> items;
    } cases[] = {
        {true,
         true,
         {{"Scrub/Avg", 1, 0},
          {"Scrub/Min", 1, 1},
          {"Scrub/Max", 1, 2},
          {"Box/Avg", 0, 0},
          {"Box/Min", 0, 1},
          {"Box/Max", 0, 2}}},
        {true, false, {{"Scrub", 1, 4}, {"Box", 0, 4}}},
        {false, true, {{"Average", 2, 0}, {"Minimum", 2, 1}, {"Maximum", 2, 2}}},
        {false, false, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.area ? "area " : "") + (c.statistic ? "statistic" : ""));
        si_EyeDropperMenu menu(c.area, c.statistic);
        const int n = int(c.items.size());
        ASSERT_EQ(menu.getNumItems(), n);
        for (int i = 0; i < n; ++i)
        {
            menu.setInt(i);
            EXPECT_STREQ(menu.getItemLabel(i), c.items[size_t(i)].label);
            EXPECT_EQ(menu.areaKind(), c.items[size_t(i)].area);
            EXPECT_EQ(menu.statistic(), c.items[size_t(i)].statistic);
        }
        EXPECT_EQ(menu.getItemLabel(n), nullptr);
        menu.setInt(n);
        EXPECT_EQ(menu.areaKind(), 2);
        EXPECT_EQ(menu.statistic(), 4);
        menu.setInt(-1);
        EXPECT_EQ(menu.areaKind(), 2);
        EXPECT_EQ(menu.statistic(), 4);
    }
}

// The button: the full menu starts at "Scrub/Avg", choosing another item
// announces it once with reason 1, choosing it again says nothing; the
// help key is "colorpicking_menu" and the module's help has its text.
TEST_F(SIColorEditors, EyeDropperMenuButton)
{
    SI_EyeDropperMenuButton button(43, true, true);
    EXPECT_EQ(button.itemCount(), 6);
    EXPECT_EQ(button.selectedIndex(), 0);
    EXPECT_EQ(button.areaKind(), 1);
    EXPECT_EQ(button.statistic(), 0);
    EXPECT_STREQ(button.getShownLabel(), "Scrub/Avg");
    EXPECT_STREQ(button.getHelpKey(), "colorpicking_menu");
    bool found = false;
    for (const UT_PopupHelpEntry *e = SI_Start::getHelpTable(); e->key; ++e)
        found = found || std::strcmp(e->key, "colorpicking_menu") == 0;
    EXPECT_TRUE(found);

    SI_ReasonRecorder seen(button.getValue());
    button.select(4);
    dispatch();
    button.select(4);
    dispatch();
    EXPECT_EQ(seen.reasons, std::vector<int>{UI_VALUE_CHANGED});
    EXPECT_EQ(button.areaKind(), 0);
    EXPECT_EQ(button.statistic(), 1);
    EXPECT_STREQ(button.getShownLabel(), "Box/Min");
    seen.setValue(nullptr);
}

// ---------------------------------------------------------------------------
// Colour editor

// A new editor shows the HSV square with its button on; choosing
// "CLUSquare" shows the chroma panel at the same size; without an eye
// dropper there is no sampling menu; a new outer value reaches all five
// editors.
TEST_F(SIColorEditors, EditorPickersAndBinding)
{
    UI_Vector first(std::vector<float>{1.0f, 0.5f, 0.0f});
    UI_Vector second(std::vector<float>{0.0f, 0.5f, 1.0f});
    SI_ColorEditor editor(false, false, false);
    EXPECT_EQ(editor.getSamplingMenu(), nullptr);
    EXPECT_EQ(editor.getEyeDropper(), nullptr);
    editor.setValue(&first);
    dispatch();
    UI_Feel *editors[5] = {editor.getRgbSliders(), editor.getHsvSliders(),
                           editor.getHsvSquarePanel(), editor.getHsvCirclePanel(),
                           editor.getCluPanel()};
    for (UI_Feel *feel : editors)
    {
        ASSERT_NE(feel, nullptr);
        EXPECT_EQ(feel->getValue(), &first);
    }
    editor.open();
    int w0, h0;
    editor.getNaturalSize(w0, h0);
    editor.layout();
    dispatch();
    EXPECT_EQ(editor.getPickerChoice().getInt(), 0);
    EXPECT_EQ(editor.getSwitcher()->getCurrent(), editor.getHsvSquarePanel());
    SI_ButtonStrip *strip = editor.getPickerButtons();
    ASSERT_EQ(strip->getNumChildren(), 3);
    EXPECT_TRUE(strip->getButton(0)->isSelected());
    EXPECT_FALSE(strip->getButton(2)->isSelected());
    const int width = editor.getRequestedWidth(), height = editor.getRequestedHeight();

    // A click on the third button.
    RE_Event press = ev(RE_Event::LEFT_PRESS, 2, 2);
    strip->getButton(2)->enter(press);
    strip->getButton(2)->leftPress(press);
    RE_Event release = ev(RE_Event::LEFT_RELEASE, 2, 2);
    strip->getButton(2)->leftRelease(release);
    dispatch();
    EXPECT_EQ(editor.getPickerChoice().getInt(), 2);
    EXPECT_EQ(editor.getSwitcher()->getCurrent(), editor.getCluPanel());
    EXPECT_TRUE(strip->getButton(2)->isSelected());
    editor.layout();
    int w1, h1;
    editor.getNaturalSize(w1, h1);
    EXPECT_EQ(w1, w0);
    EXPECT_EQ(h1, h0);
    EXPECT_EQ(editor.getRequestedWidth(), width);
    EXPECT_EQ(editor.getRequestedHeight(), height);

    editor.setValue(&second);
    dispatch();
    for (UI_Feel *feel : editors)
        EXPECT_EQ(feel->getValue(), &second);
    // Its sliders show the new colour.
    EXPECT_FLOAT_EQ(editor.getRgbSliders()->getSlider(2)->getValue()->getFloat(), 1.0f);
    editor.close();
    editor.setValue(nullptr);
}

// The colour editor's fields name the colour and their channel in what
// they say; typed into, a colour field shows what it takes, names the
// refused character at once and commits what it shows.
TEST_F(SIColorEditors, FieldsNameTheColourAndChannel)
{
    UI_Vector colour(std::vector<float>{1.0f, 0.5f, 0.0f});
    SI_ColorEditor editor(false, false, false);
    editor.setValue(&colour);
    dispatch();
    SI_ColorEditor unnamed(false, false, false);
    EXPECT_EQ(unnamed.getRgbSliders()->getSlider(0)->getTextField()->getFieldName(), "R");
    editor.nameFields("Render Color");
    SI_HSVsliders *hsv = editor.getHsvSliders();
    const struct
    {
        SI_ValueSlider *slider;
        const char *name;
    } names[] = {
        {editor.getRgbSliders()->getSlider(0), "Render Color R"},
        {editor.getRgbSliders()->getSlider(1), "Render Color G"},
        {editor.getRgbSliders()->getSlider(2), "Render Color B"},
        {hsv->getHueSlider(), "Render Color H"},
        {hsv->getSatSlider(), "Render Color S"},
        {hsv->getValSlider(), "Render Color V"},
    };
    for (const auto &n : names)
    {
        ASSERT_NE(n.slider, nullptr) << n.name;
        EXPECT_EQ(n.slider->getTextField()->getFieldName(), n.name);
    }

    struct Case
    {
        int channel;
        const char *typed, *shown, *said, *told;
    } cases[] = {
        {0, "0.25x", "0.25", "Render Color R: takes a number: 'x' is refused", ""},
        {1, "1e", "1e", "", "Render Color G: \"1e\" is not a number: unchanged"},
        {2, ".5", ".5", "", ""},
    };
    UI_Value status("");
    UI_Value *oldStatus = UI_Feel::getHelpTextValue();
    UI_Feel::setHelpTextValue(&status);
    for (const Case &c : cases)
    {
        UI_TextEdit *edit = names[c.channel].slider->getTextField();
        const float before = colour.getElement(c.channel)->getFloat();
        status.setString("");
        edit->setFocus(true);
        edit->selectAll();
        for (const char *p = c.typed; *p; ++p)
        {
            RE_Event key(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm(),
                         REgetKeyByChar(*p), *p, 0, 0, 0);
            edit->handleKey(&key);
        }
        UT_CharString shown;
        edit->getText(shown);
        EXPECT_STREQ(shown.buffer(), c.shown) << c.typed;
        EXPECT_STREQ(status.getString(), c.said) << c.typed;
        UI_Action yes(UI_Action::CONFIRM_YES);
        edit->handleMessage(&yes);
        dispatch();
        EXPECT_STREQ(status.getString(), c.told) << c.typed;
        if (*c.told)
            EXPECT_FLOAT_EQ(colour.getElement(c.channel)->getFloat(), before) << c.typed;
        else
            EXPECT_NE(colour.getElement(c.channel)->getFloat(), before) << c.typed;
    }
    UI_Feel::setHelpTextValue(oldStatus);
    editor.setValue(nullptr);
}

// The eye dropper: released outside its button it starts no pick; inside,
// a pick with the menu's area kind and statistic whose answer, from a
// stand-in for the image viewer, is copied into as many components as the
// value holds.
TEST_F(SIColorEditors, EditorEyeDropper)
{
    ASSERT_TRUE(SI_ColorEditor::createPickColor());
    struct Case
    {
        bool alpha, opacity;
        int count;
    } cases[] = {{false, false, 3}, {true, true, 5}, {true, false, 4}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.count);
        UI_Vector outer(std::vector<float>(size_t(c.count), 0.0f));
        PickTarget target;
        auto *editor = new SI_ColorEditor(c.alpha, c.opacity, true);
        target.addChild(editor);
        editor->setValue(&outer);
        target.layout();
        ASSERT_NE(editor->getSamplingMenu(), nullptr);
        si_CEEyeDropper *dropper = editor->getEyeDropper();
        ASSERT_NE(dropper, nullptr);
        ASSERT_GT(dropper->getPlacedWidth(), 0);
        editor->getSamplingMenu()->select(5);
        dispatch();

        RE_Event press = ev(RE_Event::LEFT_PRESS, 0, 0);
        dropper->enter(press);
        dropper->leftPress(press);
        RE_Event outside = ev(RE_Event::LEFT_RELEASE, dropper->getPlacedWidth() + 3, 1);
        dropper->leftRelease(outside);
        EXPECT_FALSE(UI_Feel::isPickRunning());

        dropper->leftPress(press);
        dropper->enter(press);
        RE_Event inside = ev(RE_Event::LEFT_RELEASE, 0, 0);
        dropper->leftRelease(inside);
        ASSERT_TRUE(UI_Feel::isPickRunning());
        target.sample = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
        SI_ReasonRecorder seen(&outer);
        RE_Event done = ev(RE_Event::LEFT_RELEASE, 50, 50);
        editor->pickRelease(done);
        dispatch();
        EXPECT_FALSE(UI_Feel::isPickRunning());
        EXPECT_EQ(target.phases, std::vector<int>{1});
        EXPECT_EQ(target.style, 0);
        EXPECT_EQ(target.mode, 2);
        std::vector<float> now = floatsOf(outer);
        ASSERT_EQ(int(now.size()), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(now[size_t(i)], target.sample[size_t(i)]);
        EXPECT_EQ(seen.reasons, std::vector<int>{UI_VALUE_CHANGED});
        // An address that no longer names a colour is ignored.
        editor->npPicked(MSG_Address(), UI_VALUE_CHANGED);
        dispatch();
        EXPECT_EQ(floatsOf(outer), now);
        EXPECT_EQ(seen.reasons.size(), size_t(1));
        seen.setValue(nullptr);
        editor->setValue(nullptr);
    }
    SI_ColorEditor::destroyPickColor();
}

// ---------------------------------------------------------------------------
// HSL range editor

// The range of scrubbed colours: red and green give hues 0 to 120; hues
// near 350 and 10 give 10 to 350 (no wrap around red); lists of fewer than
// three floats are skipped, and only such lists change nothing.
TEST_F(SIColorEditors, HslRangeFromSamples)
{
    auto rgbOf = [](float h, float s, float l) {
        UT_Color c(UT_Color::HSL, h, s, l);
        c.setType(UT_Color::RGB);
        return std::vector<float>{c[0], c[1], c[2]};
    };
    struct Case
    {
        const char *name;
        std::vector<std::vector<float>> samples;
        float min[3], max[3];
    } cases[] = {
        {"red then green", {{1, 0, 0}, {0, 1, 0}}, {0, 1, 0.5f}, {120, 1, 0.5f}},
        {"both sides of red",
         {rgbOf(350, 0.8f, 0.4f), rgbOf(10, 0.6f, 0.5f)},
         {10, 0.6f, 0.4f},
         {350, 0.8f, 0.5f}},
        {"short lists skipped", {{0.5f}, {0, 0, 1}, {1, 1}}, {240, 1, 0.5f}, {240, 1, 0.5f}},
        {"only short lists", {{0.5f, 0.5f}}, {7, 7, 7}, {8, 8, 8}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        si_HSLAColor color;
        EXPECT_EQ(color.getPickStyle(), 1);
        EXPECT_EQ(color.getPickMode(), 3);
        color.setComponents({7, 7, 7});
        color.setMaxima({8, 8, 8});
        color.combineColors(c.samples);
        std::vector<float> lo, hi;
        color.getComponents(lo);
        color.getMaxima(hi);
        ASSERT_EQ(lo.size(), size_t(3));
        ASSERT_EQ(hi.size(), size_t(3));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(lo[size_t(i)], c.min[i], 1e-3f) << i;
            EXPECT_NEAR(hi[size_t(i)], c.max[i], 1e-3f) << i;
        }
    }
}

// An area of a small image, 8-bit and float: the range over the box cut
// to the data window; an image of two channels and a box off the data
// change nothing.
TEST_F(SIColorEditors, HslRangeFromArea)
{
    for (int depth : {int(IM_BitDepth::UINT8), int(IM_BitDepth::FLOAT32)})
    {
        SCOPED_TRACE(depth);
        IM_ImgDesc desc(IM_Region(4, 2), depth, 3);
        std::unique_ptr<IM_Img> image(IM_Img::create(desc, "hsl"));
        ASSERT_NE(image, nullptr);
        // Row 0: red, yellow, black, black; row 1 all blue.
        const float pixels[2][4][3] = {{{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}},
                                       {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                for (int i = 0; i < 3; ++i)
                {
                    void *p = image->getPixelAddr(x, y);
                    if (depth == int(IM_BitDepth::UINT8))
                        static_cast<uint8_t *>(p)[i] = IMquantize8(pixels[y][x][i]);
                    else
                        static_cast<float *>(p)[i] = pixels[y][x][i];
                }
        si_HSLAColor color;
        color.setComponents({7, 7, 7});
        color.setMaxima({8, 8, 8});
        // Off the data: nothing.
        color.setFromArea(*image, IM_Region(), IM_Region(2, 2, 10, 10));
        std::vector<float> lo, hi;
        color.getComponents(lo);
        EXPECT_EQ(lo, (std::vector<float>{7, 7, 7}));
        // Red and yellow, the box reaching past the left of the data.
        color.setFromArea(*image, IM_Region(), IM_Region(4, 1, -2, 0));
        color.getComponents(lo);
        color.getMaxima(hi);
        ASSERT_EQ(lo.size(), size_t(3));
        ASSERT_EQ(hi.size(), size_t(3));
        EXPECT_NEAR(lo[0], 0.0f, 1e-3f);
        EXPECT_NEAR(hi[0], 60.0f, 1e-3f);
        EXPECT_NEAR(lo[2], 0.5f, 1e-3f);
        // The whole image through the pick's box form: hues 0 to 240 and
        // lightness from black.
        color.sampleImage(*image, 3, 1, 0, 0);
        color.getComponents(lo);
        color.getMaxima(hi);
        EXPECT_NEAR(lo[0], 0.0f, 1e-3f);
        EXPECT_NEAR(hi[0], 240.0f, 1e-3f);
        EXPECT_NEAR(lo[2], 0.0f, 1e-3f);
        EXPECT_NEAR(hi[2], 0.5f, 1e-3f);
    }
    IM_ImgDesc two(IM_Region(2, 2), int(IM_BitDepth::FLOAT32), 2);
    std::unique_ptr<IM_Img> image(IM_Img::create(two, "hsl"));
    si_HSLAColor color;
    color.setComponents({7, 7, 7});
    color.setFromArea(*image, IM_Region(), IM_Region(2, 2));
    std::vector<float> lo;
    color.getComponents(lo);
    EXPECT_EQ(lo, (std::vector<float>{7, 7, 7}));
}

// The panel: the luminance range ends at 0 to 1, hue ends at 0 to 360 and
// saturation ends at 0 to 1, all bound by setValues; a pick takes only the
// area kind from the menu (the statistic stays 3) and writes the three
// ranges; a pick with too few components or maxima changes nothing.
TEST_F(SIColorEditors, HslArcPanel)
{
    ASSERT_TRUE(SI_HSLArc::createPickColor());
    UI_Vector hue(std::vector<float>{30, 40});
    UI_Vector sat(std::vector<float>{0.1f, 0.2f});
    UI_Vector lum(std::vector<float>{0.3f, 0.4f});
    UI_Value width(0);
    PickTarget target;
    auto *arc = new SI_HSLArc(&width, 0);
    target.addChild(arc);
    arc->setValues(&hue, &sat, &lum);
    target.layout();
    dispatch();
    ASSERT_NE(arc->getLumRange(), nullptr);
    float min, max;
    arc->getLumRange()->getSlider()->getRange(min, max);
    EXPECT_FLOAT_EQ(min, 0.0f);
    EXPECT_FLOAT_EQ(max, 1.0f);
    EXPECT_EQ(arc->getLumRange()->getSlider()->getValue(), &lum);
    struct End
    {
        SI_ValueSliderButton *end;
        UI_Value *value;
        float max;
    } ends[] = {{arc->getHueLow(), hue.getElement(0), 360},
                {arc->getHueHigh(), hue.getElement(1), 360},
                {arc->getSatLow(), sat.getElement(0), 1},
                {arc->getSatHigh(), sat.getElement(1), 1}};
    for (const End &e : ends)
    {
        ASSERT_NE(e.end, nullptr);
        EXPECT_EQ(e.end->getValue(), e.value);
        e.end->getSlider()->getRange(min, max);
        EXPECT_FLOAT_EQ(max, e.max);
    }
    EXPECT_EQ(arc->getArc()->getHueRange(), &hue);
    EXPECT_EQ(arc->getArc()->getSaturationRange(), &sat);
    ASSERT_NE(arc->getSamplingMenu(), nullptr);
    EXPECT_EQ(arc->getSamplingMenu()->itemCount(), 2);
    EXPECT_GT(width.getInt(), 0);

    struct Case
    {
        const char *name;
        std::vector<std::vector<float>> samples;
        std::vector<float> hue, sat, lum;
    } cases[] = {
        {"red then green", {{1, 0, 0}, {0, 1, 0}}, {0, 120}, {1, 1}, {0.5f, 0.5f}},
        {"short samples", {{1, 0}}, {0, 120}, {1, 1}, {0.5f, 0.5f}},
        // One hue (a uniform area) gives a narrow band round it, wrapped
        // through 0 for red: equal bounds would key every hue.
        {"uniform green", {{0, 1, 0}, {0, 1, 0}}, {119, 121}, {1, 1}, {0.5f, 0.5f}},
        {"uniform red", {{1, 0, 0}}, {359, 1}, {1, 1}, {0.5f, 0.5f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        arc->getSamplingMenu()->select(1);
        // The colour starts without a range for the short pick.
        SI_HSLArc::getPickColor()->setComponents({});
        SI_HSLArc::getPickColor()->setMaxima({});
        RE_Event press = ev(RE_Event::LEFT_PRESS, 1, 1);
        arc->getEyeDropper()->leftPress(press);
        RE_Event release = ev(RE_Event::LEFT_RELEASE, 1, 1);
        arc->getEyeDropper()->leftRelease(release);
        ASSERT_TRUE(UI_Feel::isPickRunning());
        target.samples = c.samples;
        target.phases.clear();
        RE_Event done = ev(RE_Event::LEFT_RELEASE, 50, 50);
        arc->pickRelease(done);
        dispatch();
        EXPECT_EQ(target.style, 0);
        EXPECT_EQ(target.mode, 3);
        for (auto [value, expected] : {std::pair<UI_Vector *, std::vector<float>>{&hue, c.hue},
                                       {&sat, c.sat},
                                       {&lum, c.lum}})
        {
            std::vector<float> now = floatsOf(*value);
            ASSERT_EQ(now.size(), size_t(2));
            EXPECT_NEAR(now[0], expected[0], 1e-4f);
            EXPECT_NEAR(now[1], expected[1], 1e-4f);
        }
    }
    arc->setValues(nullptr, nullptr, nullptr);
    SI_HSLArc::destroyPickColor();
}

// The start of the widget module makes both shared pick colours and its
// stop deletes them.
TEST_F(SIColorEditors, ModuleStartMakesThePickColours)
{
    SI_Looks::stop();
    ASSERT_TRUE(SI_Start::start());
    EXPECT_NE(SI_ColorEditor::getPickColor(), nullptr);
    EXPECT_NE(SI_HSLArc::getPickColor(), nullptr);
    SI_Start::stop();
    EXPECT_EQ(SI_ColorEditor::getPickColor(), nullptr);
    EXPECT_EQ(SI_HSLArc::getPickColor(), nullptr);
    ASSERT_TRUE(SI_Looks::start());
}

// ---------------------------------------------------------------------------
// The real pointer

namespace {

class SIColorEditorInput : public SIColorEditors
{
};

// Quits the loop at the first final change of its value.
class FinalChange : public UI_Feel
{
public:
    explicit FinalChange(UI_Value *value) : UI_Feel(nullptr, 1, 1) { setValue(value); }
    ~FinalChange() override { setValue(nullptr); }
    void valueChanged(int reason) override
    {
        if (reason == UI_VALUE_CHANGED && MSG_Queue::get())
            MSG_Queue::get()->quit(0);
    }
};

} // namespace

// Dragging the "R:" slider of an RGB group in a window with the real
// pointer writes red into the outer vector, and the HSV group beside it
// follows: hue 0, full saturation and the value of the red written.
TEST_F(SIColorEditorInput, DragRedMovesTheHsvSliders)
{
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    const int wx = 100, wy = 100, ww = 360, wh = 200;
    UI_Container top(new UI_LayoutVertical(0, 4, 4, 0, false), nullptr, ww, wh);
    top.setPosition(wx, wy);
    auto *window = new TEST_TopWindow(top.getAddress(), wx, wy, ww, wh);
    top.setWindow(window);
    UI_Vector outer(std::vector<float>{0.0f, 0.0f, 0.0f});
    auto *rgb = new SI_RGBsliders(false, false, 0);
    auto *hsv = new SI_HSVsliders(3, 0);
    for (UI_Feel *group : {static_cast<UI_Feel *>(rgb), static_cast<UI_Feel *>(hsv)})
    {
        group->setStretchHorizontal(true);
        top.addChild(group);
        group->setValue(&outer);
    }
    top.layout();
    top.setOpen(true);
    XSync(dpy(), False);
    pump();
    ASSERT_TRUE(window->isViewable());

    UI_Slider *track = rgb->getSlider(0)->getSliderFeel();
    int x = 0, y = 0;
    track->toAncestor(&top, x, y);
    const int w = track->getPlacedWidth(), h = track->getPlacedHeight();
    ASSERT_GT(w, 40);
    Display *d = dpy();
    XTestFakeMotionEvent(d, 0, wx + x + w / 4, wy + y + h / 2, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeMotionEvent(d, 0, wx + x + w / 2, wy + y + h / 2, 0);
    XTestFakeMotionEvent(d, 0, wx + x + 3 * w / 4, wy + y + h / 2, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    FinalChange done(&outer);
    ASSERT_TRUE(runLoop());
    pump();
    std::vector<float> now = floatsOf(outer);
    ASSERT_EQ(now.size(), size_t(3));
    EXPECT_GT(now[0], 0.5f);
    EXPECT_LT(now[0], 1.0f);
    EXPECT_FLOAT_EQ(now[1], 0.0f);
    EXPECT_FLOAT_EQ(now[2], 0.0f);
    EXPECT_NEAR(hsv->getHueSlider()->getValue()->getFloat(), 0.0f, 1e-4f);
    EXPECT_NEAR(hsv->getSatSlider()->getValue()->getFloat(), 1.0f, 1e-5f);
    EXPECT_NEAR(hsv->getValSlider()->getValue()->getFloat(), now[0], 1e-5f);
    rgb->setValue(nullptr);
    hsv->setValue(nullptr);
}
