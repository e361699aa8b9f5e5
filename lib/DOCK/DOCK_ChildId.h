#ifndef DOCK_ChildId_h
#define DOCK_ChildId_h

// Names one kind of dockable view: the type of dock it belongs to, what kind
// of view it is there and its place among the creators of that dock type
// and kind. Dock actions carry it; creators are found by it.
class DOCK_ChildId
{
public:
    // What kind of view a creator makes.
    enum Kind
    {
        KIND_TOOL_AREA = 0,     // docked in a docking area on a side
        KIND_CORNER = 1,        // a corner view
        KIND_STRIP = 2,         // a bar of controls in a docking strip
        KIND_VIEW = 3           // an editor, tiled in the work area
    };

    DOCK_ChildId() = default;
    DOCK_ChildId(int dockType, int kind, int index)
        : myDockType(dockType), myKind(kind), myIndex(index)
    {
    }

    int getDockType() const { return myDockType; }
    int getKind() const { return myKind; }
    int getIndex() const { return myIndex; }
    void setDockType(int type) { myDockType = type; }
    void setKind(int kind) { myKind = kind; }
    void setIndex(int index) { myIndex = index; }

    bool operator==(const DOCK_ChildId &o) const
    {
        return myDockType == o.myDockType && myKind == o.myKind && myIndex == o.myIndex;
    }
    bool operator!=(const DOCK_ChildId &o) const { return !(*this == o); }

private:
    int myDockType = 0;
    int myKind = 0;
    int myIndex = 0;
};

#endif
