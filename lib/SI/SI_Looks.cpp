/*
 * Turns a look kind into a look object by way of a constant table that gives each kind its
 * attribute set, style, sharing and maker function. getLook reads the table and keeps shared looks
 * in a slot per kind, while the create functions choose sets and styles in switches of their own
 * and build a new look on each call. Text and labelled looks can take their decals from getLook,
 * so they may refer to a shared look. The single catalogue exists between start and stop, and the
 * attribute list and icon catalogue are looked up at the moment a look is made.
 */
#include "SI_Looks.h"

#include "LO_AttributesList.h"
#include "LO_CenterRange.h"
#include "LO_CheckDecal.h"
#include "LO_CheckDecalIcon.h"
#include "LO_ComplexWidget.h"
#include "LO_FlatArrowDecal.h"
#include "LO_Gradient.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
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
#include "SI_Icons.h"
#include "UT_CharString.h"
#include "UT_Color.h"

namespace {

SI_Looks *theLooks = nullptr;

constexpr unsigned theSharedBit = LO_Look::KIND_SHARED;

LO_Attributes *
attributeSet(int n)
{
    // Gives null while no attribute list runs; the makers hand that null on to the look's
    // constructor as it is.
    LO_AttributesList *list = LO_AttributesList::get();
    return list ? list->getAttributes(n) : nullptr;
}

// Makers of the looks of the table: the attribute set and style come from
// the row, the rest from the maker.
typedef LO_Look *(*Maker)(LO_Attributes *attributes, unsigned style);

LO_Look *
makePlain(LO_Attributes *attributes, unsigned style)
{
    return new LO_Look(attributes, style);
}

// A text look without text, margins 2 and v, justification j.
template <int v, int j>
LO_Look *
makeEmptyText(LO_Attributes *attributes, unsigned style)
{
    return new LO_Text(nullptr, attributes, 2, v, j, style);
}

// A look of class L from the attribute set and style alone.
template <class L>
LO_Look *
makeLook(LO_Attributes *attributes, unsigned style)
{
    return new L(attributes, style);
}

// A look of class L whose first argument is a direction or orientation.
template <class L, int arg>
LO_Look *
makeWith(LO_Attributes *attributes, unsigned style)
{
    return new L(arg, attributes, style);
}

// The check mark drawn from the icon sets "CheckMarkX" (small) and
// "CheckMarkBigX" (large).
LO_Look *
makeCheckIcon(LO_Attributes *attributes, unsigned style)
{
    SI_Icons *icons = SI_Icons::get();
    // Without an icon catalogue both descriptions are null and the decal is still made.
    LO_IconDescription *small = icons ? icons->getIcon(UT_CharString("CheckMarkX")) : nullptr;
    LO_IconDescription *large = icons ? icons->getIcon(UT_CharString("CheckMarkBigX")) : nullptr;
    return new LO_CheckDecalIcon(small, large, attributes, style);
}

// A ramp from black to the colour (RGB components r, g, b).
template <int r, int g, int b, bool vertical>
LO_Look *
makeRamp(LO_Attributes *attributes, unsigned style)
{
    // The components are ints because floating-point template arguments are not accepted before
    // C++20; 0 and 1 are enough for the ramps of the table.
    return new LO_Gradient(UT_Color::RGB, UT_Color(UT_Color::RGB, 0, 0, 0),
                           UT_Color(UT_Color::RGB, float(r), float(g), float(b)), attributes,
                           vertical, style);
}

// A gradient whose ramp the widget sets.
template <bool vertical>
LO_Look *
makeOpenGradient(LO_Attributes *attributes, unsigned style)
{
    return new LO_Gradient(nullptr, attributes, vertical, style);
}

LO_Look *
makePickLine(LO_Attributes *attributes, unsigned style)
{
    return new LO_PickLine(attributes, style, 0, 1);
}

// One line of the look table. A row's position is its kind, so rows must stay in the order of the
// Kind enum, and a new kind needs its row at the matching index.
struct Row
{
    int attributeSet;   // -1: no look
    unsigned style;
    // Must agree with bit 0x80 of the style, as it does in each row: getLook decides by this flag
    // whether to cache, while deleteUnlessShared decides by the bit whether it may delete.
    bool shared;
    Maker maker;
};

constexpr bool SHARED = true;
constexpr bool NEW = false;

// The look kinds 0 to 53.
const Row theKinds[SI_Looks::NUM_KINDS] = {
    /*  0 NONE */ {-1, 0, NEW, nullptr},
    /*  1 PANEL */ {0, 0x83, SHARED, makePlain},
    /*  2 LIST */ {1, 0x83, SHARED, makePlain},
    /*  3 LIST_AREA */ {2, 0x83, SHARED, makePlain},
    /*  4 PANEL_ALT */ {4, 0x83, SHARED, makePlain},
    /*  5 CONTAINER */ {3, 0x83, SHARED, makePlain},
    /*  6 COMPLEX_WIDGET */ {5, 0x87, SHARED, makeLook<LO_ComplexWidget>},
    /*  7 MENU_BAR */ {4, 0x83, SHARED, makePlain},
    /*  8 BUTTON */ {6, 0x87, SHARED, makePlain},
    /*  9 TOGGLE */ {9, 0x87, SHARED, makeCheckIcon},
    /* 10 OPTION_MENU_BUTTON */ {7, 0x87, SHARED, makePlain},
    /* 11 MENU_BUTTON */ {8, 0x87, SHARED, makePlain},
    /* 12 MENU_ITEM */ {18, 0x07, NEW, makePlain},
    /* 13 MENU_TOGGLE */ {18, 0x00, NEW, makeLook<LO_CheckDecal>},
    /* 14 SUBMENU_ITEM */ {0, 0x07, NEW, makeWith<LO_FlatArrowDecal, 3>},
    /* 15 CHOOSER_ROW */ {0, 0x8F, SHARED, makeEmptyText<0, 0>},
    /* 16 CHOOSER_CELL */ {0, 0x87, SHARED, makeEmptyText<1, 1>},
    /* 17 LABEL */ {-1, 0, NEW, nullptr},
    /* 18 TEXT_FIELD */ {9, 0x83, SHARED, makeEmptyText<1, 0>},
    /* 19 TEXT_FIELD_ALT */ {10, 0x87, SHARED, makeEmptyText<1, 0>},
    /* 20 SCROLL_BAR */ {2, 0x83, SHARED, makePlain},
    /* 21 SCROLL_BAR_ALT */ {2, 0x83, SHARED, makePlain},
    /* 22 SCROLL_THUMB_H */ {12, 0x87, SHARED, makeWith<LO_ScrollBarThumb, 0>},
    /* 23 SCROLL_THUMB_V */ {12, 0x87, SHARED, makeWith<LO_ScrollBarThumb, 1>},
    /* 24 INFINITE_SLIDER_H */ {4, 0x07, NEW, makeWith<LO_SliderInfinite, 0>},
    /* 25 INFINITE_SLIDER_V */ {4, 0x07, NEW, makeWith<LO_SliderInfinite, 1>},
    /* 26 SPLIT_RANGE */ {11, 0x07, NEW, makeLook<LO_SplitRange>},
    /* 27 THUMB */ {12, 0x87, SHARED, makeLook<LO_Thumb>},
    /* 28 TIME_SLIDER */ {15, 0x07, NEW, makePlain},
    /* 29 SLIDER_BUTTON */ {12, 0x87, SHARED, makeLook<LO_SliderButtonDecal>},
    /* 30 RED_RAMP */ {15, 0x07, NEW, makeRamp<1, 0, 0, false>},
    /* 31 GREEN_RAMP */ {15, 0x07, NEW, makeRamp<0, 1, 0, false>},
    /* 32 BLUE_RAMP */ {15, 0x07, NEW, makeRamp<0, 0, 1, false>},
    /* 33 GREY_RAMP_H */ {15, 0x07, NEW, makeRamp<1, 1, 1, false>},
    /* 34 GREY_RAMP_V */ {15, 0x07, NEW, makeRamp<1, 1, 1, true>},
    /* 35 GRADIENT_H */ {15, 0x07, NEW, makeOpenGradient<false>},
    /* 36 GRADIENT_V */ {15, 0x07, NEW, makeOpenGradient<true>},
    /* 37 INSET_BUTTON */ {12, 0x87, SHARED, makePlain},
    /* 38 INSET_TOGGLE */ {13, 0x87, SHARED, makeCheckIcon},
    /* 39 VALUE_FIELD */ {13, 0x83, SHARED, makeEmptyText<1, 0>},
    /* 40 VALUE_FIELD_ALT */ {14, 0x87, SHARED, makeEmptyText<1, 0>},
    /* 41 SLIDER */ {15, 0x03, NEW, makeLook<LO_SplitRange>},
    /* 42 RANGE */ {15, 0x07, NEW, makeLook<LO_CenterRange>},
    /* 43 INSET_MENU_BUTTON */ {20, 0x07, NEW, makePlain},
    /* 44 TOOL_LABEL */ {-1, 0, NEW, nullptr},
    /* 45 ARROW_UP */ {12, 0x87, SHARED, makeWith<LO_FlatArrowDecal, 0>},
    /* 46 ARROW_DOWN */ {12, 0x87, SHARED, makeWith<LO_FlatArrowDecal, 1>},
    /* 47 ARROW_LEFT */ {12, 0x87, SHARED, makeWith<LO_FlatArrowDecal, 2>},
    /* 48 ARROW_RIGHT */ {12, 0x87, SHARED, makeWith<LO_FlatArrowDecal, 3>},
    /* 49 BARE_ICON */ {20, 0x07, NEW, makePlain},
    /* 50 SEPARATOR_H */ {0, 0x80, SHARED, makeWith<LO_SeparatorDecal, 0>},
    /* 51 SEPARATOR_V */ {0, 0x80, SHARED, makeWith<LO_SeparatorDecal, 1>},
    /* 52 PICK_BOX */ {20, 0x07, NEW, makeLook<LO_PickBox>},
    /* 53 PICK_LINE */ {20, 0x07, NEW, makePickLine},
};

// Kinds past the table: a new plain look.
constexpr Row theOtherKind = {20, 0x07, NEW, makePlain};

// The menu arrow decal: a right arrow of set 12, shared.
constexpr Row theMenuArrow = {12, 0x85, SHARED, makeWith<LO_FlatArrowDecal, 3>};

const Row &
rowOf(int kind)
{
    // Negative kinds and kinds from NUM_KINDS up share one fallback row. That row is not shared,
    // which also keeps such kinds away from the cache array.
    return kind >= 0 && kind < SI_Looks::NUM_KINDS ? theKinds[kind] : theOtherKind;
}

LO_Look *
makeRow(const Row &row)
{
    // The rows with set -1 have no maker and give null here, before the attribute list is asked
    // for set -1.
    return row.maker ? row.maker(attributeSet(row.attributeSet), row.style) : nullptr;
}

// The attribute set and style of icon looks by kind.
void
iconStyle(int kind, int &attributes, unsigned &style)
{
    // These pairs are kept apart from the look table and do not match it everywhere: kind 49 has
    // set 20 and style 0x07 there, but set 0 and style 0x04 here. Kind 12 gets 0x1F, which is 0x07
    // with the bits 0x18 that createTextLook adds to menu items.
    style = 0x07;
    switch (kind)
    {
    case 1: attributes = 0; break;
    case 2: attributes = 1; break;
    case 3: attributes = 2; break;
    case 8: attributes = 6; break;
    case 10: attributes = 7; break;
    case 11: attributes = 8; break;
    case 12: attributes = 18; style = 0x1F; break;
    case 37: attributes = 12; break;
    case 49: attributes = 0; style = 0x04; break;
    default: attributes = 20; break;
    }
}

void
deleteUnlessShared(LO_Look *look)
{
    // For a look that was received from a create function and is not wanted after all. A shared
    // look stays, since the catalogue deletes it in its destructor; null is accepted.
    if (look && !look->hasKindFlag(theSharedBit))
        delete look;
}

} // namespace

bool
SI_Looks::start()
{
    // A second start keeps the running catalogue and the looks it has made.
    if (!theLooks)
        theLooks = new SI_Looks();
    return theLooks != nullptr;
}

void
SI_Looks::stop()
{
    // Deleting null does nothing, so stop may be called without a start or twice. The pointer is
    // cleared so that get() returns null and a later start makes a new, empty catalogue.
    delete theLooks;
    theLooks = nullptr;
}

SI_Looks *
SI_Looks::get()
{
    return theLooks;
}

LO_Look *
SI_Looks::lookOf(int kind)
{
    // Ownership follows the kind, as with getLook: for a kind that is not shared, the caller has
    // to delete the result.
    SI_Looks *looks = get();
    return looks ? looks->getLook(kind) : nullptr;
}

SI_Looks::SI_Looks()
{
    // The array has no initializer in the class, and getLook takes any slot that is not null for a
    // finished look, so the slots must be cleared before first use.
    for (LO_Look *&look : myShared)
        look = nullptr;
}

SI_Looks::~SI_Looks()
{
    for (LO_Look *&look : myShared)
    {
        delete look;
        look = nullptr;
    }
    delete myMenuArrow;
    myMenuArrow = nullptr;
}

SI_Looks::KindInfo
SI_Looks::getKindInfo(int kind)
{
    // Needs no running catalogue, as it reads just the constant table. A kind of 54 reports the
    // fallback row: set 20, style 0x07, not shared.
    const Row &row = rowOf(kind);
    return KindInfo{row.attributeSet, row.style, row.shared};
}

LO_Look *
SI_Looks::getLook(int kind)
{
    const Row &row = rowOf(kind);
    if (row.attributeSet < 0)
        return nullptr;
    // Each call makes another look here, and the catalogue keeps no pointer to it.
    if (!row.shared)
        return makeRow(row);
    // The index is in range because kinds outside the table have the unshared fallback row and
    // have returned above. The look is made with the attribute set found at this moment, so a
    // request before the attribute list runs would cache a look made with a null set.
    LO_Look *&cached = myShared[kind];
    if (!cached)
        cached = makeRow(row);
    return cached;
}

LO_Look *
SI_Looks::getMenuArrowDecal()
{
    // Has a slot of its own because its style, 0x85, differs from the 0x87 of the right arrow in
    // the table, kind 48.
    if (!myMenuArrow)
        myMenuArrow = makeRow(theMenuArrow);
    return myMenuArrow;
}

LO_Look *
SI_Looks::createTextLook(int kind, const char *text, int justification)
{
    LO_Look *look = nullptr;
    // The common case: margins 2 and 1, style 0x07 and the caller's justification. The cases below
    // then add or remove style bits through setKind.
    auto textLook = [&](int set) {
        return new LO_Text(text, attributeSet(set), 2, 1, justification, 0x07);
    };
    auto labelled = [&](LO_Look *decal, int set, int just, int placement) {
        return new LO_LabeledLook(text, decal, attributeSet(set), just, placement, 0x07);
    };
    switch (kind)
    {
    case NONE:
        return nullptr;
    case PANEL:
    case LIST:
    case LIST_AREA:
        // These three kinds share set 0 for their text, although their icon looks use sets 0, 1
        // and 2.
        look = textLook(0);
        break;
    case CONTAINER:
        look = textLook(2);
        break;
    case BUTTON:
    case OPTION_MENU_BUTTON:
        look = textLook(6);
        look->setKind(look->getKind() | 0x04);
        break;
    case TOGGLE:
    case INSET_TOGGLE:
        // The decal is the shared check mark of the kind, so many toggles refer to one object.
        // Starting from 0x07, the or changes nothing and the mask removes 0x02, which leaves 0x05.
        look = labelled(getLook(kind), 0, justification, 0);
        look->setKind((look->getKind() | 0x04) & ~0x02u);
        break;
    case MENU_BUTTON:
    {
        // The typed pointer is kept because setPlacement is called on the labelled look. The
        // placement of 0 given at construction is replaced by 2 two lines further down.
        LO_LabeledLook *menu = labelled(getMenuArrowDecal(), 8, justification, 0);
        menu->setKind(menu->getKind() | 0x04);
        menu->setPlacement(2);
        look = menu;
        break;
    }
    case MENU_ITEM:
    case SUBMENU_ITEM:
        // A submenu item ignores the caller's justification and uses 0. Adding 0x18 to the style
        // 0x07 gives 0x1F, the style createIconLabelLook uses for menu items.
        look = new LO_TextCommand(text, attributeSet(18), 2, 1,
                                  kind == MENU_ITEM ? justification : 0, 0x07);
        look->setKind(look->getKind() | 0x18);
        break;
    case MENU_TOGGLE:
        // Unlike the toggles above, kind 13 is not shared, so each menu toggle gets a check decal
        // of its own.
        look = labelled(getLook(MENU_TOGGLE), 18, justification, 0);
        look->setKind(look->getKind() | 0x18);
        break;
    case LABEL:
        look = textLook(0);
        // Clears the lowest style bit: 0x07 becomes 0x06. The table has no look for this kind, so
        // this is where labels get theirs.
        look->setKind(look->getKind() & ~0x01u);
        break;
    case TEXT_FIELD:
        // The field kinds 18, 19, 39 and 40 start without text: the text and justification
        // arguments are not used for them, and the caller has to set the text on the look.
        look = new LO_Text(nullptr, attributeSet(9), 2, 1, 0, 0x03);
        break;
    case TEXT_FIELD_ALT:
        look = new LO_Text(nullptr, attributeSet(10), 2, 1, 0, 0x03);
        break;
    case INSET_BUTTON:
    case INSET_MENU_BUTTON:
        look = textLook(12);
        look->setKind(look->getKind() | 0x04);
        break;
    case VALUE_FIELD:
        look = new LO_Text(nullptr, attributeSet(13), 2, 1, 0, 0x03);
        break;
    case VALUE_FIELD_ALT:
        look = new LO_Text(nullptr, attributeSet(14), 2, 1, 0, 0x07);
        break;
    case TOOL_LABEL:
        look = textLook(16);
        break;
    case ARROW_UP:
    case ARROW_DOWN:
    case ARROW_LEFT:
    case ARROW_RIGHT:
        // The shared arrow of the kind becomes the decal of a labelled look in set 6; the caller's
        // justification is replaced by 0.
        look = labelled(getLook(kind), 6, 0, 2);
        break;
    default:
        // Takes the kinds without a case of their own, such as 4 or 7, as well as kinds outside
        // the table, so that every kind but 0 yields a look.
        look = textLook(20);
        break;
    }
    return look;
}

LO_Look *
SI_Looks::createIconLook(int kind, const char *iconSet)
{
    SI_Icons *icons = SI_Icons::get();
    // Kind 0 has to be turned away here, because iconStyle would give it the default set 20.
    if (kind == NONE || !icons)
        return nullptr;
    int attributes;
    unsigned style;
    iconStyle(kind, attributes, style);
    return icons->createIconLook(iconSet, attributes, style);
}

LO_Look *
SI_Looks::createIconLabelLook(int kind, const char *text, const char *iconSet, int placement,
                              int justification)
{
    int attributes;
    unsigned style = 0x07;
    switch (kind)
    {
    // A third choice of sets, separate from the two above: a list area has set 2 here but set 0 in
    // createTextLook. A change to a kind's set has to be made in each place.
    case PANEL: attributes = 0; break;
    case LIST_AREA: attributes = 2; break;
    case BUTTON: attributes = 6; break;
    case OPTION_MENU_BUTTON: attributes = 7; break;
    case MENU_BUTTON: attributes = 8; break;
    case MENU_ITEM: attributes = 18; style = 0x1F; break;
    case TOOL_LABEL: attributes = 16; break;
    default:
        // Nothing is made for the other kinds, not even the decal.
        return nullptr;
    }
    // The decal is made in the panel style whatever the kind; the kind's own set goes to the
    // labelled look around it.
    LO_Look *decal = createIconLook(PANEL, iconSet);
    if (kind == MENU_BUTTON)
    {
        // A menu button needs its icon in set 6 with style 0, a pair iconStyle does not offer, so
        // the panel decal is dropped and the icon catalogue is asked directly. Without this delete
        // the first decal would be left with no owner.
        deleteUnlessShared(decal);
        SI_Icons *icons = SI_Icons::get();
        decal = icons ? icons->createIconLook(iconSet, 6, 0x00) : nullptr;
    }
    // A null decal is passed on, so a missing icon set still gives a look with the text.
    return new LO_LabeledLook(text, decal, attributeSet(attributes), justification, placement,
                              style);
}
