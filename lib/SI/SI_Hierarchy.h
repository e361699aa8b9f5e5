#ifndef SI_Hierarchy_h
#define SI_Hierarchy_h

#include "SI_Container.h"

#include <vector>

class UI_Action;
class UI_Expander;

// One indented level of a tree: a column of folding sections with a column
// of expander markers on their left, one marker per entry at the height of
// its entry, sharing the entry's open-state value. Only SI_Expandable
// entries are taken; the child operations address the entries.
class SI_Hierarchy : public SI_Container
{
public:
    SI_Hierarchy(int lookKind, int expanderStyle);
    ~SI_Hierarchy() override;

    // "toggle_expand" folds or unfolds every entry of this level;
    // "toggle_expand_all" every level beside it as well.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Each marker beside its entry, with a value once the entry has
    // something to fold.
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    // The marker and the value go; the last marker left loses its
    // following-entry mark.
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    // Both columns go with every marker and entry; entries are refused until
    // reset.
    void removeAllChildren() override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    UI_Feel *findChildByAddress(const MSG_Address &address) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;

    void reset();
    // Every open-state value, each announced.
    void setAllExpanded(bool expand);
    // The state of the first entry that has a value.
    bool anyExpanded() const;

    SI_Container *getMarkers() const { return myMarkers; }
    SI_Container *getEntries() const { return myEntries; }

private:
    void makeColumns();
    void deleteValues();
    UI_Expander *marker(int index) const;
    void onToggleExpand(const UI_Action &action);
    void onToggleExpandAll(const UI_Action &action);
    static const MSG_Handlers<SI_Hierarchy> theHandlers;

    SI_Container *myMarkers = nullptr;
    SI_Container *myEntries = nullptr;
    std::vector<UI_Value *> myValues;
    int myExpanderStyle;
};

#endif
