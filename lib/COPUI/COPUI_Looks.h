#ifndef COPUI_Looks_h
#define COPUI_Looks_h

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

private:
    COPUI_Looks() = default;
};

#endif
