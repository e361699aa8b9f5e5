#ifndef UI_DefaultHotKeys_h
#define UI_DefaultHotKeys_h

class PREF_Template;

// The application's default key strokes: the declarations of the groups
// "Context Sensitive" and "Global" below "User Interface/Hot Keys", one
// text value per command that has a default, named after the command and
// filed in the group of its command context ("Display", "Movement",
// "Window") or of its hot-key context ("Worksheet/Node" is "Node" inside
// "Worksheet"). Every list is sorted by name, groups among values. The
// preference cache makes what the user's preferences lack from them, so a
// stored stroke wins and a missing one falls back to its default.
class UI_DefaultHotKeys
{
public:
    static const PREF_Template &getContextSensitive();
    static const PREF_Template &getGlobal();
};

#endif
