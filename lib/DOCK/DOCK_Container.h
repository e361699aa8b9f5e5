#ifndef DOCK_Container_h
#define DOCK_Container_h

#include "SI_Container.h"

class DOCK_Dock;
class UI_WindowActionMove;
class UI_WindowActionOpen;

// A container of a dock's work area: it knows its dock, holds the dock's
// layout while an update bracket is open, and writes the views it holds
// into a window layout.
class DOCK_Container : public SI_Container
{
public:
    DOCK_Container(DOCK_Dock *dock, bool flat, int lookKind, UI_Layout *layout);
    ~DOCK_Container() override;

    // Each view: its name, its creator's tag, and its size and position as
    // percentages of this container.
    bool writeLayout(int indent, UT_CharString &out) override;

    // Whether the dock deletes this container when its last child leaves.
    virtual bool removeWhenEmpty() const { return false; }
    // Offers a request to open a view, or to move one; whether it was
    // taken, with the reply (null when there is none). An open is answered
    // with the view opened when answer is true (a window_open, not an
    // internal one). The base takes neither.
    virtual bool handleWindowRequest(UI_WindowActionOpen &request, bool answer,
                                     MSG_Message *&reply);
    virtual bool handleWindowRequest(UI_WindowActionMove &request, MSG_Message *&reply);

    DOCK_Dock *getDock() const { return myDock; }
    void setDock(DOCK_Dock *dock) { myDock = dock; }
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return myUpdateCount > 0; }

    // Removes the view from the container (deleting it when asked), then
    // every container up the chain that is left empty and goes when empty.
    static void collapsingRemove(UI_Feel *view, UI_Container *container, bool deleteView);

private:
    DOCK_Dock *myDock;
    int myUpdateCount = 0;
};

#endif
