#ifndef DOCK_DockingAreaContainer_h
#define DOCK_DockingAreaContainer_h

#include "SI_Container.h"

class DOCK_Dock;
class SI_Split;
class UI_LayoutPercent;

// The contents of a docking area: its tool areas share the area's length
// by percentages and are separated by split bars. The bars are raw
// children that the child-list operations hide.
class DOCK_DockingAreaContainer : public SI_Container
{
public:
    DOCK_DockingAreaContainer(DOCK_Dock *dock, bool vertical);
    ~DOCK_DockingAreaContainer() override;

    bool isVertical() const { return myVertical; }
    DOCK_Dock *getDock() const { return myDock; }
    UI_LayoutPercent *getPercentLayout() const;

    void layout() override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void draw(RE_Render &r) override;

    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;

private:
    // Sees the bars as children for the duration.
    class RawChildren
    {
    public:
        RawChildren(DOCK_DockingAreaContainer &c, bool on) : myC(c), myWas(c.myRawChildren)
        {
            c.myRawChildren = on;
        }
        ~RawChildren() { myC.myRawChildren = myWas; }

    private:
        DOCK_DockingAreaContainer &myC;
        bool myWas;
    };

    SI_Split *makeSplit() const;
    void checkShares() const;
    static void fillPart(UI_Feel *feel);

    DOCK_Dock *myDock;
    bool myVertical;
    bool myRawChildren = false;
};

#endif
