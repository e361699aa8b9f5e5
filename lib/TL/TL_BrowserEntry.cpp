#include "TL_BrowserEntry.h"

#include "OP_Node.h"
#include "SI_Button.h"
#include "SI_Label.h"
#include "UI_Button.h"
#include "UI_LayoutHorizontal.h"

TL_BrowserEntry::TL_BrowserEntry(OP_Node *node, UI_Value *strip)
    : SI_Container(true, 0, new UI_LayoutHorizontal(0, 1, 4, 0, false)),
      myNode(node ? node->getAddress() : MSG_Address()),
      myToggle(new SI_Button("", UI_Button::TOGGLE, 0, 0, 0, 0, 0, 0)),
      myLabel(new SI_Label(node ? node->getName().buffer() : "", 17)),
      myName(node ? node->getName().buffer() : ""),
      myOpen(node && node->isTimeline())
{
    myToggle->setValue(strip);
    addChild(myToggle);
    addChild(myLabel);
}

TL_BrowserEntry::~TL_BrowserEntry() = default;

void
TL_BrowserEntry::setNodeName(const char *name)
{
    myName = name ? name : "";
    myLabel->setText(name);
}

const char *
TL_BrowserEntry::getName() const
{
    return myName.buffer() ? myName.buffer() : "";
}
