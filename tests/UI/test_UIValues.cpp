// Values: typed setters and getters, text forms, who hears a change and who
// does not, vectors kept in step with their elements, scroll ranges and
// steps, colour components.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Region.h"
#include "MSG_Handlers.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"
#include "UI_TestSupport.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every value_change notice that reaches it, as a listener or
// through an interest member.
class Recorder : public UI_Object
{
public:
    struct Heard
    {
        UI_Value *value;
        UI_Object *source;
        int reason;
        bool byInterest;
    };

    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
    }
    void onInterest(UI_Event *event)
    {
        myHeard.push_back({event->getValue(), event->getSource(), event->getReason(), true});
    }
    void interestDeleted(UI_Object *deleted) override
    {
        myDeleted.push_back(deleted);
        UI_Object::interestDeleted(deleted);
    }

    std::vector<Heard> myHeard;
    std::vector<UI_Object *> myDeleted;

private:
    void onChange(UI_Event *event)
    {
        if (UI_EventMethod callback = event->getCallback())
            (this->*callback)(event);
        else
            myHeard.push_back(
                {event->getValue(), event->getSource(), event->getReason(), false});
    }
    static const MSG_Handlers<Recorder> theHandlers;
};

const MSG_Handlers<Recorder> Recorder::theHandlers = {
    MSG_Handlers<Recorder>::on<&Recorder::onChange>(UI_Event::getTable(),
                                                   UI_Event::VALUE_CHANGE),
};

const UI_EventMethod theInterest = static_cast<UI_EventMethod>(&Recorder::onInterest);

class UIValues : public UI_Fixture
{
};

std::string
text(const UI_Value &v)
{
    const char *s = v.getString();
    return s ? s : "(null)";
}

std::string
format(const UI_Value &v, const char *fmt, int length = 64)
{
    char buffer[64] = "";
    v.formatString(buffer, length, fmt);
    return buffer;
}

} // namespace

// Each setter on each type it fits, read back through the getters: the
// rounding of floats into integers, type adoption by undefined values, and
// text that does not parse changing nothing.
TEST_F(UIValues, SettersAndGettersConvert)
{
    struct Case
    {
        const char *what;
        UI_Value value;
        void (*apply)(UI_Value &);
        UT_Value::Type type;
        int asInt;
        float asFloat;
        const char *asText;
    };
    Case cases[] = {
        {"float 2.5 into int", UI_Value(0), [](UI_Value &v) { v.setFloat(2.5f); },
         UT_Value::INT, 3, 3.0f, "3"},
        {"float -2.5 into int", UI_Value(0), [](UI_Value &v) { v.setFloat(-2.5f); },
         UT_Value::INT, -2, -2.0f, "-2"},
        {"float 2.5 read as int", UI_Value(0.0f), [](UI_Value &v) { v.setFloat(2.5f); },
         UT_Value::FLOAT, 3, 2.5f, "2.5"},
        {"int into float", UI_Value(1.5f), [](UI_Value &v) { v.setInt(7); }, UT_Value::FLOAT,
         7, 7.0f, "7"},
        {"int into undefined", UI_Value(), [](UI_Value &v) { v.setInt(4); }, UT_Value::INT, 4,
         4.0f, "4"},
        {"float into undefined", UI_Value(), [](UI_Value &v) { v.setFloat(0.25f); },
         UT_Value::FLOAT, 0, 0.25f, "0.25"},
        {"int into bool", UI_Value(UT_Value::BOOL), [](UI_Value &v) { v.setInt(5); },
         UT_Value::BOOL, 1, 1.0f, "true"},
        {"string parsed as int", UI_Value(1), [](UI_Value &v) { EXPECT_TRUE(v.setString("42")); },
         UT_Value::INT, 42, 42.0f, "42"},
        {"bad text leaves int", UI_Value(9),
         [](UI_Value &v) { EXPECT_FALSE(v.setString("forty")); }, UT_Value::INT, 9, 9.0f, "9"},
        {"bad text leaves float", UI_Value(0.5f),
         [](UI_Value &v) { EXPECT_FALSE(v.setString("1.5x")); }, UT_Value::FLOAT, 1, 0.5f,
         "0.5"},
        {"fill grows undefined", UI_Value(), [](UI_Value &v) { v.fillInt(6, 3); },
         UT_Value::INTVEC, 0, 0.0f, "6"},
        {"element grows vector", UI_Value(std::vector<float>{1.0f}),
         [](UI_Value &v) { v.setFloatElement(3.0f, 2); }, UT_Value::FLOATVEC, 0, 0.0f, "1"},
        {"undefined reads null", UI_Value(), [](UI_Value &) {}, UT_Value::UNDEFINED, 0, 0.0f,
         "(null)"},
        {"empty vector reads null", UI_Value(std::vector<int>{}), [](UI_Value &) {},
         UT_Value::INTVEC, 0, 0.0f, "(null)"},
    };
    for (Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        c.apply(c.value);
        EXPECT_EQ(c.value.getType(), c.type);
        if (c.type != UT_Value::INTVEC && c.type != UT_Value::FLOATVEC)
        {
            EXPECT_EQ(c.value.getInt(), c.asInt);
            EXPECT_FLOAT_EQ(c.value.getFloat(), c.asFloat);
        }
        EXPECT_EQ(text(c.value), c.asText);
    }

    // Vector access: growth keeps further entries, reads past the end give
    // 0, and a list reader only fills lists of the value's own type.
    UI_Value v(std::vector<int>{1, 2, 3, 4});
    v.fillInt(9, 2);
    std::vector<int> ints;
    v.getIntVector(ints);
    EXPECT_EQ(ints, (std::vector<int>{9, 9, 3, 4}));
    EXPECT_EQ(v.getIntElement(4), 0);
    EXPECT_EQ(v.getIntElement(-1), 0);
    EXPECT_FLOAT_EQ(v.getFloatElement(3), 4.0f);
    std::vector<float> floats{1.0f};
    v.getFloatVector(floats);
    EXPECT_TRUE(floats.empty());
    UI_Value grown(std::vector<float>{1.0f});
    grown.setFloatElement(3.0f, 2);
    grown.getFloatVector(floats);
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(UI_Value(1.0f).getFloatElement(0), 0.0f);
}

TEST_F(UIValues, FormatStringByType)
{
    UI_Value fv(std::vector<float>{1.0f, 2.0f});
    UI_Value iv(std::vector<int>{3, 40});
    UI_Value s("abc");
    UI_Value b(UT_Value(true));
    UI_Value f(0.5f);
    UI_Value i(12);
    struct Case
    {
        const UI_Value *value;
        const char *format;
        int length;
        const char *expected;
    };
    const Case cases[] = {
        {&fv, nullptr, 64, "1 2 "},     {&fv, "%g", 64, "1 2"},
        {&iv, "<%d>", 64, "<3> <40>"},  {&s, nullptr, 64, "abc"},
        {&s, "[%s]", 64, "[abc]"},      {&b, "is %s", 64, "is true"},
        {&f, "%.2f", 64, "0.50"},       {&f, nullptr, 64, "0.5"},
        {&i, nullptr, 64, "12"},        {&i, "%04d", 3, "00"},
        {&fv, nullptr, 3, "1 "},        {&s, nullptr, 2, "a"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.format ? c.format : "(none)") + " -> " + c.expected);
        EXPECT_EQ(format(*c.value, c.format, c.length), c.expected);
    }
    // The default format stands in for a null one; undefined writes nothing.
    i.setFormat("#%d");
    EXPECT_EQ(format(i, nullptr), "#12");
    char buffer[8] = "junk";
    UI_Value().formatString(buffer, 8, nullptr);
    EXPECT_STREQ(buffer, "");
    UI_Value().formatString(nullptr, 8, nullptr);
}

// changed: nothing to the source (listener or interest), one notice to each
// other listener and interest entry, a doubled entry twice; removeInterest
// takes both; everything arrives only once the queue is dispatched.
TEST_F(UIValues, ChangedSkipsTheSource)
{
    UI_Value value(1.0f);
    Recorder source, other, twice;
    value.addListener(&source);
    value.addInterest(&source, theInterest);
    value.addListener(&other);
    value.addInterest(&other, theInterest);
    value.addInterest(&twice, theInterest);
    value.addInterest(&twice, theInterest);
    value.addInterest(nullptr, theInterest);
    value.addInterest(&twice, nullptr);

    value.changed(&source, UI_VALUE_RANGE_CHANGED);
    EXPECT_TRUE(other.myHeard.empty());
    dispatch();
    EXPECT_TRUE(source.myHeard.empty());
    ASSERT_EQ(other.myHeard.size(), 2u);
    EXPECT_FALSE(other.myHeard[0].byInterest);
    EXPECT_TRUE(other.myHeard[1].byInterest);
    for (const Recorder::Heard &h : other.myHeard)
    {
        EXPECT_EQ(h.value, &value);
        EXPECT_EQ(h.source, &source);
        EXPECT_EQ(h.reason, UI_VALUE_RANGE_CHANGED);
    }
    EXPECT_EQ(twice.myHeard.size(), 2u);

    // Without a source everybody hears.
    value.removeInterest(&twice);
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(source.myHeard.size(), 2u);
    EXPECT_EQ(other.myHeard.size(), 4u);
    EXPECT_EQ(twice.myHeard.size(), 2u);
}

// Two values listening to each other mirror a change once, without echo;
// a deleted value tells its interest receivers at once.
TEST_F(UIValues, MirrorsAndDeletion)
{
    UI_Value a(0), b(0);
    Recorder watcher;
    a.addListener(&b);
    b.addListener(&a);
    b.addListener(&watcher);
    a.setInt(5);
    a.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    dispatch();
    EXPECT_EQ(b.getInt(), 5);
    ASSERT_EQ(watcher.myHeard.size(), 1u);
    EXPECT_EQ(watcher.myHeard[0].source, &a);
    EXPECT_TRUE(a == b);

    auto *gone = new UI_Value(1);
    gone->addInterest(&watcher, theInterest);
    delete gone;
    ASSERT_EQ(watcher.myDeleted.size(), 1u);
    EXPECT_EQ(watcher.myDeleted[0], gone);

    // A receiver deleted without leaving is passed over by address: the
    // others still hear, and the value's deletion reaches only them.
    UI_Value *held = new UI_Value(3);
    auto *early = new Recorder;
    held->addInterest(early, theInterest);
    held->addInterest(&watcher, theInterest);
    delete early;
    held->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    ASSERT_EQ(watcher.myHeard.size(), 2u);
    EXPECT_EQ(watcher.myHeard[1].value, held);
    delete held;
    EXPECT_EQ(watcher.myDeleted.size(), 2u);
}

// An element announced by a feel is gathered into the vector, which tells
// its own listeners but not the element; a vector announced is pushed into
// its elements.
TEST_F(UIValues, VectorAndElementsInStep)
{
    UI_Vector vector(std::vector<float>{1.0f, 2.0f, 3.0f});
    ASSERT_EQ(vector.getSize(), 3);
    Recorder vectorWatcher, elementWatcher;
    vector.addListener(&vectorWatcher);
    vector.getElement(1)->addListener(&elementWatcher);

    vector.getElement(1)->setFloat(7.0f);
    vector.getElement(1)->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    std::vector<float> entries;
    vector.getFloatVector(entries);
    EXPECT_EQ(entries, (std::vector<float>{1.0f, 7.0f, 3.0f}));
    ASSERT_EQ(vectorWatcher.myHeard.size(), 1u);
    EXPECT_EQ(vectorWatcher.myHeard[0].source, vector.getElement(1));
    EXPECT_EQ(elementWatcher.myHeard.size(), 1u);

    vector.setFloatVector({4.0f, 5.0f, 6.0f});
    vector.changed(nullptr, UI_VALUE_CHANGED);
    EXPECT_FLOAT_EQ(vector.getElement(2)->getFloat(), 6.0f);
    dispatch();
    ASSERT_EQ(elementWatcher.myHeard.size(), 2u);
    EXPECT_EQ(elementWatcher.myHeard[1].source, &vector);

    vector.resize(2);
    EXPECT_EQ(vector.getSize(), 2);
    vector.getFloatVector(entries);
    EXPECT_EQ(entries, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_FALSE(vector.isElement(nullptr));
}

// A vector that mirrors another copies it element by element and keeps the
// copy: the notice that follows does not push its old value back.
TEST_F(UIValues, VectorMirrorsAnotherVector)
{
    UI_Vector master(std::vector<int>{1, 2});
    UI_Vector mirror(2, true);
    master.addListener(&mirror);
    master.getElement(0)->setInt(8);
    master.getElement(0)->changed(nullptr, UI_VALUE_CHANGED);
    for (int i = 0; i < 4; i++)
        dispatch();
    std::vector<int> entries;
    mirror.getIntVector(entries);
    EXPECT_EQ(entries, (std::vector<int>{8, 2}));
    EXPECT_EQ(mirror.getElement(0)->getInt(), 8);

    // A shorter vector or a plain value is not copied.
    UI_Vector shorter(std::vector<int>{5});
    mirror.setValue(static_cast<const UI_Value &>(shorter));
    mirror.setValue(static_cast<const UI_Value &>(UI_Value(3)));
    EXPECT_EQ(mirror.getElement(0)->getInt(), 8);
}

TEST_F(UIValues, ScrollRangeAndSteps)
{
    UI_ScrollValue scroll(1.0f, 2.5f, 5.0f, 1.0f);
    float low, high;
    scroll.getRange(low, high);
    EXPECT_FLOAT_EQ(low, 1.0f);
    EXPECT_FLOAT_EQ(high, 5.0f);
    // The range's elements stay 0 until the range is announced.
    EXPECT_FLOAT_EQ(scroll.getRangeValue()->getElement(1)->getFloat(), 0.0f);

    // Stores constrain, except text, which lets the position lie outside;
    // a range within the tolerance does not even constrain.
    scroll.setValue(UT_Value(0.0f));
    EXPECT_FLOAT_EQ(scroll.getFloat(), 1.0f);
    EXPECT_TRUE(scroll.setString("0"));
    scroll.setRange(1.000001f, 5.0f);
    EXPECT_FLOAT_EQ(scroll.getFloat(), 0.0f);
    scroll.setRange(5.0f, 2.0f);
    EXPECT_FLOAT_EQ(scroll.getFloat(), 2.0f);

    struct Step
    {
        float from;
        int direction;
        bool moved;
        float to;
    };
    const Step steps[] = {
        {5.0f, 0, false, 5.0f}, {4.5f, 0, true, 5.0f}, {4.0f, 1, true, 3.0f},
        {2.0f, 3, false, 2.0f}, {2.0f, 2, true, 4.5f}, {3.0f, 7, false, 3.0f},
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(std::to_string(s.from) + " step " + std::to_string(s.direction));
        scroll.setFloat(s.from);
        EXPECT_EQ(scroll.step(s.direction), s.moved);
        EXPECT_FLOAT_EQ(scroll.getFloat(), s.to);
    }
    scroll.setSteps(0.0f, 0.0f);
    EXPECT_FALSE(scroll.step(0));

    // Integer positions clamp to the truncated bounds.
    scroll.setValue(UT_Value(9));
    EXPECT_EQ(scroll.getType(), UT_Value::INT);
    EXPECT_EQ(scroll.getInt(), 5);

    // Announcing the range pushes it into its elements and tells the
    // scroll value's listeners with the range reason.
    Recorder watcher;
    scroll.addListener(&watcher);
    scroll.rangeChanged(nullptr);
    EXPECT_FLOAT_EQ(scroll.getRangeValue()->getElement(0)->getFloat(), 2.0f);
    EXPECT_FLOAT_EQ(scroll.getRangeValue()->getElement(1)->getFloat(), 5.0f);
    dispatch();
    ASSERT_EQ(watcher.myHeard.size(), 1u);
    EXPECT_EQ(watcher.myHeard[0].reason, UI_VALUE_RANGE_CHANGED);

    // The proportion announces only a real change.
    Recorder proportionWatcher;
    scroll.getProportionValue()->addListener(&proportionWatcher);
    scroll.setProportion(1.0f, nullptr);
    scroll.setProportion(0.25f, nullptr);
    dispatch();
    EXPECT_FLOAT_EQ(scroll.getProportion(), 0.25f);
    EXPECT_EQ(proportionWatcher.myHeard.size(), 1u);
}

// The base value has no range: the calls say so and change nothing.
TEST_F(UIValues, BaseRangeCallsReport)
{
    UI_Value v(1.0f);
    testing::internal::CaptureStdout();
    v.setRange(0.0f, 1.0f);
    EXPECT_FALSE(v.step(0));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Virtual member: UI_Value::UI_Value::setRange must be defined in file "
                       "lib/UI/UI_Value,line "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("UI_Value::step must be defined"), std::string::npos);
    float low, high;
    v.getRange(low, high);
    EXPECT_LT(low, -1e37f);
    EXPECT_GT(high, 1e37f);
}

TEST_F(UIValues, ColorComponents)
{
    struct Case
    {
        std::vector<float> components;
        int mode;
        float out[5];
        int count;
    };
    const Case cases[] = {
        {{}, 4, {0, 0, 0, 0, 0}, 0},
        {{0.5f}, 4, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 5},
        {{0.1f, 0.2f}, 4, {0.1f, 0.2f, 0, 1, 0}, 2},
        {{0.1f, 0.2f, 0.3f}, 4, {0.1f, 0.2f, 0.3f, 1, 0}, 3},
        {{0.1f, 0.2f, 0.3f, 0.4f}, 4, {0.1f, 0.2f, 0.3f, 0.4f, 0}, 4},
        {{1, 2, 3, 4, 5, 9}, 2, {1, 2, 3, 4, 9}, 5},
        {{1, 2, 3, 4, 5, 9}, 1, {1, 2, 3, 4, 5}, 5},
        {{1, 2, 3, 4, 5, 9}, 0, {1, 2, 3, 4, 7}, 5},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.components.size());
        UI_Color color;
        color.setComponents(c.components);
        color.setPickMode(c.mode);
        float out[5] = {-1, -1, -1, -1, -1};
        int count = -1;
        color.getColor(out, &count);
        for (int i = 0; i < 5; i++)
            EXPECT_FLOAT_EQ(out[i], c.out[i]) << i;
        EXPECT_EQ(count, c.count);
        color.getColor(out, nullptr);
    }

    // The average divides each component by the lists that had it.
    UI_Color color;
    color.setPickMode(0);
    color.combineColors({{1.0f, 2.0f, 3.0f}, {3.0f, 4.0f}});
    std::vector<float> got;
    color.getComponents(got);
    EXPECT_EQ(got, (std::vector<float>{2.0f, 3.0f, 3.0f}));
    color.setPickMode(2);
    color.combineColors({{1.0f, 5.0f}, {3.0f, 4.0f, 9.0f}});
    color.getComponents(got);
    EXPECT_EQ(got, (std::vector<float>{3.0f, 5.0f}));
    color.setPickMode(4);
    color.combineColors({{0.0f}});
    color.getComponents(got);
    EXPECT_EQ(got, (std::vector<float>{3.0f, 5.0f}));

    UI_Color copy(color);
    copy.getComponents(got);
    EXPECT_EQ(got, (std::vector<float>{3.0f, 5.0f}));
    EXPECT_EQ(copy.getPickMode(), 4);
    EXPECT_EQ(UI_Color::lookup(copy.getAddress()), &copy);
    UI_Value notAColor(1);
    EXPECT_EQ(UI_Color::lookup(notAColor.getAddress()), nullptr);
}

// Sampling an image: by the pick mode, the average, minimum or maximum of
// each channel over the rectangle of the two corners (either order),
// clipped to the image; zeros when the rectangle misses it; nothing for
// the mode "none".
TEST_F(UIValues, ColorSamplesAnImage)
{
    std::unique_ptr<IM_Img> image(
        IM_Img::create(IM_ImgDesc(IM_Region(4, 2), IM_BitDepth::FLOAT32, 2), "sample"));
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            float *p = static_cast<float *>(image->getPixelAddr(x, y));
            p[0] = float(x + 4 * y);    // 0..7
            p[1] = 1.0f;
        }
    struct Case
    {
        int mode, x1, y1, x2, y2;
        std::vector<float> expected;
    } cases[] = {
        {0, 0, 0, 1, 1, {2.5f, 1.0f}},      // 0, 1, 4, 5
        {1, 3, 1, 1, 0, {1.0f, 1.0f}},      // 1, 2, 3, 5, 6, 7
        {2, 3, 1, 1, 0, {7.0f, 1.0f}},
        {2, 2, 1, 9, 9, {7.0f, 1.0f}},      // clipped: 6, 7
        {0, 10, 10, 12, 12, {0.0f, 0.0f}},  // outside
        {4, 0, 0, 1, 1, {9.0f}},            // none: unchanged
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        UI_Color color;
        color.setComponents({9.0f});
        color.setPickMode(c.mode);
        color.sampleImage(*image, c.x1, c.y1, c.x2, c.y2);
        std::vector<float> got;
        color.getComponents(got);
        EXPECT_EQ(got, c.expected);
    }
}
