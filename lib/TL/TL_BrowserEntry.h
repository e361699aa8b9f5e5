#ifndef TL_BrowserEntry_h
#define TL_BrowserEntry_h

#include "MSG_Address.h"
#include "SI_Container.h"
#include "UT_CharString.h"

class OP_Node;
class SE_SequenceHierarchy;
class SI_Button;
class UI_Value;

// One clip node's entry in the clip browser: the node's sequence editor
// (SE_SequenceHierarchy) with its strip toggle on the node's strip value
// (switching it asks the node to show or hide its strip), its typed name,
// the clip's output range and, unfolded, its segments.
class TL_BrowserEntry : public SI_Container
{
public:
    // The strip value is the state's; the entry only shows it. Names line
    // up through the label width.
    TL_BrowserEntry(OP_Node *node, UI_Value *strip, UI_Value *labelWidth = nullptr);
    ~TL_BrowserEntry() override;

    const MSG_Address &getNodeAddress() const { return myNode; }
    // The node's name again.
    virtual void setNodeName(const char *name);
    // The node's timing changed.
    virtual void updateFromNode();
    // The shown open state: the node's timeline flag.
    virtual void setShownOpen(bool open) { myOpen = open; }
    bool isShownOpen() const { return myOpen; }

    SI_Button *getToggle() const;
    SE_SequenceHierarchy *getSequence() const { return mySequence; }
    // The name the entry shows.
    using SI_Container::getName;
    const char *getName() const;

private:
    MSG_Address myNode;
    SE_SequenceHierarchy *mySequence;
    UT_CharString myName;
    bool myOpen = false;
};

#endif
