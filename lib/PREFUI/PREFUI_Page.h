#ifndef PREFUI_Page_h
#define PREFUI_Page_h

// The pages of the value editor below the preference list, and which page
// edits a row, by the row's editor code and value type (PREF_Template).
class PREFUI_Page
{
public:
    enum
    {
        EMPTY = 0,
        NUMBER = 1,
        STRING = 2,
        COLOR = 3,
        BOOL = 4,
        FILE = 5,
        USERTIME = 6,
        HOTKEY = 7,
        GLOBAL = 8,
        COUNT = 9
    };

    // File-browser codes 0-2 the file page, 3 the time style, 4 the hot
    // key, 7 the global; plain (8) by the type; 5, 6 and others none.
    static int choose(int kind, int type);
};

#endif
