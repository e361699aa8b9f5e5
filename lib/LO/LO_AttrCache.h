#ifndef LO_AttrCache_h
#define LO_AttrCache_h

#include "PREF_Singleton.h"
#include "UT_Color.h"

class PREF_Template;
class RE_Font;

// The theme: "User Interface/UI Themes/Current Look Settings" decoded into
// 44 colours and 6 fonts, addressed by index, on every change of the group.
// An unreadable colour item is magenta; a font item that is missing or that
// the font list cannot resolve is the 12-pixel medium helvetica. A missing
// group leaves everything as it was (magenta and no fonts at first).
//
// The attribute lists listen to the cache and refill their sets when the
// cache passes the group's change on. One instance, between start and
// stop. Main thread only.
class LO_AttrCache : public PREF_Singleton<LO_AttrCache>
{
public:
    enum
    {
        BASE_BACKGROUND = 0,
        BASE_FOREGROUND,
        BUTTON_BACKGROUND,
        BUTTON_FOREGROUND,
        EDIT_FIELD_BACKGROUND,
        EDIT_FIELD_FOREGROUND,
        SLIDER_BACKGROUND,
        SLIDER_FOREGROUND,
        HELP,
        TITLE_BACKGROUND,
        TITLE_FOREGROUND,
        NUM_COLORS = 44
    };
    enum
    {
        BASE_FONT = 0,
        TITLE_FONT,
        SCALING_FONT_NORMAL,
        SCALING_FONT_MEDIUM,
        SCALING_FONT_SMALL,
        SCALING_FONT_VERY_SMALL,
        NUM_FONTS = 6
    };

    // Declares the group below "User Interface/UI Themes" and makes the
    // instance; true when it exists.
    static bool start();

    // The group path and the preference key of a colour or font index.
    static const char *getGroupName();
    static const char *getColorKey(int index);
    static const char *getFontKey(int index);
    // The index of the colour with that preference key; -1 when there is none.
    static int findColorIndex(const char *key);

    ~LO_AttrCache() override;

    void prefChanged() override;

    // index 0 to 43; magenta outside.
    const UT_Color &getColor(int index) const;
    // index 0 to 5; null outside.
    RE_Font *getFont(int index) const;
    // The largest scaling font whose height fits: normal, medium, small,
    // else the very small one without testing it; null as soon as a font
    // of the chain is missing.
    RE_Font *getScaledFont(int height) const;

private:
    explicit LO_AttrCache(const PREF_Template &groupTemplate);

    UT_Color myColors[NUM_COLORS];
    RE_Font *myFonts[NUM_FONTS];
};

#endif
