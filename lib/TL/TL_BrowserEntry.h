#ifndef TL_BrowserEntry_h
#define TL_BrowserEntry_h

#include "MSG_Address.h"
#include "SI_Container.h"
#include "UT_CharString.h"

class OP_Node;
class SI_Button;
class SI_Label;
class UI_Value;

// One clip node's line in the clip browser: its strip toggle on the
// node's strip value (switching it asks the node to show or hide its
// strip) and its name.
class TL_BrowserEntry : public SI_Container
{
public:
    // The strip value is the state's; the entry only shows it.
    TL_BrowserEntry(OP_Node *node, UI_Value *strip);
    ~TL_BrowserEntry() override;

    const MSG_Address &getNodeAddress() const { return myNode; }
    // The node's name again.
    virtual void setNodeName(const char *name);
    // The node's timing changed.
    virtual void updateFromNode() {}
    // The shown open state: the node's timeline flag.
    virtual void setOpen(bool open) { myOpen = open; }
    bool isShownOpen() const { return myOpen; }

    SI_Button *getToggle() const { return myToggle; }
    // The name the entry shows.
    const char *getName() const;

private:
    MSG_Address myNode;
    SI_Button *myToggle;
    SI_Label *myLabel;
    UT_CharString myName;
    bool myOpen = false;
};

#endif
