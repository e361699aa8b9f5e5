#ifndef SI_Looks_h
#define SI_Looks_h

class LO_Look;

// The look catalogue of the standard widgets: a widget names the look it
// wants by a look kind and gets the look class, attribute set (an index
// into the application's attribute list) and style of that kind. Looks
// that hold nothing per widget are made once per kind, carry the shared
// style bit 0x80 and belong to the catalogue; all others are made for each
// request and belong to the caller. Text, icon and labelled icon looks are
// always made anew, in the style of a kind.
//
// One catalogue, between start and stop; shared looks are made on first
// request, after the attribute list and the icon catalogue have started.
// Main thread only.
class SI_Looks
{
public:
    enum Kind
    {
        NONE = 0,
        PANEL = 1,
        LIST = 2,
        LIST_AREA = 3,
        PANEL_ALT = 4,
        CONTAINER = 5,
        COMPLEX_WIDGET = 6,
        MENU_BAR = 7,
        BUTTON = 8,
        TOGGLE = 9,
        OPTION_MENU_BUTTON = 10,
        MENU_BUTTON = 11,
        MENU_ITEM = 12,
        MENU_TOGGLE = 13,
        SUBMENU_ITEM = 14,
        CHOOSER_ROW = 15,
        CHOOSER_CELL = 16,
        LABEL = 17,
        TEXT_FIELD = 18,
        TEXT_FIELD_ALT = 19,
        SCROLL_BAR = 20,
        SCROLL_BAR_ALT = 21,
        SCROLL_THUMB_H = 22,
        SCROLL_THUMB_V = 23,
        INFINITE_SLIDER_H = 24,
        INFINITE_SLIDER_V = 25,
        SPLIT_RANGE = 26,
        THUMB = 27,
        TIME_SLIDER = 28,
        SLIDER_BUTTON = 29,
        RED_RAMP = 30,
        GREEN_RAMP = 31,
        BLUE_RAMP = 32,
        GREY_RAMP_H = 33,
        GREY_RAMP_V = 34,
        GRADIENT_H = 35,
        GRADIENT_V = 36,
        INSET_BUTTON = 37,
        INSET_TOGGLE = 38,
        VALUE_FIELD = 39,
        VALUE_FIELD_ALT = 40,
        SLIDER = 41,
        RANGE = 42,
        INSET_MENU_BUTTON = 43,
        TOOL_LABEL = 44,
        ARROW_UP = 45,
        ARROW_DOWN = 46,
        ARROW_LEFT = 47,
        ARROW_RIGHT = 48,
        BARE_ICON = 49,
        SEPARATOR_H = 50,
        SEPARATOR_V = 51,
        PICK_BOX = 52,
        PICK_LINE = 53,
        NUM_KINDS = 54
    };

    // Makes the catalogue with no look made yet; true when it exists.
    static bool start();
    // Deletes the catalogue and every shared look it made; widgets that
    // still hold shared looks must be gone by then.
    static void stop();
    // Null before start and after stop.
    static SI_Looks *get();
    // The look of the kind from the running catalogue (as getLook); null
    // without one.
    static LO_Look *lookOf(int kind);

    ~SI_Looks();
    SI_Looks(const SI_Looks &) = delete;
    SI_Looks &operator=(const SI_Looks &) = delete;

    // The look of the kind: the shared one, made on first request, or a new
    // one for the caller. Null for the kinds without a look (0, 17, 44);
    // kinds past the table give a new plain look of set 20, style 0x07.
    LO_Look *getLook(int kind);
    // A new text or labelled look with the text, in the style of the kind;
    // null for kind 0.
    LO_Look *createTextLook(int kind, const char *text, int justification);
    // A new icon look of the set in the style of the kind; null for kind 0,
    // a set the icon catalogue lacks or without the catalogue.
    LO_Look *createIconLook(int kind, const char *iconSet);
    // A new labelled look with the set's icon (attribute set 0, style 0x07;
    // for kind 11 set 6, style 0) as its decal, none where the catalogue
    // lacks the set. Null for every kind but 1, 3, 8, 10, 11, 12 and 44.
    LO_Look *createIconLabelLook(int kind, const char *text, const char *iconSet,
                                 int placement, int justification);
    // The shared right arrow of menu buttons' text looks.
    LO_Look *getMenuArrowDecal();

    // What a kind's row of the table holds, for the table's readers.
    struct KindInfo
    {
        int attributeSet;   // -1: the kind has no look
        unsigned style;
        bool shared;
    };
    static KindInfo getKindInfo(int kind);

private:
    SI_Looks();

    LO_Look *myShared[NUM_KINDS];
    LO_Look *myMenuArrow = nullptr;
};

#endif
