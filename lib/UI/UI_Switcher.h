#ifndef UI_Switcher_h
#define UI_Switcher_h

#include "UI_Container.h"

#include <vector>

// A container of pages that shows one at a time: the page chosen by its
// integer value (or by showPage) is its only real child, the others wait
// outside the container. It owns every page, and its child queries answer
// for the pages. With fit-all-pages it is laid out and measured with all
// pages, so it keeps one size whichever page shows.
class UI_Switcher : public UI_Container
{
public:
    UI_Switcher(UI_Layout *layout, LO_Look *look, int width, int height);
    // Deletes every page.
    ~UI_Switcher() override;

    // An open switcher with a value shows the page the value names.
    void valueChanged(int reason) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void setEnabled(bool on) override;
    void setLayoutValid(bool on) override;
    // Ignored while the switcher moves its own pages in and out.
    void setLayoutValidUp(bool on) override;
    // Without a current page but with pages and a value: the page the value
    // names, or page 0 (the value then set to 0 and announced).
    void open() override;
    bool addChild(UI_Feel *feel) override;
    // Always false; shows the page when it is put at the value's index.
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    void removeAllChildren() override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    UI_Feel *findChildByAddress(const MSG_Address &address) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;

    // False when the index is past the end, the page shows already, the
    // current page cannot be taken out or the entry is empty.
    bool showPage(int index);
    // Shows one of the pages; null takes the current page out.
    bool setCurrent(UI_Feel *page);
    UI_Feel *getCurrent() const { return myCurrent; }
    void setFitAllPages(bool on) { myFitAllPages = on; }
    bool getFitAllPages() const { return myFitAllPages; }

private:
    // Takes the current page out of the container; false when it fails.
    bool takeOutCurrent();
    int indexOf(const UI_Feel *page) const;

    bool myFitAllPages = false;
    bool mySwitching = false;
    UI_Feel *myCurrent = nullptr;
    std::vector<UI_Feel *> myPages;
};

#endif
