#ifndef UT_PopupHelpEntry_h
#define UT_PopupHelpEntry_h

// One row of pop-up help: the key a widget carries, the name of the longer
// help document (may be empty or null) and the short pop-up text. Tables of
// entries end with a row whose key is null.
struct UT_PopupHelpEntry
{
    const char *key;
    const char *document;
    const char *text;
};

#endif
