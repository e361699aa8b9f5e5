#ifndef SI_TestSupport_h
#define SI_TestSupport_h

// What the catalogue and look tests share: the look tests' fixture (X
// server, preferences, theme and attribute list) with the icon catalogue
// started, and solid pictures registered under the names the sets use.

#include "LO_TestSupport.h"

#include "LO_Look.h"
#include "RE_Render.h"
#include "UI_Container.h"
#include "UI_Feel.h"
#include "UT_Color.h"

#include <string>
#include <vector>

class RE_Icon;
class UI_TextEdit;
class UI_Value;

// Delivers every posted message (value notices among them).
void SIdispatch();
// The first line a text edit shows; "" when there is none.
std::string SIshownText(const UI_TextEdit *edit);

// Records the reason of every change of its value that it hears, from
// its attachment on (the attachment itself left out).
class SI_ReasonRecorder : public UI_Feel
{
public:
    explicit SI_ReasonRecorder(UI_Value *value);
    void valueChanged(int reason) override { reasons.push_back(reason); }
    std::vector<int> reasons;
};

// Registers a width x height picture of one colour, keyed magenta, as the
// application registers its built-in pictures; fails the test when it is
// not cached afterwards.
void SIregisterPicture(const char *name, int width, int height, unsigned char r,
                       unsigned char g, unsigned char b);
// The cached picture of that name keyed magenta; null without one.
RE_Icon *SIpicture(const char *name);

class SI_Fixture : public LO_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void registerPicture(const char *name, int width, int height, unsigned char r,
                                unsigned char g, unsigned char b)
    {
        SIregisterPicture(name, width, height, r, g, b);
    }
    static RE_Icon *picture(const char *name) { return SIpicture(name); }
    // The root group "Current Icons"; null without one.
    static class PREF_Group *iconRoot();

    static constexpr UT_Color theMagenta = UT_Color(UT_Color::RGB, 1, 0, 1);
    static constexpr UT_Color theBlack = UT_Color(UT_Color::RGB, 0, 0, 0);
};

// The same over the look tests' drawing fixture: a test window whose back
// buffer the tests read.
class SI_DrawFixture : public LO_DrawFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Fills its rectangle in one colour.
class SI_FillLook : public LO_Look
{
public:
    explicit SI_FillLook(const UT_Color &color) : LO_Look(nullptr, KIND_FILL), myColor(color) {}
    void draw(RE_Render *r, int x, int y, int width, int height, void *) override
    {
        r->setColor(myColor);
        r->fillRectI(x, y, width, height);
    }

private:
    UT_Color myColor;
};

// A container without a look that keeps the types of the actions that reach
// it (from a child passing them up) instead of passing them on.
class SI_ActionRecorder : public UI_Container
{
public:
    SI_ActionRecorder(int width, int height) : UI_Container(nullptr, nullptr, width, height) {}
    MSG_Message *handleMessage(MSG_Message *msg) override;

    std::vector<int> actions;
};

// The drawing fixture with what the widgets need besides: the error
// manager, the toolkit's message types and the look catalogue.
class SI_WidgetFixture : public SI_DrawFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The widget fixture for text widgets: the shared text selection starts
// empty, and a feel left with the keyboard focus gives it up (committing
// its text) before the widgets go.
class SI_TextFixture : public SI_WidgetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
