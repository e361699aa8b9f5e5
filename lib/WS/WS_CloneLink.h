#ifndef WS_CloneLink_h
#define WS_CloneLink_h

#include "WS_BaseLink.h"

#include <vector>

class OP_ParmGroup;
class WS_Node;

// The link that ties together the tiles of nodes sharing one parameter
// group: one segment between each pair of neighbours, left to right, in
// the clone colour. The canvas keeps one per shared group and deletes it
// when its last tile leaves.
class WS_CloneLink : public WS_BaseLink
{
public:
    WS_CloneLink();
    ~WS_CloneLink() override;

    void layout() override;
    void draw(RE_Render &r) override;

    // The first tile to join sets the group; a link left empty forgets it.
    void addTile(WS_Node *tile, const OP_ParmGroup *group);
    void removeTile(WS_Node *tile);
    bool isEmpty() const { return myTiles.empty(); }
    const std::vector<WS_Node *> &getTiles() const { return myTiles; }
    const OP_ParmGroup *getGroup() const { return myGroup; }

    // The box and segments from the members' node rectangles; true when
    // the box changed.
    bool updateGeometry();
    const std::vector<WS_WireRoute::Segment> &getSegments() const { return mySegments; }

private:
    std::vector<WS_Node *> myTiles;
    std::vector<WS_WireRoute::Segment> mySegments;
    const OP_ParmGroup *myGroup = nullptr;
};

#endif
