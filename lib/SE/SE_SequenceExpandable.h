#ifndef SE_SequenceExpandable_h
#define SE_SequenceExpandable_h

#include "FC_SampleRemap.h"
#include "MSG_Address.h"
#include "SI_Expandable.h"

class OP_Node;
class SE_OutRangeWidget;
class SE_SegmentsHierarchy;
class SI_Button;
class UI_Event;
class UI_Value;

// A clip node's entry in the clip browser: the strip toggle, the name (an
// editable field or a label), the "Start At" and "Length" of the clip's
// output range, and the list of its segments. It edits its own copy of
// the node's timing and sends the whole copy to the node after each typed
// number; a typed name posts a "rename". A node that went, or has no
// timing, gets nothing.
class SE_SequenceExpandable : public SI_Expandable
{
public:
    SE_SequenceExpandable(const char *name, OP_Node *node, bool toggle, bool editableName);
    ~SE_SequenceExpandable() override;

    void interestDeleted(UI_Object *deleted) override;

    void buildContents(UI_Value *labelWidth, UI_Value *strip);
    // The node's timing again: the range numbers, and the segment list
    // refreshed in place when the node and its segment count are the
    // same, else rebuilt.
    void update(OP_Node *node);
    void setNodeName(const char *text);

    const FC_SampleRemap &getCurve() const { return myCurve; }
    UI_Value *getNameValue() const { return myName; }
    UI_Value *getStartValue() const { return myStart; }
    UI_Value *getLengthValue() const { return myLength; }
    SE_SegmentsHierarchy *getSegments() const { return mySegments; }
    SE_OutRangeWidget *getRange() const { return myRange; }
    SI_Button *getToggle() const { return myToggle; }
    const MSG_Address &getNodeAddress() const { return myNode; }

private:
    void takeCurve();
    void nameChanged(UI_Event *event);
    void startChanged(UI_Event *event);
    void lengthChanged(UI_Event *event);

    FC_SampleRemap myCurve;
    SE_SegmentsHierarchy *mySegments = nullptr;
    UI_Value *myName;
    UI_Value *myStart;
    UI_Value *myLength;
    MSG_Address myNode;
    bool myToggleOption;
    bool myNameOption;
    UI_Value *myLabelWidth = nullptr;
    SE_OutRangeWidget *myRange = nullptr;
    SI_Button *myToggle = nullptr;
};

#endif
