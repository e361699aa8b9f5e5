#ifndef COPUI_Looks_h
#define COPUI_Looks_h

class LO_Icon;
class LO_IconDescription;
class LO_Look;

// Hands out the text looks of the node menus: kinds 0 to 2 are the tabs in
// their normal, Shift and Ctrl modes, kinds 3 to 5 the items, which show
// their command's key.
class COPUI_Looks
{
public:
    static bool start();
    static void stop();
    static COPUI_Looks *get();

    // A new look, or none for another kind or without the attribute sets.
    LO_Look *createLook(int kind, const char *text);

    // The icon of a node type: "Nodes/<type>" when the catalogue has it,
    // else "Nodes/Group" for a group, else "Nodes/plugin" for a type a node
    // plug-in brings, else "Nodes/unknown" (always on attribute set 4). A
    // step whose look cannot be made falls through to the next. None for an
    // empty or missing name.
    LO_Icon *createNodeIconLook(const char *type, bool isGroup, int attributeSet) const;
    // The catalogue's icon of the same chain, or none.
    LO_IconDescription *getNodeIcon(const char *type, bool isGroup) const;

private:
    COPUI_Looks() = default;
};

#endif
