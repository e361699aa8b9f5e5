#ifndef DOCK_TiledContainer_h
#define DOCK_TiledContainer_h

#include "DOCK_Container.h"
#include "MSG_Handlers.h"

#include <vector>

class DOCK_Child;
class DOCK_InternalActionXY;
class LO_PickBox;
class SI_Split;
struct RE_Rect;
class UI_LayoutPercent;
class UI_WindowActionTarget;

// A row (left to right) or column (top to bottom) of views that tile the
// whole container, parted by draggable split bars. A view placed across
// the direction of its row or column gets a nested container of the other
// direction, so the tiling is a tree. Each view's length is a share of the
// container; the bars are raw children that the child-list operations hide.
class DOCK_TiledContainer : public DOCK_Container
{
public:
    // Drop zones of a view dragged over the tiling.
    enum Zone
    {
        ZONE_NONE = 0,
        ZONE_SELF = 1,
        ZONE_TOP = 2,
        ZONE_BOTTOM = 3,
        ZONE_LEFT = 4,
        ZONE_RIGHT = 5,
        ZONE_SWAP = 6
    };

    DOCK_TiledContainer(DOCK_Dock *dock, bool vertical);
    ~DOCK_TiledContainer() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool writeLayout(int indent, UT_CharString &out) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    // Splitting a view by dragging its split button: the drag shows the
    // line where the view would be split, the release opens a view of the
    // same kind on the near side of the line.
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void beginDraw(RE_Render &r, const RE_Rect &area) override;
    void endDraw(RE_Render &r) override;
    void draw(RE_Render &r) override;
    void redraw(bool withSubWindows, bool fromParent) override;

    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;
    bool removeWhenEmpty() const override { return true; }

    // Places the view beside the reference child: side 1 top, 2 bottom,
    // 4 left, 8 right. The view takes the fraction (x for left and right,
    // y for top and bottom, each limited to 0..1) of the reference's share.
    bool splitInsert(UI_Feel *view, UI_Feel *reference, int side, float fractionX,
                     float fractionY);
    // The first view of the subtree, or null.
    DOCK_Child *firstView() const;
    bool isVertical() const { return myVertical; }
    UI_LayoutPercent *getPercentLayout() const;
    bool isMaximized() const { return !mySavedShares.empty(); }
    // The view being split by a drag, or null.
    DOCK_Child *getSplitView() const;
    // The split line as last drawn: its position along the drag direction
    // (container coordinates), whether it is vertical and shown.
    int getSplitLinePos() const { return myOutlinePos; }
    bool isSplitLineVertical() const { return myOutlineVertical; }
    bool isSplitLineShown() const { return myOutlineShown; }
    LO_PickBox *getSplitLineLook() const { return myOutlineLook; }

    // Maximizes the shown child (every other child keeps a sliver), or
    // restores the shares saved by the last maximize; the containers up the
    // chain follow.
    void maximize(UI_Feel *target);
    // Forgets the saved shares of the whole chain of tiled containers.
    void dropSavedShares();

    // Writes the subtree as a chain of placements: mode 0 all, 1 only the
    // first view, 2 all but the first view. The previous view written is
    // given and updated.
    bool saveTiledLayout(int indent, UT_CharString &out, int mode, DOCK_Child *&previous,
                         int side, float ratio);
    // The percentage by which a view written beside the previous one
    // splits it; 0 when that cannot be told.
    static float computeRatio(UI_Feel *child, UI_Feel *previous);

    // The drop zone of the dragged view at (x, y) in this container's
    // coordinates, with the view under the pointer and the drop rectangle
    // in this container's coordinates.
    // A zone that splits the view is refused when either half would be
    // below the minimum size of the view in it.
    int dropZone(DOCK_Child *dragged, int x, int y, DOCK_Child *&target, RE_Rect &rect);
    // The smallest size at which the view still shows what it is for.
    static void minimumOf(DOCK_Child &view, int &width, int &height);
    // The smallest size at which every view of the tiling keeps its
    // minimum: along the direction the views' minimums and the bars between
    // them, across the largest minimum.
    void getMinimumTiling(int &width, int &height);
    // Fits the share of a view just added beside the others: the fraction
    // of the length it had when it was closed (former > 0) or else the even
    // share, as far as every other view keeps its minimum, and at least the
    // view's own minimum.
    void fitAddedShare(UI_Feel *added, float former = -1.0f);

    // Sees the bars as children for the duration.
    class RawChildren
    {
    public:
        RawChildren(DOCK_TiledContainer &c, bool on = true) : myC(c), myWas(c.myRawChildren)
        {
            c.myRawChildren = on;
        }
        ~RawChildren() { myC.myRawChildren = myWas; }

    private:
        DOCK_TiledContainer &myC;
        bool myWas;
    };

protected:
    void checkShares() const;

private:
    MSG_Message *onMaximize(UI_WindowActionTarget *action);
    MSG_Message *onBeginSplit(DOCK_InternalActionXY *action);
    static const MSG_Handlers<DOCK_TiledContainer> theHandlers;

    SI_Split *makeSplit();
    void dropSavedSharesBelow();
    bool writeChild(UI_Feel *child, int indent, UT_CharString &out, int mode,
                    DOCK_Child *&previous, int side, float ratio);
    // The drop zone of a drag of a view of the same dock; -1 for anything
    // else.
    int zoneOfDrag(const MSG_Address &data, RE_Event &event, DOCK_Child *&dragged,
                   DOCK_Child *&target, RE_Rect &rect);
    // The view of this subtree under (x, y) in this container's coordinates.
    DOCK_Child *viewAt(int x, int y) const;

    // The pointer, in container coordinates, kept inside the split view;
    // false without one.
    bool clampToSplitView(const RE_Event &event, int &x, int &y) const;
    void drawSplitLine(RE_Render &r);

    LO_PickBox *myOutlineLook = nullptr;
    std::vector<float> mySavedShares;
    bool myVertical;
    bool myRawChildren = false;
    // The view being split, by address: it may go while the drag runs.
    MSG_Address mySplitView;
    int myPressX = 0, myPressY = 0;
    int myOutlinePos = 0;
    // 0 draw normally, 1 draw the split line, 2 remove it.
    int myOutlineState = 0;
    bool myOutlineVertical = true;
    bool myOutlineShown = false;
    // The drawing of the split line runs on the whole screen.
    bool myScreenPass = false;
};

#endif
