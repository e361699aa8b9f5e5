#ifndef UI_LayoutPercent_h
#define UI_LayoutPercent_h

#include "UI_Layout.h"

#include <vector>

// A layout that gives each child a share of the container's length along
// its axis instead of its natural length: one share per child position (a
// wrapping layout uses them afresh in every row or column). A share above
// 0 is a fraction of the length left after the fixed children and the
// borders; a negative share keeps the child's own length (a fixed child);
// a share of 0 keeps it too without counting it among the fixed ones.
// Shrink-to-fit lets the share children give up length, down to their
// natural one, until a row fits the container; it also sizes an unsized
// container by its children's natural lengths. The owner keeps one share
// per child position in step with the child list.
class UI_LayoutPercent : public UI_Layout
{
public:
    UI_LayoutPercent(bool shrinkToFit, int alignment, int border, int spacing, int wrap,
                     bool ignoreSize);
    ~UI_LayoutPercent() override;

    // Makes room for a new child at the index: it takes about 1 / (k + 1)
    // of the length, evenly from the k children that hold at least that
    // much; the first child gets everything.
    virtual void insertShare(int index);
    // Drops the share at the index and gives it evenly to the others that
    // are not fixed; an index out of range is ignored.
    virtual void removeShare(int index);
    // The shares from the children's current lengths, after the user
    // resized them.
    virtual void updateShares(UI_Container &container) = 0;

    void addShare() { insertShare(getShareCount()); }
    int getShareCount() const { return int(myShares.size()); }
    // 0 out of range.
    float getShare(int index) const;
    // The next four ignore an index out of range.
    void setShare(int index, float value);
    void appendShare(float value) { myShares.push_back(value); }
    void insertShareAt(int index, float value);
    void eraseShare(int index);
    // Follow a child raised to the front or lowered to the back of the
    // child list; an index they cannot serve is ignored.
    void moveShareToFront(int index);
    void moveShareToEnd(int index);
    bool getShrinkToFit() const { return myShrinkToFit; }
    void setShrinkToFit(bool on) { myShrinkToFit = on; }

protected:
    // The arrangement along one axis (horizontal: left to right in rows)
    // and the share update from the current lengths.
    void arrangeAlong(UI_Container &container, bool horizontal);
    void updateAlong(UI_Container &container, bool horizontal);

private:
    std::vector<float> myShares;
    bool myShrinkToFit;
};

#endif
