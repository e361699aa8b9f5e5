/*
 * Checks SI_Looks by asking it for looks by kind number and comparing each one with a row of a
 * table. The fixture registers the pictures, then starts the catalogue. Each test walks its rows
 * through one of the four ways to get a look: getLook, createTextLook, createIconLook or
 * createIconLabelLook. Shared looks stay with the catalogue and come back as the same object each
 * time, while the others belong to the caller, so results are held in LookPtr, which tells the two
 * apart by the look's own flag. A change to a kind's set or style usually touches more than one
 * table.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The look kinds: the class, attribute set, style and sharing of every
// kind's look, and the text, icon and labelled icon looks made in the style
// of a kind.

#include "LO_AttributesList.h"
#include "LO_CenterRange.h"
#include "LO_CheckDecal.h"
#include "LO_CheckDecalIcon.h"
#include "LO_ComplexWidget.h"
#include "LO_FlatArrowDecal.h"
#include "LO_Gradient.h"
#include "LO_Icon.h"
#include "LO_LabeledLook.h"
#include "LO_Look.h"
#include "LO_PickBox.h"
#include "LO_PickLine.h"
#include "LO_ScrollBarThumb.h"
#include "LO_SeparatorDecal.h"
#include "LO_SliderButtonDecal.h"
#include "LO_SliderInfinite.h"
#include "LO_SplitRange.h"
#include "LO_Text.h"
#include "LO_TextCommand.h"
#include "LO_Thumb.h"
#include "RE_Icon.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "UT_CharString.h"
#include "UT_Gradient.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

class SILooks : public SI_Fixture
{
protected:
    // The pictures are registered before the catalogue starts, and the tests later compare icon
    // pointers with them. The solid colours and differing sizes matter only for telling the files
    // apart.
    void SetUp() override
    {
        SI_Fixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // test the set-up would run on over a half-built fixture.
        if (HasFatalFailure())
            return;
        registerPicture("x_small_black.tiff", 7, 7, 0, 0, 0);
        registerPicture("x_small_white.tiff", 7, 7, 255, 255, 255);
        registerPicture("x_large_black.tiff", 11, 11, 0, 0, 0);
        registerPicture("x_large_white.tiff", 11, 11, 255, 255, 255);
        registerPicture("VCRStop.tiff", 16, 16, 255, 0, 0);
        ASSERT_TRUE(SI_Looks::start());
        looks = SI_Looks::get();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the catalogue goes while the base fixture is still
        // up. googletest also calls this after a fatal failure in SetUp, so it can run when
        // start() did not succeed.
        SI_Looks::stop();
        SI_Fixture::TearDown();
    }
    // The tests compare this pointer itself, so a look must use the very set in the list and not
    // an equal copy.
    static LO_Attributes *set(int n) { return LO_AttributesList::get()->getAttributes(n); }
    // Null counts as empty, since a std::string must not be built from a null pointer. The tests
    // therefore do not tell a look without text from one with an empty text.
    static std::string textOf(const LO_Text &look)
    {
        return look.getText() ? look.getText() : "";
    }

    // Null until SetUp has started the catalogue, and not owned here.
    SI_Looks *looks = nullptr;
};

// Deletes a look the caller owns.
struct Owned
{
    // The flag is read from the look itself, so a shared look must still exist when its LookPtr
    // ends. That holds for pointers local to a test body, which are gone before TearDown stops the
    // catalogue.
    void operator()(LO_Look *look) const
    {
        if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
            delete look;
    }
};
typedef std::unique_ptr<LO_Look, Owned> LookPtr;

// Brings both sides of a comparison to one pointer type, so that EXPECT_EQ compares the addresses
// of the same base object.
const RE_BaseIcon *
base(const RE_BaseIcon *icon)
{
    return icon;
}

// What the kinds of one class tell apart: directions, orientations, the
// ramps' colours, the pick line's arguments and the check marks' pictures.
void
checkDetails(int kind, LO_Look &look)
{
    // Each cast picks out the kinds of one class, and a look of another class passes through
    // untouched. Kinds 45 to 48 stand for directions 0 to 3, so kind 48 gives 48 - 45 = 3, the
    // same direction as kind 14.
    if (auto *arrow = dynamic_cast<LO_FlatArrowDecal *>(&look))
    {
        EXPECT_EQ(arrow->getDirection(), kind == 14 ? 3 : kind - 45);
    }
    if (auto *thumb = dynamic_cast<LO_ScrollBarThumb *>(&look))
    {
        EXPECT_EQ(thumb->isVertical(), kind == 23);
    }
    if (auto *slider = dynamic_cast<LO_SliderInfinite *>(&look))
    {
        EXPECT_EQ(slider->isVertical(), kind == 25);
    }
    if (auto *separator = dynamic_cast<LO_SeparatorDecal *>(&look))
    {
        EXPECT_EQ(separator->isVertical(), kind == 51);
    }
    if (auto *line = dynamic_cast<LO_PickLine *>(&look))
    {
        EXPECT_EQ(line->getLineStyle(), 0);
        EXPECT_EQ(line->getLineWidth(), 1);
    }
    if (auto *gradient = dynamic_cast<LO_Gradient *>(&look))
    {
        EXPECT_EQ(gradient->isVertical(), kind == 34 || kind == 36);
        const UT_Gradient *ramp = gradient->getGradient();
        // Kinds 35 and 36 have no ramp. Returning here also keeps kind - 30 within the five rows
        // of the table of end colours below.
        if (kind >= 35)
        {
            EXPECT_EQ(ramp, nullptr);
            return;
        }
        ASSERT_NE(ramp, nullptr);
        // The channel count must be certain before getValue fills the three-element arrays. A
        // failed ASSERT leaves only this function; the caller goes on with its next check.
        ASSERT_EQ(ramp->getNumChannels(), 3);
        // Indexed by kind - 30: kind 30 ends in red, 31 in green, 32 in blue, and 33 and 34 both
        // in white, those two differing in orientation. Every ramp starts at black.
        const float ends[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}};
        float from[3], to[3];
        ramp->getValue(0, from);
        ramp->getValue(1, to);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(from[i], 0, 1e-5) << i;
            EXPECT_NEAR(to[i], ends[kind - 30][i], 1e-5) << i;
        }
    }
    // Reached by kinds 9 and 38. The size 4 is smaller than even the 7 pixel picture, so these
    // calls also show that the small mark is the fallback and that an icon is returned however
    // little room there is.
    if (auto *check = dynamic_cast<LO_CheckDecalIcon *>(&look))
    {
        // Light backgrounds take the black marks, the large one where it
        // fits; dark ones the white marks.
        EXPECT_EQ(base(check->chooseIcon(1.0f, 4)), base(SIpicture("x_small_black.tiff")));
        EXPECT_EQ(base(check->chooseIcon(1.0f, 100)), base(SIpicture("x_large_black.tiff")));
        EXPECT_EQ(base(check->chooseIcon(0.0f, 4)), base(SIpicture("x_small_white.tiff")));
        EXPECT_EQ(base(check->chooseIcon(0.0f, 100)), base(SIpicture("x_large_white.tiff")));
    }
}

} // namespace

// Every kind of the table, one past it and one far beyond. A null class is
// a kind with no look.
TEST_F(SILooks, GetLookByKind)
{
    const std::type_info *const none = nullptr;
    const std::type_info &plain = typeid(LO_Look);
    const std::type_info &text = typeid(LO_Text);
    struct Case
    {
        int kind;
        const std::type_info *cls;
        int set;
        // In this table the 0x80 bit goes with the shared column: kind 37 is shared with 0x87,
        // kind 28 is not and has 0x07, the same low bits. A row that changes its sharing must
        // change both.
        unsigned style;
        bool shared;
        bool hasLook;
    } cases[] = {
        {0, none, 0, 0, false, false},
        {1, &plain, 0, 0x83, true, true},
        {2, &plain, 1, 0x83, true, true},
        {3, &plain, 2, 0x83, true, true},
        {4, &plain, 4, 0x83, true, true},
        {5, &plain, 3, 0x83, true, true},
        {6, &typeid(LO_ComplexWidget), 5, 0x87, true, true},
        {7, &plain, 4, 0x83, true, true},
        {8, &plain, 6, 0x87, true, true},
        {9, &typeid(LO_CheckDecalIcon), 9, 0x87, true, true},
        {10, &plain, 7, 0x87, true, true},
        {11, &plain, 8, 0x87, true, true},
        {12, &plain, 18, 0x07, false, true},
        {13, &typeid(LO_CheckDecal), 18, 0x00, false, true},
        {14, &typeid(LO_FlatArrowDecal), 0, 0x07, false, true},
        {15, &text, 0, 0x8F, true, true},
        {16, &text, 0, 0x87, true, true},
        {17, none, 0, 0, false, false},
        {18, &text, 9, 0x83, true, true},
        {19, &text, 10, 0x87, true, true},
        {20, &plain, 2, 0x83, true, true},
        {21, &plain, 2, 0x83, true, true},
        {22, &typeid(LO_ScrollBarThumb), 12, 0x87, true, true},
        {23, &typeid(LO_ScrollBarThumb), 12, 0x87, true, true},
        {24, &typeid(LO_SliderInfinite), 4, 0x07, false, true},
        {25, &typeid(LO_SliderInfinite), 4, 0x07, false, true},
        {26, &typeid(LO_SplitRange), 11, 0x07, false, true},
        {27, &typeid(LO_Thumb), 12, 0x87, true, true},
        {28, &plain, 15, 0x07, false, true},
        {29, &typeid(LO_SliderButtonDecal), 12, 0x87, true, true},
        {30, &typeid(LO_Gradient), 15, 0x07, false, true},
        {31, &typeid(LO_Gradient), 15, 0x07, false, true},
        {32, &typeid(LO_Gradient), 15, 0x07, false, true},
        {33, &typeid(LO_Gradient), 15, 0x07, false, true},
        {34, &typeid(LO_Gradient), 15, 0x07, false, true},
        {35, &typeid(LO_Gradient), 15, 0x07, false, true},
        {36, &typeid(LO_Gradient), 15, 0x07, false, true},
        {37, &plain, 12, 0x87, true, true},
        {38, &typeid(LO_CheckDecalIcon), 13, 0x87, true, true},
        {39, &text, 13, 0x83, true, true},
        {40, &text, 14, 0x87, true, true},
        {41, &typeid(LO_SplitRange), 15, 0x03, false, true},
        {42, &typeid(LO_CenterRange), 15, 0x07, false, true},
        {43, &plain, 20, 0x07, false, true},
        {44, none, 0, 0, false, false},
        {45, &typeid(LO_FlatArrowDecal), 12, 0x87, true, true},
        {46, &typeid(LO_FlatArrowDecal), 12, 0x87, true, true},
        {47, &typeid(LO_FlatArrowDecal), 12, 0x87, true, true},
        {48, &typeid(LO_FlatArrowDecal), 12, 0x87, true, true},
        {49, &plain, 20, 0x07, false, true},
        {50, &typeid(LO_SeparatorDecal), 0, 0x80, true, true},
        {51, &typeid(LO_SeparatorDecal), 0, 0x80, true, true},
        {52, &typeid(LO_PickBox), 20, 0x07, false, true},
        {53, &typeid(LO_PickLine), 20, 0x07, false, true},
        {54, &plain, 20, 0x07, false, true},
        {1000, &plain, 20, 0x07, false, true},
    };
    std::vector<LO_Look *> shared;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.kind);
        SI_Looks::KindInfo info = SI_Looks::getKindInfo(c.kind);
        // A kind without a look reports set -1, not 0, because 0 is a real set that kind 1 uses.
        // Its style and sharing are not checked.
        EXPECT_EQ(info.attributeSet, c.hasLook ? c.set : -1);
        LookPtr first(looks->getLook(c.kind));
        if (!c.cls)
        {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        // typeid of the object gives its exact class, so a look of a derived class fails here
        // where a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*first), *c.cls);
        EXPECT_EQ(first->getAttributes(), set(c.set));
        EXPECT_EQ(first->getKind(), c.style);
        EXPECT_EQ(info.style, c.style);
        EXPECT_EQ(info.shared, c.shared);
        EXPECT_EQ(first->hasKindFlag(LO_Look::KIND_SHARED), c.shared);
        // Fetched while the first is still alive: had that been deleted, a new look could land at
        // the same address and seem to be the same one. For a shared kind both pointers hold one
        // object, which neither of them deletes.
        LookPtr second(looks->getLook(c.kind));
        if (c.shared)
        {
            EXPECT_EQ(second.get(), first.get());
            shared.push_back(first.get());
        }
        else
            EXPECT_NE(second.get(), first.get());
        checkDetails(c.kind, *first);
        if (*c.cls == text)
        {
            const LO_Text &t = static_cast<const LO_Text &>(*first);
            int h, v;
            t.getMargins(h, v);
            EXPECT_EQ(h, 2);
            EXPECT_EQ(v, c.kind == 15 ? 0 : 1);
            EXPECT_EQ(t.getJustification(), c.kind == 16 ? 1 : 0);
            EXPECT_EQ(textOf(t), "");
        }
    }
    // Every shared kind has its own look: 20 and 21 alike are distinct.
    std::sort(shared.begin(), shared.end());
    // adjacent_find sees only equal neighbours, hence the sort. One object handed out for two
    // kinds would appear twice in the list.
    EXPECT_EQ(std::adjacent_find(shared.begin(), shared.end()), shared.end());
    // The two rows agree in class, set and style, so only the address can tell these looks apart.
    // Both are shared, so the bare pointers leak nothing.
    EXPECT_NE(looks->getLook(SI_Looks::SCROLL_BAR), looks->getLook(SI_Looks::SCROLL_BAR_ALT));
}

// Text looks in the style of a kind, given the justification 4.
TEST_F(SILooks, CreateTextLook)
{
    const std::type_info &text = typeid(LO_Text);
    const std::type_info &command = typeid(LO_TextCommand);
    const std::type_info &labelled = typeid(LO_LabeledLook);
    // The answers differ from getLook's: kinds 17 and 44 have no look there but get a text look
    // here, and a kind with no style of its own, such as 1000, falls back to set 20. No style has
    // the 0x80 bit, so each result is the caller's to delete.
    struct Case
    {
        int kind;
        const std::type_info *cls;
        int set;
        unsigned style;
        // False for 18, 19, 39 and 40, where neither the text nor the justification passed in
        // reaches the look. Kinds 14, 45 and 48 keep the text but still end with justification 0.
        bool keepsText;
        int justification;
        int placement;      // labelled looks
    } cases[] = {
        {1, &text, 0, 0x07, true, 4, 0},       {2, &text, 0, 0x07, true, 4, 0},
        {3, &text, 0, 0x07, true, 4, 0},       {5, &text, 2, 0x07, true, 4, 0},
        {8, &text, 6, 0x07, true, 4, 0},       {10, &text, 6, 0x07, true, 4, 0},
        {9, &labelled, 0, 0x05, true, 4, 0},   {11, &labelled, 8, 0x07, true, 4, 2},
        {12, &command, 18, 0x1F, true, 4, 0},  {13, &labelled, 18, 0x1F, true, 4, 0},
        {14, &command, 18, 0x1F, true, 0, 0},  {17, &text, 0, 0x06, true, 4, 0},
        {18, &text, 9, 0x03, false, 0, 0},     {19, &text, 10, 0x03, false, 0, 0},
        {37, &text, 12, 0x07, true, 4, 0},     {43, &text, 12, 0x07, true, 4, 0},
        {38, &labelled, 0, 0x05, true, 4, 0},  {39, &text, 13, 0x03, false, 0, 0},
        {40, &text, 14, 0x07, false, 0, 0},    {44, &text, 16, 0x07, true, 4, 0},
        {45, &labelled, 6, 0x07, true, 0, 2},  {48, &labelled, 6, 0x07, true, 0, 2},
        {4, &text, 20, 0x07, true, 4, 0},      {20, &text, 20, 0x07, true, 4, 0},
        {53, &text, 20, 0x07, true, 4, 0},     {1000, &text, 20, 0x07, true, 4, 0},
    };
    EXPECT_EQ(looks->createTextLook(0, "Play", 4), nullptr);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.kind);
        LookPtr look(looks->createTextLook(c.kind, "Play", 4));
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(typeid(*look), *c.cls);
        EXPECT_EQ(look->getAttributes(), set(c.set));
        EXPECT_EQ(look->getKind(), c.style);
        // Relies on every class in the table being LO_Text or derived from it; a row with another
        // class would make this cast invalid.
        const LO_Text &t = static_cast<const LO_Text &>(*look);
        EXPECT_EQ(textOf(t), c.keepsText ? "Play" : "");
        EXPECT_EQ(t.getJustification(), c.justification);
        int h, v;
        t.getMargins(h, v);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(v, 1);
        if (*c.cls != labelled)
            continue;
        const LO_LabeledLook &l = static_cast<const LO_LabeledLook &>(*look);
        EXPECT_EQ(l.getPlacement(), c.placement);
        // The decals of the shared kinds are the shared looks.
        if (c.kind == 11)
        {
            // Kind 11's own look from getLook is a plain one, so its label carries the menu arrow
            // instead.
            EXPECT_EQ(l.getLook(), looks->getMenuArrowDecal());
        }
        else if (c.kind != 13)
        {
            // Reached by kinds 9, 38, 45 and 48, all shared, so getLook returns the existing
            // object. Kind 13 needs its own branch because getLook builds a new look for it on
            // each call, which could never match and would leak here.
            EXPECT_EQ(l.getLook(), looks->getLook(c.kind));
        }
        else
        {
            ASSERT_NE(l.getLook(), nullptr);
            EXPECT_EQ(typeid(*l.getLook()), typeid(LO_CheckDecal));
            EXPECT_FALSE(l.getLook()->hasKindFlag(LO_Look::KIND_SHARED));
        }
    }

    // The menu arrow: one shared right arrow of set 12.
    LO_Look *arrow = looks->getMenuArrowDecal();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(looks->getMenuArrowDecal(), arrow);
    ASSERT_EQ(typeid(*arrow), typeid(LO_FlatArrowDecal));
    EXPECT_EQ(static_cast<LO_FlatArrowDecal *>(arrow)->getDirection(), 3);
    EXPECT_EQ(arrow->getAttributes(), set(12));
    // Kind 48 has the same class, direction and set but the style 0x87, so the menu arrow is a
    // separate object from that kind's look.
    EXPECT_EQ(arrow->getKind(), 0x85u);

    // A toggle's labelled look does not take its shared check mark along.
    LO_Look *check = looks->getLook(SI_Looks::TOGGLE);
    ASSERT_NE(check, nullptr);
    delete looks->createTextLook(SI_Looks::TOGGLE, "On", 0);
    EXPECT_EQ(looks->getLook(SI_Looks::TOGGLE), check);
    // An equal pointer alone does not prove that the look survived, so its contents are read again
    // after the delete.
    EXPECT_EQ(check->getKind(), 0x87u);
    EXPECT_EQ(typeid(*check), typeid(LO_CheckDecalIcon));
}

TEST_F(SILooks, CreateIconLook)
{
    // Kinds 1 to 37 in this table use the same set as their look from getLook. Kind 9 does not: it
    // has set 9 there but gets the fallback set 20 here, as do 17 and 1000.
    struct Case
    {
        int kind;
        int set;
        unsigned style;
    } cases[] = {
        {1, 0, 0x07},  {2, 1, 0x07},  {3, 2, 0x07},   {8, 6, 0x07},    {10, 7, 0x07},
        {11, 8, 0x07}, {12, 18, 0x1F}, {37, 12, 0x07}, {49, 0, 0x04},  {9, 20, 0x07},
        {17, 20, 0x07}, {1000, 20, 0x07},
    };
    SI_Icons *icons = SI_Icons::get();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.kind);
        LookPtr look(looks->createIconLook(c.kind, "VCR/Stop"));
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(typeid(*look), typeid(LO_Icon));
        const LO_Icon &icon = static_cast<const LO_Icon &>(*look);
        EXPECT_EQ(icon.getDescription(), icons->getIcon(UT_CharString("VCR/Stop")));
        EXPECT_EQ(icon.getAttributes(), set(c.set));
        EXPECT_EQ(icon.getKind(), c.style);
        // Ties the name to a picture: the catalogue entry VCR/Stop must lead to the very
        // VCRStop.tiff registered in SetUp.
        EXPECT_EQ(icon.getIcon(0), picture("VCRStop.tiff"));
    }
    EXPECT_EQ(looks->createIconLook(0, "VCR/Stop"), nullptr);
    // The first part of a known name is not enough; it fails just as an unknown name does.
    EXPECT_EQ(looks->createIconLook(1, "VCR"), nullptr);
    EXPECT_EQ(looks->createIconLook(1, "No Such Set"), nullptr);
}

TEST_F(SILooks, CreateIconLabelLook)
{
    struct Case
    {
        int kind;
        int set;
        unsigned style;
        // The icon has its own set and style, apart from the label's. For kind 11 the label has
        // set 8 and style 0x07, its icon set 6 and style 0x00.
        int decalSet;
        unsigned decalStyle;
    } cases[] = {
        {1, 0, 0x07, 0, 0x07},   {3, 2, 0x07, 0, 0x07},  {8, 6, 0x07, 0, 0x07},
        {10, 7, 0x07, 0, 0x07},  {12, 18, 0x1F, 0, 0x07}, {44, 16, 0x07, 0, 0x07},
        {11, 8, 0x07, 6, 0x00},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Placement 2 and justification 4 differ on purpose of the check: were the two arguments
        // swapped on the way, both comparisons below would fail.
        LookPtr look(looks->createIconLabelLook(c.kind, "Stop", "VCR/Stop", 2, 4));
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(typeid(*look), typeid(LO_LabeledLook));
        const LO_LabeledLook &l = static_cast<const LO_LabeledLook &>(*look);
        EXPECT_EQ(textOf(l), "Stop");
        EXPECT_EQ(l.getAttributes(), set(c.set));
        EXPECT_EQ(l.getKind(), c.style);
        EXPECT_EQ(l.getPlacement(), 2);
        EXPECT_EQ(l.getJustification(), 4);
        ASSERT_NE(l.getLook(), nullptr);
        ASSERT_EQ(typeid(*l.getLook()), typeid(LO_Icon));
        EXPECT_EQ(l.getLook()->getAttributes(), set(c.decalSet));
        EXPECT_EQ(l.getLook()->getKind(), c.decalStyle);

        // A set the catalogue lacks: the labelled look without a decal.
        LookPtr bare(looks->createIconLabelLook(c.kind, "Stop", "No Such Set", 2, 4));
        ASSERT_NE(bare, nullptr);
        // Unlike createIconLook, which returns null for an unknown icon, the label is still worth
        // showing alone.
        EXPECT_EQ(static_cast<const LO_LabeledLook &>(*bare).getLook(), nullptr);
    }
    // There is no fallback here: kinds 2, 9, 37, 49 and 1000 get a look from createIconLook, and 5
    // from createTextLook, yet all of them give null.
    for (int kind : {0, 2, 5, 9, 37, 49, 1000})
        EXPECT_EQ(looks->createIconLabelLook(kind, "Stop", "VCR/Stop", 2, 4), nullptr) << kind;
}
