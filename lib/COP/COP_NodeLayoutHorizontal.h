#ifndef COP_NodeLayoutHorizontal_h
#define COP_NodeLayoutHorizontal_h

#include "COP_NodeLayout.h"

#include <map>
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

private:
    void rebuildBounds(OP_Node *network);
    float inputsRight(const OP_Node *node) const;
    float inputsRow(const OP_Node *node) const;
    bool placeFromOutputs(OP_Node *node);
    void sharedInputCheck(OP_Node *network, OP_Node *node);
    // True when an indexed node touches the box.
    bool occupied(float x0, float y0, float x1, float y1) const;
    void assignColumn(OP_Node *node);
    void placeRows(OP_Node *node, std::vector<float> &columns);
    void writeColumn(std::vector<float> &columns, float x, float value);

    // The placed nodes by their x when indexed; equal keys in insertion
    // order.
    std::multimap<float, OP_Node *> myIndex;
    // The widest tile indexed: the scan of a box starts that far left.
    float myWidest = 0.0f;
    float myMinX = 0.0f;
    float myMaxX = 0.0f;
    float myMinY = 0.0f;
    float myMaxY = 0.0f;
};

#endif
