#ifndef COP_NodeLayoutHorizontal_h
#define COP_NodeLayoutHorizontal_h

#include "COP_NodeLayout.h"
#include "COP_NodeLayoutIndex.h"

#include <vector>

// The layout that runs graphs from left (inputs) to right (outputs): a new
// node goes right of what feeds it, left of what it feeds, or below
// everything, and then to the nearest free box by an overlap search.
class COP_NodeLayoutHorizontal : public COP_NodeLayout
{
public:
    COP_NodeLayoutHorizontal() = default;
    ~COP_NodeLayoutHorizontal() override;

    void layoutAll(OP_Node *network) override;
    void placeNode(OP_Node *network, OP_Node *node) override;
    void resolveOverlap(OP_Node *network, OP_Node *node) override;
    // Within a batch the tiles and bounds read for one placement serve the
    // next, with the placed node added: a batch of n placements reads the
    // network once, not n times (unless a placement moves another node).
    void beginBatch() override;
    void endBatch() override;
    // A node about to leave the network (a group being ungrouped): until
    // cleared (null) its tile takes no place, so the nodes coming out of
    // it are not pushed off it.
    void setLeaving(const OP_Node *node)
    {
        myLeaving = node;
        myKept = false;
    }

private:
    // Indexes the tiles of the network's placed children but `skip`, and
    // when asked sets the bounds of all its placed children; the leaving
    // node counts for neither.
    void readChildren(OP_Node *network, const OP_Node *skip, bool bounds);
    // Adds a node just placed to the index and the bounds kept in a batch.
    void keepPlaced(const OP_Node *node);
    // Moves the node to the first free box of the overlap search over the
    // indexed tiles.
    void searchFreeBox(OP_Node *node);
    float inputsRight(const OP_Node *node) const;
    float inputsRow(const OP_Node *node) const;
    bool placeFromOutputs(OP_Node *node);
    void sharedInputCheck(OP_Node *network, OP_Node *node);
    void assignColumn(OP_Node *node);
    void placeRows(OP_Node *node, std::vector<float> &columns);
    void writeColumn(std::vector<float> &columns, float x, float value);

    // The tiles of the placed nodes other than the one being moved, for the
    // overlap search.
    COP_NodeLayoutIndex myIndex;
    float myMinX = 0.0f;
    float myMaxX = 0.0f;
    float myMinY = 0.0f;
    float myMaxY = 0.0f;
    // Whether any placed child gave the bounds.
    bool myAnyPlaced = false;
    bool myBatch = false;
    // In a batch: the index holds every placed child and the bounds are
    // those of every placed child.
    bool myKept = false;
    const OP_Node *myLeaving = nullptr;
};

#endif
