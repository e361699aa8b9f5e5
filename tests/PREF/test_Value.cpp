/*
 * Exercises single preference values that are built straight from a template with a null parent,
 * so no manager or group is needed. One table runs the setters and checks three things together:
 * the reported change, the text stored afterwards and the user-set mark. The parser checks then
 * call static functions and look at what the outputs hold after failure as well as success. The
 * last test ties difference from the default to what save writes.
 */
#include "OS_Stream.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"
#include "UT_Color.h"
#include "UT_StrStream.h"

#include <functional>
#include <string>

namespace {

// Maps a null buffer to "", because a std::string must not be built from a null pointer.
std::string
textOf(const PREF_Value &value)
{
    UT_CharString text;
    value.getString(text);
    return text.buffer() ? text.buffer() : "";
}

} // namespace

// Most setters compare by meaning, not spelling: "3abc" reads as 3, so setInt(3) changes nothing
// and the text stays "3abc". For a single float 0.500005 counts as equal to 0.5 while 0.5001 does
// not. Lists are stricter: 2.000001 against 2 is a change even though both print as "RGB 1 2".
TEST(PREF_Value, SettersDetectChange)
{
    typedef std::function<bool(PREF_Value &)> Setter;
    struct Case
    {
        // Goes in as the template's default, so the value starts with this text but is not yet
        // user set.
        const char *before;
        Setter set;
        // Expected both as the setter's return value and as the user-set mark afterwards.
        bool changed;
        const char *after;
    } cases[] = {
        {"0.5", [](PREF_Value &v) { return v.setFloat(0.500005f); }, false, "0.5"},
        {"0.5", [](PREF_Value &v) { return v.setFloat(0.5001f); }, true, "0.5001"},
        {"2.5cm", [](PREF_Value &v) { return v.setFloat(2.5f); }, false, "2.5cm"},
        {"abc", [](PREF_Value &v) { return v.setFloat(0.0f); }, true, "0"},
        {"3abc", [](PREF_Value &v) { return v.setInt(3); }, false, "3abc"},
        {"3", [](PREF_Value &v) { return v.setInt(-4); }, true, "-4"},
        {"yes", [](PREF_Value &v) { return v.setBool(true); }, false, "yes"},
        {"0", [](PREF_Value &v) { return v.setBool(false); }, false, "0"},
        {"maybe", [](PREF_Value &v) { return v.setBool(true); }, true, "on"},
        {"on", [](PREF_Value &v) { return v.setBool(false); }, true, "off"},
        {"abc", [](PREF_Value &v) { return v.setString("abc"); }, false, "abc"},
        {"abc", [](PREF_Value &v) { return v.setString(UT_CharString("ab")); }, true, "ab"},
        {"", [](PREF_Value &v) { return v.setString(""); }, false, ""},
        {"filemanager|/tmp",
         [](PREF_Value &v) { return v.setPathWithManager("/tmp", "filemanager"); }, false,
         "filemanager|/tmp"},
        {"filemanager|/tmp",
         [](PREF_Value &v) { return v.setPathWithManager("/var", "filemanager"); }, true,
         "filemanager|/var"},
        {"filemanager|",
         [](PREF_Value &v) { return v.setPathWithManager("", "filemanager"); }, true,
         "filemanager|"},
        {"x", [](PREF_Value &v) { return v.setStringList({"", "b"}); }, true, "b"},
        {"a||c", [](PREF_Value &v) { return v.setStringList({"a", "", "c"}); }, true, "a||c"},
        {"RGB 1 2", [](PREF_Value &v) { return v.setFloatList({1.0f, 2.0f}); }, false,
         "RGB 1 2"},
        {"RGB 1 2", [](PREF_Value &v) { return v.setFloatList({1.0f, 2.000001f}); }, true,
         "RGB 1 2"},
        {"RGB 1 2", [](PREF_Value &v) { return v.setFloatList({1.0f}); }, true, "RGB 1"},
        {"RGB 0.5",
         [](PREF_Value &v) { return v.setColor(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f)); },
         false, "RGB 0.5"},
        {"HSV 0 0 1",
         [](PREF_Value &v) { return v.setColor(UT_Color(UT_Color::RGB, 1.0f, 1.0f, 1.0f)); },
         false, "HSV 0 0 1"},
        {"",
         [](PREF_Value &v) { return v.setColor(UT_Color(UT_Color::RGB, 1.0f, 0.5f, 0.0f)); },
         true, "RGB 1.00000000 0.50000000 0.00000000"},
        {"720x486", [](PREF_Value &v) { return v.setSize(720, 486); }, false, "720x486"},
        {"720X486", [](PREF_Value &v) { return v.setSize(720, 486); }, false, "720X486"},
        {"720x486x2", [](PREF_Value &v) { return v.setSize(0, 0); }, true, "0x0"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.before);
        // A fresh value for each case, so that no user-set mark carries over from the case before.
        PREF_Value value(PREFstringTemplate("v", c.before), nullptr);
        EXPECT_FALSE(value.isUserSet());
        EXPECT_EQ(c.set(value), c.changed);
        EXPECT_EQ(textOf(value), c.after);
        EXPECT_EQ(value.isUserSet(), c.changed);
    }
}

TEST(PREF_Value, TextParsers)
{
    UT_CharString path, manager;
    // A path must follow the bar and there may be just one bar: the first text has an empty path,
    // the second has two bars.
    EXPECT_FALSE(PREF_Value::parsePathWithManager("filemanager|", path, manager));
    EXPECT_FALSE(PREF_Value::parsePathWithManager("a|b|c", path, manager));
    EXPECT_FALSE(PREF_Value::parsePathWithManager(nullptr, path, manager));
    // The manager part, unlike the path, may be empty.
    ASSERT_TRUE(PREF_Value::parsePathWithManager("|/tmp", path, manager));
    EXPECT_TRUE(manager.isEmpty());
    EXPECT_STREQ(path.buffer(), "/tmp");

    // The list holds its own copies of the parts.
    std::vector<UT_CharString> list;
    {
        std::string text = "a||b";
        ASSERT_TRUE(PREF_Value::parseStringList(text.c_str(), list));
        // Overwrites the characters with a text of the same length, so parts that still pointed
        // into the source would read as "z".
        text.assign(text.size(), 'z');
    }
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].buffer(), "a");
    EXPECT_STREQ(list[1].buffer(), "");
    EXPECT_STREQ(list[2].buffer(), "b");
    // Empty text is a valid list of no parts, not of one empty part, and the three parts from the
    // call before are cleared.
    EXPECT_TRUE(PREF_Value::parseStringList("", list));
    EXPECT_TRUE(list.empty());

    struct ColorCase
    {
        const char *text;
        bool ok;
        // Checked for failures too, since a failed parse still writes the color: "HSV 1 x" keeps
        // the 1 it had read and ends as HSV 1 0 1. On success a lone number fills all three
        // components, while with two numbers the third becomes 0.
        UT_Color expected;
    } colors[] = {
        {"RGB 0.5", true, UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f)},
        {"RGB 0.2 0.4", true, UT_Color(UT_Color::RGB, 0.2f, 0.4f, 0.0f)},
        {"HSV 120 1 1", true, UT_Color(UT_Color::HSV, 120.0f, 1.0f, 1.0f)},
        {"XYZ 1 2 3", false, UT_Color(UT_Color::RGB, 1.0f, 0.0f, 1.0f)},
        {"HSV 1 x", false, UT_Color(UT_Color::HSV, 1.0f, 0.0f, 1.0f)},
    };
    for (const ColorCase &c : colors)
    {
        SCOPED_TRACE(c.text);
        // Starts from a type and numbers that no case expects, so a component left unwritten shows
        // up.
        UT_Color out(UT_Color::YUV, 9.0f, 9.0f, 9.0f);
        EXPECT_EQ(PREF_Value::parseColor(c.text, out), c.ok);
        EXPECT_EQ(out.getType(), c.expected.getType());
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]);
    }
    // Empty text differs from the failures above: it leaves the output as it was.
    UT_Color untouched(UT_Color::YUV, 9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(PREF_Value::parseColor("", untouched));
    EXPECT_EQ(untouched.getType(), UT_Color::YUV);

    // Shared by the calls below, so each content check also shows that earlier numbers were
    // replaced.
    std::vector<float> numbers;
    EXPECT_TRUE(PREF_Value::parseFloatList("RGB 1 2 3 4", numbers));
    EXPECT_EQ(numbers, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_TRUE(PREF_Value::parseFloatList("RGB", numbers));
    EXPECT_TRUE(numbers.empty());
    // Reading stops at the first bad word: the 1 before it is kept, the 2 after it is not reached.
    EXPECT_FALSE(PREF_Value::parseFloatList("RGB 1 x 2", numbers));
    EXPECT_EQ(numbers, (std::vector<float>{1}));
    // HSV input comes out as RGB numbers: no saturation at full value is white, hence three ones,
    // compared with a tolerance because they are computed.
    EXPECT_TRUE(PREF_Value::parseFloatList("HSV 0 0 1", numbers));
    ASSERT_EQ(numbers.size(), 3u);
    for (float n : numbers)
        EXPECT_NEAR(n, 1.0f, 1e-5);
    // A bad HSV text leaves three zeros, not just the numbers read before the bad word.
    EXPECT_FALSE(PREF_Value::parseFloatList("HSV 0 q 1", numbers));
    EXPECT_EQ(numbers, (std::vector<float>{0, 0, 0}));
    EXPECT_FALSE(PREF_Value::parseFloatList("ABC 1", numbers));
    // The old text shows that formatting replaces the target instead of appending to it.
    UT_CharString formatted("old");
    PREF_Value::formatFloatList({1.5f, -2.0f}, formatted);
    EXPECT_STREQ(formatted.buffer(), "RGB 1.5 -2");

    int w = -1, h = -1;
    EXPECT_TRUE(PREF_Value::parseSize("720X486", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 486);
    // Both outputs still hold 720 and 486 here, so the zeros show that a failed parse resets them.
    EXPECT_FALSE(PREF_Value::parseSize("720x486x2", w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(PREF_Value::parseSize("720x4a", w, h));
    EXPECT_EQ(w, 0);
}

TEST(PREF_Value, DiffersFromDefault)
{
    struct Case
    {
        PREF_Template tmpl;
        const char *text;       // set with setString; null keeps the default
        // Expected save count when the user-set mark is ignored: 1 if the value differs from its
        // default, else 0.
        int count;
    } cases[] = {
        {PREFintTemplate("i", 10), nullptr, 0},
        {PREFintTemplate("i", 10), "11", 1},
        {PREFfloatTemplate("f", 1.0f), "1.0", 1},     // compared as text
        {PREFfloatTemplate("f", 1.0f), "1", 0},
        {PREFboolTemplate("b", false), "no", 0},
        {PREFboolTemplate("b", false), "maybe", 1},
        {PREFstringTemplate("s", ""), "", 0},
        {PREFstringTemplate("s", "x"), "", 1},
        {PREFstringTemplate("s", "x"), "x", 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "default");
        PREF_Value value(c.tmpl, nullptr);
        // Without this call the value keeps its default and stays unmarked.
        if (c.text)
            value.setString(c.text);
        EXPECT_EQ(value.getSaveCount(false), c.count);
        EXPECT_EQ(value.getSaveCount(true), value.isUserSet() ? c.count : 0);
    }

    // Written only when it differs, and with onlyUserSet only while set.
    PREF_Value value(PREFintTemplate("Size", 10), nullptr);
    UT_StrStream out;
    // Having nothing to write is still a success, and the untouched stream gives a null string.
    EXPECT_TRUE(value.save(0, out, nullptr, false));
    EXPECT_EQ(out.getString(), nullptr);
    value.setInt(11);
    EXPECT_TRUE(value.save(1, out, nullptr, true));
    EXPECT_STREQ(out.getString(), "  \"Size\": 11;\n");
    value.clearUserSet();
    // Needed so that the line written above is not mistaken for output of the next save.
    out.clear();
    EXPECT_TRUE(value.save(0, out, nullptr, true));
    EXPECT_EQ(out.getString(), nullptr);
    value.revertToDefaults();
    int n = 0;
    EXPECT_TRUE(value.getInt(n));
    EXPECT_EQ(n, 10);
}
