#ifndef NP_StaticList_h
#define NP_StaticList_h

#include "NP_List.h"

class UI_Container;
class UT_Value;

// A fixed list of parameters, shown as one row of its members' feels or
// as an expandable tree level under a header; the key operations apply
// to all its members (or to the first alone for flags 0x10000 and
// 0x10000000). A grouped list (0x10000) links its delta members to the
// master's value.
class NP_StaticList : public NP_List
{
public:
    using NP_List::NP_List;
    ~NP_StaticList() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    bool isAnimated() const override;
    bool isKeyAtCurrentTime() const override;
    bool hasCurrentSegment() const override;
    bool isInError() const override;
    bool isAtDefault() const override;
    bool canScaleAsFloat() const override;
    bool isScaledAsFloat() const override;
    void setScaledAsFloat(bool on) override;
    void addKey() override;
    void deleteKey() override;
    void deleteAllKeys() override;
    void setSegmentType(int code) override;
    void editExpression() override;
    UI_Value *getLabelWidth(int column, NP_Base *widget) override;
    const char *getClassName() const override { return "NP_StaticList"; }

    // Added to the row's key column (nothing here).
    virtual void addExtraControls(UI_Container *row, UI_Container *column);
    virtual UI_Feel *buildTree(int column, NP_Base *owner);
    virtual UI_Feel *buildListRow(int column, NP_Base *owner, bool flat);

    // Whether the list goes in one row: the widget codes of rows, or a
    // uniform list of at least two members (flag 0x20000000) outside a
    // scroll area.
    bool decideOneRow() const;
    bool isOneRow() const { return myOneRow; }

    // The group's masters updated without a notice.
    void updateGroupMasters();
    // The master's value shown by every delta member.
    void forwardToLinked(const UT_Value &masterValue);

private:
    // The children the aggregates look at.
    int numLookedAt() const;
    void linkGroup();

    bool myOneRow = false;
};

#endif
