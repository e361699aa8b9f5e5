#ifndef SI_ScrollingMenuStrip_h
#define SI_ScrollingMenuStrip_h

#include "SI_MenuStrip.h"

class SI_ScrollFinite;
class UI_ScrollFinite;

// A standard menu strip for long lists: its items are in a vertically
// scrolling area, and the strip shows at most 200 pixels of them with a
// scroll bar beside them instead of growing past the screen or wrapping
// into columns. Dragging past the visible items scrolls the list towards
// the pointer. Items are added, found and removed through the strip as in
// any strip; they live inside the scrolling area.
class SI_ScrollingMenuStrip : public SI_MenuStrip
{
public:
    // Never wraps its items into columns.
    explicit SI_ScrollingMenuStrip(int screen);
    SI_ScrollingMenuStrip(UI_Value *value, int screen);
    ~SI_ScrollingMenuStrip() override;

    // The items' natural height, up to 200 pixels, inside the borders.
    void layout() override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void draw(RE_Render &r) override;
    // The child operations work on the items in the scrolling area.
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    // Deletes the items, keeping the scrolling area.
    void removeAllChildren() override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    UI_Feel *findChildByAddress(const MSG_Address &address) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;
    void drawChildren(RE_Render &r) override;
    // Forgets a deleted scrolling area.
    void interestDeleted(UI_Object *deleted) override;
    // Scrolls the list while the pointer is dragged past the visible
    // items, then tracks as any strip.
    MSG_Message *trackMotion(RE_Event &event) override;

    void clearItems() override;
    void appendItem(UI_Feel *feel) override;
    void resetSize() override;

    SI_ScrollFinite *getScrollArea() const { return myScrollArea; }
    // The area the items are in; null without the scrolling area.
    UI_ScrollFinite *getContents() const;

    // The most of the items' height a strip shows.
    static constexpr int theMaxHeight = 200;

private:
    void build();
    // An item comes into (goes out of) the scrolling area.
    void takeItem(UI_Feel *feel);
    void dropItem(UI_Feel *feel);
    // Whether the child operations go to the scrolling area.
    bool redirects() const { return myRedirect && myScrollArea; }

    SI_ScrollFinite *myScrollArea = nullptr;
    bool myRedirect = true;
};

#endif
