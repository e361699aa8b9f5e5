#ifndef SI_Expandable_h
#define SI_Expandable_h

#include "SI_Container.h"

// A section that folds: a title shown always and, while expanded, a
// contents group below it. The open state is the section's int value (not
// 0: expanded), usually shared with a toggle used as the title. The child
// operations count the title as child 0 and the contents' children as 1,
// 2 and so on, so callers fill a section as if it were a plain container.
class SI_Expandable : public SI_Container
{
public:
    SI_Expandable();
    // A folded contents is deleted here; the container deletes the rest.
    ~SI_Expandable() override;

    // The value folds or unfolds the section.
    void valueChanged(int reason) override;
    // At least the minimum height.
    void getNaturalSize(int &width, int &height) override;
    // A folded contents gets the state as well.
    void setEnabled(bool on) override;
    // The first child is the title; later ones go into the contents.
    bool addChild(UI_Feel *feel) override;
    // Index 0 makes the feel the title and moves the old title into the
    // contents.
    bool insertChild(int index, UI_Feel *feel) override;
    // Removing the title promotes the first content child; an emptied
    // contents folds the section and goes.
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    void removeAllChildren() override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    UI_Feel *findChildByAddress(const MSG_Address &address) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;

    // Called first by every setExpanded; a hook for derived sections.
    virtual void willExpand(bool expand);

    // Shows or hides the contents and writes the state into the value
    // (0 and 1 only; other readings stay). Nothing without contents.
    void setExpanded(bool expand);
    bool isExpanded() const;
    void setMinimumHeight(int height) { myMinimumHeight = height; }
    SI_Container *getContents() const { return myContents; }

private:
    void makeContents(int spacing);
    // The drawing and picking marks of a child taken over.
    void takeMarks(UI_Feel *feel);
    UI_Feel *title() const;

    SI_Container *myContents = nullptr;
    int myMinimumHeight = 0;
};

#endif
