#ifndef CE_NodeEntry_h
#define CE_NodeEntry_h

#include "MSG_Address.h"
#include "SI_Container.h"

class OP_Node;
class SI_IconButton;
class SI_Label;
class UI_Event;
class UI_Value;

// The title row of a node in the curve browser: the node's name and a
// close icon. Pressing the icon posts a delete action to the icon, which
// travels up the feel tree to the browser; the browser finds the node by
// the icon's address and removes it.
class CE_NodeEntry : public SI_Container
{
public:
    explicit CE_NodeEntry(OP_Node *node);
    ~CE_NodeEntry() override;

    // Shows a new name for the node (the feel keeps its own name).
    void setNodeName(const char *text);
    SI_Label *getNameLabel() const { return myLabel; }
    UI_Value *getCloseValue() const { return myClose; }
    const MSG_Address &getCloseAddress() const { return myCloseAddress; }

private:
    void closePressed(UI_Event *event);

    SI_Label *myLabel = nullptr;
    SI_IconButton *myIcon = nullptr;
    UI_Value *myClose;
    MSG_Address myCloseAddress;
};

#endif
