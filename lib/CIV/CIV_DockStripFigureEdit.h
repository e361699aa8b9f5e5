#ifndef CIV_DockStripFigureEdit_h
#define CIV_DockStripFigureEdit_h

#include "CIV_DockChild.h"
#include "MSG_Handlers.h"

class IV_Notify;
class SI_ButtonStrip;
class UI_Event;
class UI_Value;

// The "Figure Edit" strip of the shape overlays: the figure mode in three
// groups (Draw, Edit, Transform) that act as one radio group, and the
// outline colour of new roto shapes with its auto-increment toggle. The
// strip talks to the overlays only through the viewer's value table
// ("figure_mode", "figure_curcolor", "figure_colorinc"): each change is
// written there and announced, and the strip follows the table on every
// announcement, so that commands, strips and overlays stay in step.
class CIV_DockStripFigureEdit : public CIV_DockChild
{
public:
    // The creators of "Figure Edit" and "Morph Edit", made and listed by
    // the viewer's start and deleted by its stop.
    static bool makeCreators();
    static void deleteCreators();
    static DOCK_ChildCreator *getCreator();

    // skipBuild leaves the groups to a subclass.
    CIV_DockStripFigureEdit(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                            bool skipBuild = false);
    ~CIV_DockStripFigureEdit() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Sets the values from the table; the values' buttons follow, nothing
    // is written back.
    virtual void updateFromState();
    // The pressed button of each group for a mode (-1 none).
    virtual void modeToButtons(int mode, int &draw, int &edit, int &transform) const;

    UI_Value *getDrawValue() const { return myDraw; }
    UI_Value *getEditValue() const { return myEdit; }
    UI_Value *getTransformValue() const { return myTransform; }
    UI_Value *getColorValue() const { return myColor; }
    UI_Value *getColorIncrementValue() const { return myColorIncrement; }
    // The button strip of a group by its label ("Draw:", ...), or null.
    SI_ButtonStrip *getGroup(const char *label) const;

protected:
    // A group of icon buttons over the value, behind a label.
    SI_ButtonStrip *addGroup(const char *label, int behavior, UI_Value *value,
                             const char *const *iconSets, const char *const *helpTags, int count);
    void buildFigureGroups(bool outlines);
    // Writes the table entry and announces it.
    void write(const char *key, int value);
    int readTable(const char *key) const;
    // Sets a value when it differs, telling its buttons only.
    void show(UI_Value *value, int to);

private:
    void onDraw(UI_Event *event);
    void onEdit(UI_Event *event);
    void onTransform(UI_Event *event);
    void onColor(UI_Event *event);
    void onColorIncrement(UI_Event *event);
    void onExtraValue(const IV_Notify &note);
    static const MSG_Handlers<CIV_DockStripFigureEdit> theHandlers;

    UI_Value *myDraw;
    UI_Value *myEdit;
    UI_Value *myTransform;
    UI_Value *myColor;
    UI_Value *myColorIncrement;
    std::vector<std::pair<std::string, SI_ButtonStrip *>> myGroups;
};

#endif
