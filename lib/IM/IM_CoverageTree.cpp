/*
 * Adds coverage to a row by cutting runs at the ends of the added span and raising what lies
 * between. addPoint() walks down to one run, while addRange() keeps a stack of sub-ranges still to
 * place, because a range can reach past a run on both sides. Runs are neither merged nor
 * rebalanced, so the tree's shape follows the order of the calls.
 */
#include "IM_CoverageTree.h"

#include "IM_CoveragePool.h"
#include "OS_Printf.h"

IM_CoverageRun *
IM_CoverageTree::newRun(int first, int last, float value)
{
    IM_CoverageRun *run = myPool->allocate();
    run->firstX = first;
    run->lastX = last;
    run->left = nullptr;
    run->right = nullptr;
    run->coverage = value;
    return run;
}

// The run keeps column .. lastX; a new left child takes firstX .. column - 1
// and the old left subtree.
void
IM_CoverageTree::splitBefore(IM_CoverageRun *run, int column)
{
    // Needs column > firstX, or the new part would be empty. Splitting 2 .. 8 at 5 leaves 5 .. 8
    // here and puts 2 .. 4 on the left.
    IM_CoverageRun *part = newRun(run->firstX, column - 1, run->coverage);
    part->left = run->left;
    run->left = part;
    run->firstX = column;
}

// The run keeps firstX .. column; a new right child takes column + 1 ..
// lastX and the old right subtree.
void
IM_CoverageTree::splitAfter(IM_CoverageRun *run, int column)
{
    IM_CoverageRun *part = newRun(column + 1, run->lastX, run->coverage);
    part->right = run->right;
    run->right = part;
    run->lastX = column;
}

void
IM_CoverageTree::addPoint(int column, float value)
{
    if (value == 0.0f)
        return;
    IM_CoverageRun **link = &myRoot;
    while (*link)
    {
        IM_CoverageRun *run = *link;
        if (column < run->firstX)
            link = &run->left;
        else if (column > run->lastX)
            link = &run->right;
        else
        {
            // A column inside a run needs both splits: 2 .. 8 hit at 5 becomes 2 .. 4, 5 and 6 ..
            // 8. The value is added last, so the split-off parts keep the old coverage.
            if (column != run->firstX)
                splitBefore(run, column);
            if (column != run->lastX)
                splitAfter(run, column);
            run->coverage += value;
            return;
        }
    }
    *link = newRun(column, column, value);
}

void
IM_CoverageTree::addRange(int first, int last, float value)
{
    myPending.clear();
    myPending.push_back({&myRoot, first, last});
    while (!myPending.empty())
    {
        // Taken by value, since the entry is popped and later pushes may move the vector's
        // storage.
        Pending p = myPending.back();
        myPending.pop_back();
        IM_CoverageRun **link = p.link;
        int a = p.first;
        int b = p.last;
        for (;;)
        {
            IM_CoverageRun *run = *link;
            // An empty link means that no run overlaps what is left of the range, so one new run
            // takes it whole.
            if (!run)
            {
                *link = newRun(a, b, value);
                break;
            }
            if (b < run->firstX)
            {
                link = &run->left;
                continue;
            }
            if (a > run->lastX)
            {
                link = &run->right;
                continue;
            }
            // The range meets this run: the parts beyond either end go to
            // the subtrees, the run is split to the overlap.
            if (a < run->firstX)
            {
                myPending.push_back({&run->left, a, run->firstX - 1});
                a = run->firstX;
            }
            else if (a > run->firstX)
                splitBefore(run, a);
            // Each end is either queued or split, never both, so no column gets the value twice.
            // Adding 0.25 to 5 .. 10 over a run 2 .. 8 of 0.5 gives 2 .. 4 at 0.5, 5 .. 8 at 0.75
            // and, from the queue, 9 .. 10 at 0.25.
            if (b > run->lastX)
            {
                myPending.push_back({&run->right, run->lastX + 1, b});
                b = run->lastX;
            }
            else if (b < run->lastX)
                splitAfter(run, b);
            run->coverage += value;
            break;
        }
    }
}

void
IM_CoverageTree::print(int level) const
{
    if (myRoot)
        print(myRoot, level);
}

void
IM_CoverageTree::print(const IM_CoverageRun *run, int level)
{
    OSprintfIndented(level, "%d - %d : %g\n", run->firstX, run->lastX, double(run->coverage));
    OSprintfIndented(level, "{\n");
    // Children carry no side label, so a missing one still prints a line to keep left and right
    // apart.
    if (run->left)
        print(run->left, level + 1);
    else
        OSprintfIndented(level + 1, "NULL\n");
    if (run->right)
        print(run->right, level + 1);
    else
        OSprintfIndented(level + 1, "NULL\n");
    OSprintfIndented(level, "}\n");
}
