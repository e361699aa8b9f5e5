#ifndef IM_CoverageTree_h
#define IM_CoverageTree_h

#include "IM_CoverageRun.h"

#include <vector>

class IM_CoveragePool;

// The coverage of one pixel row as disjoint runs of columns in a binary
// search tree; columns in no run have coverage 0. Runs come from a pool
// that may serve several trees of one thread.
class IM_CoverageTree
{
public:
    explicit IM_CoverageTree(IM_CoveragePool *pool) : myPool(pool) {}

    // Adds value to every column first .. last (first <= last); runs are
    // split where the range starts or ends inside one, so each column of
    // the range receives the value exactly once.
    void addRange(int first, int last, float value);
    // Adds value to one column; 0 does nothing.
    void addPoint(int column, float value);
    // Dumps the subtree at run (the root when null is given for an empty
    // tree prints nothing): "first - last : coverage", "{", left child
    // (or "NULL"), right child (or "NULL"), "}", each line indented by two
    // blanks per level.
    void print(int level) const;
    static void print(const IM_CoverageRun *run, int level);

    IM_CoverageRun *getRoot() const { return myRoot; }
    void clear() { myRoot = nullptr; }

private:
    IM_CoverageRun *newRun(int first, int last, float value);
    void splitBefore(IM_CoverageRun *run, int column);
    void splitAfter(IM_CoverageRun *run, int column);

    struct Pending
    {
        IM_CoverageRun **link;
        int first;
        int last;
    };

    IM_CoveragePool *myPool;
    IM_CoverageRun *myRoot = nullptr;
    // The ranges still to add, reused between calls (trees can be deep).
    std::vector<Pending> myPending;
};

#endif
