/*
 * Builds a row from a label and a close button, and turns a change of the shared close value into
 * a delete action posted to the button's address.
 */
#include "CE_NodeEntry.h"

#include "OP_Node.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

CE_NodeEntry::CE_NodeEntry(OP_Node *node)
    : SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false)), myClose(new UI_Value(0))
{
    const char *name = node && node->getName().buffer() ? node->getName().buffer() : "";
    myLabel = new SI_Label(name, SI_Looks::LABEL);
    addChild(myLabel);
    myIcon = new SI_IconButton("Title/Close", nullptr, 0, 0, 0, 0, 0, 0);
    myIcon->setValue(myClose);
    addChild(myIcon);
    myCloseAddress = myIcon->getAddress();
    myClose->addInterest(this, static_cast<UI_EventMethod>(&CE_NodeEntry::closePressed));
}

CE_NodeEntry::~CE_NodeEntry()
{
    // The children go first, because the icon was given myClose and must not outlive it here.
    removeAllChildren();
    delete myClose;
}

void
CE_NodeEntry::setNodeName(const char *text)
{
    myLabel->setText(text ? text : "");
    // The new text may need another width, so the row is laid out again at once.
    setLayoutValid(false);
    layout();
}

void
CE_NodeEntry::closePressed(UI_Event *)
{
    getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE), myCloseAddress);
}
