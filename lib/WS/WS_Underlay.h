#ifndef WS_Underlay_h
#define WS_Underlay_h

#include "MSG_Address.h"
#include "UI_TextEdit.h"
#include "UT_CharString.h"
#include "UT_Color.h"

template <class Owner>
class MSG_Handlers;
class SI_ColorPaletteCache;
class SI_MenuStrip;
class UI_MenuPopper;
class UI_Action;
class UI_Event;
class UI_Value;
class WS_Network;
class WS_UnderlayLook;

// One underlay of the displayed group network on the canvas's underlay
// layer: a coloured rectangle whose note is edited in place. A press on a
// selected underlay edits the note inside its text area, resizes at its
// borders (3 pixels) and moves it elsewhere; on an unselected one it
// starts a band selection. The release selects it as a tile click does.
// Every change goes to the node graph through the network: the note when
// editing ends and it differs, the colour when another is picked, and
// delete, raise and lower. The feel reloads when the node graph reports
// the change.
class WS_Underlay : public UI_TextEdit
{
public:
    enum Edge
    {
        EDGE_LEFT = 1,
        EDGE_RIGHT = 2,
        EDGE_TOP = 4,
        EDGE_BOTTOM = 8,
        EDGE_TEXT = 16
    };

    WS_Underlay(const MSG_Address &address, WS_Network *network);
    ~WS_Underlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void layout() override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // The menu of "Raise underlay", "Lower underlay" and "Delete underlay",
    // made on first use.
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    void focusOut() override;
    void draw(RE_Render &r) override;
    // "worksheet.underlay.textedit" while the note is edited, else
    // "worksheet.underlay".
    const char *getHelpTag() const override;

    // Copies the record's note, place, size and colour; false when the
    // record has gone.
    bool reload();

    const MSG_Address &getUnderlayAddress() const { return myAddress; }
    const char *getText() const { return myText.buffer() ? myText.buffer() : ""; }
    float getX() const { return myX; }
    float getY() const { return myY; }
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    int getColorIndex() const { return myColorIndex; }
    bool isSelected() const { return mySelected; }
    void setSelected(bool on);
    // Whether the note is being edited (the keyboard focus is here).
    bool isEditing() const;

    // The colour menu's pick: the node graph hears of a colour that
    // differs from the underlay's.
    void pickColor(int index);

    // The colour palette the indices pick from, not owned; without one set
    // it is the program's underlay palette, and without that underlays keep
    // the look's colour.
    static void setPalette(SI_ColorPaletteCache *palette);
    static SI_ColorPaletteCache *getPalette();
    // The number of colours new underlays cycle through; 0 without a
    // palette.
    static int getNumPaletteColors();
    // The palette colour of an index (wrapped to the palette's size);
    // the fallback without a palette.
    static UT_Color paletteColor(int index, const UT_Color &fallback);

    // The edge code of a point (x, y from the left and top of a width x
    // height underlay): 16 inside the text area, else 1 or 2 for the left
    // or right 3 pixels plus 4 or 8 for the top or bottom ones; 0 for an
    // underlay that is not selected.
    static int edgeCode(int x, int y, int width, int height, bool selected, bool inTextArea);
    // The cursor of an edge code while selected; -1 none.
    static int cursorFor(int edgeCode);

private:
    bool takesActions() const;
    bool onDelete(const UI_Action &action);
    bool onLower(const UI_Action &action);
    bool onRaise(const UI_Action &action);
    static const MSG_Handlers<WS_Underlay> theHandlers;

    WS_UnderlayLook *underlayLook() const;
    void prepareLook();
    int edgeAt(int x, int y) const;
    void updateCursor();
    void clickSelect(const RE_Event &event);
    void colorChosen(UI_Event *event);
    void drawUnderlay(RE_Render &r);

    MSG_Address myAddress;
    UT_CharString myText;
    WS_Network *myNetwork;
    float myX = 0, myY = 0, myWidth = 0, myHeight = 0;
    int myColorIndex = 0;
    int myCursor = -1;
    int myLastX = 0, myLastY = 0;
    bool mySelected = false;
    bool myGrabbed = false;
    bool myMoving = false;
    SI_MenuStrip *myMenu = nullptr;
    UI_MenuPopper *myPopper = nullptr;
    // The colour menu's value, holding the index picked.
    UI_Value *myColorValue = nullptr;

public:
    // The context menu: "Color" (the palette's colours) when there is a
    // palette, then raise, lower and delete; null before the first right
    // press.
    SI_MenuStrip *getMenu() const { return myMenu; }
    SI_MenuStrip *makeMenu();
};

#endif
