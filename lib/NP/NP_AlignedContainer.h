#ifndef NP_AlignedContainer_h
#define NP_AlignedContainer_h

#include "SI_Container.h"

// The value part of a parameter row: a container without look whose width
// is shared by every aligned container of the panel through one integer
// value (the panel state's alignment value). Each raises the value to its
// own natural width, so all take the width of the widest, and places its
// children from the right edge leftwards: the value columns line up at
// the right. Taking a child out resets the shared value to 0, and every
// container measures anew.
class NP_AlignedContainer : public SI_Container
{
public:
    // The shared value is not owned (may be none).
    explicit NP_AlignedContainer(UI_Value *shared);
    ~NP_AlignedContainer() override;

    // The children's widths side by side (the animate controls' size when
    // empty), raising the shared value; at least the shared value.
    void getNaturalSize(int &width, int &height) override;
    void layout() override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    // A change of the shared value asks for a new layout.
    void valueChanged(int reason) override;

    UI_Value *getShared() const { return getValue(); }

private:
    // The children's own width and the tallest child.
    void measure(int &width, int &height);
    void resetShared();
};

#endif
