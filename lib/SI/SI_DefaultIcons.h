#ifndef SI_DefaultIcons_h
#define SI_DefaultIcons_h

#include "PREF_Template.h"

// The default icon theme: one constant tree of the icon sets the program
// knows without any theme, below "User Interface/UI Themes/Current Icons".
// Each row is a group or a set at a depth; the rows after a group that lie
// one level deeper are its members. A set names the picture file of each
// state that has a default ("Disabled", "Normal", "Selected"); the other
// states and the transparent colour take the catalogue's defaults.
//
// The categories keep the order of the list (it shows in preference files
// and the preference editor), as do the members of every group.
class SI_DefaultIcons
{
public:
    struct Row
    {
        int depth;
        const char *name;
        // The state files; all null for a group.
        const char *disabled;
        const char *normal;
        const char *selected;
    };

    // The rows, categories at depth 0.
    static const Row *getRows();
    static int getNumRows();

    // The category declarations, in row order: every group and set a
    // group declaration (label name + " List", flags 8), every state a
    // text value with the file as its default (empty label, flags 8). Built
    // once, on first use, and kept until the program ends.
    static const PREF_Template::List &getCategories();
    // The root declaration "Current Icons" ("Icons Settings", flags 6) over
    // the categories.
    static PREF_Template makeRootTemplate();

    static const char *getRootName() { return "Current Icons"; }
    static const char *getParentPath() { return "User Interface/UI Themes"; }
    // "User Interface/UI Themes/Current Icons".
    static const char *getRootPath() { return "User Interface/UI Themes/Current Icons"; }
};

#endif
