/*
 * Implements a drop target that gives buffer 2 a node, with a label and a button that empties the
 * buffer again. Drops and the button go through assign, which changes the state's node and current
 * buffer and then updates the generator. The label is not touched there: showNewSource sets it
 * from what the buffer holds at that time.
 */
#include "civ_NodeDropControls.h"

#include "CIV_State.h"
#include "IS_ImgGenerator.h"
#include "IS_ImgSource.h"
#include "IV_OverlayCreator.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "SI_Button.h"
#include "SI_Label.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

civ_NodeDropControls::civ_NodeDropControls(CIV_State *state)
    : SI_Container(true, 6, new UI_LayoutHorizontal(0, 0, 2, 0, false)),
      myLabel(nullptr), myClear(new SI_Button("Clear", 0, 37, 0, 0, 0, 0, 0)),
      myClearValue(new UI_Value(0)), myState(state)
{
    myLabel = new SI_Label("<Follow>", 44);
    myClear->setValue(myClearValue);
    myClearValue->addInterest(this, static_cast<UI_EventMethod>(&civ_NodeDropControls::onClear));
    addChild(myLabel);
    addChild(myClear);
}

// The interest goes first so that onClear cannot be called during teardown, and the button drops
// its value and leaves the container before either is deleted.
civ_NodeDropControls::~civ_NodeDropControls()
{
    myClearValue->removeInterest(this);
    myClear->setValue(nullptr);
    removeChild(myClear);
    delete myClear;
    delete myClearValue;
}

void
civ_NodeDropControls::valueChanged(int reason)
{
    SI_Container::valueChanged(reason);
}

void
civ_NodeDropControls::onClear(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    assign(nullptr);
}

bool
civ_NodeDropControls::accepts(const OP_Node *node)
{
    // The overlay is looked up by the operator's name, so a node without an operator is refused
    // before the name is read.
    return node && node->getOperator() &&
           IV_OverlayCreator::find(node->getOperator()->getName().buffer()) != nullptr;
}

UI_Feel *
civ_NodeDropControls::findFeel(RE_Event &event, int &detail)
{
    return UI_Container::findFeel(event, detail);
}

UI_Feel *
civ_NodeDropControls::dragOver(const MSG_Address &data, RE_Event &, UI_DNDDraw *)
{
    // Unlike dropped, which hands a refused node to the base class, a refused drag gives null
    // here.
    return myState && accepts(OP_Node::lookup(data)) ? this : nullptr;
}

void
civ_NodeDropControls::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = OP_Node::lookup(data);
    if (!myState || !accepts(node))
    {
        SI_Container::dropped(data, event);
        return;
    }
    assign(node);
}

void
civ_NodeDropControls::assign(OP_Node *node)
{
    if (!myState)
        return;
    if (node)
    {
        // Buffer 2 is current before it receives its node; on clearing, the node goes first and
        // buffer 0 becomes current afterwards.
        myState->setCurrentBuffer(2);
        myState->setBufferNode(node, 2);
    }
    else
    {
        myState->setBufferNode(nullptr, 2);
        myState->setCurrentBuffer(0);
    }
    if (IS_ImgGenerator *generator = myState->getImageGenerator(2))
        generator->update();
}

void
civ_NodeDropControls::showNewSource()
{
    if (!myState)
        return;
    IS_ImgGenerator *generator = myState->getImageGenerator(2);
    IS_ImgSource *source = generator ? generator->getSource() : nullptr;
    OP_Node *node = myState->getBufferNode(2);
    // The source's name comes first, then the buffer node's name; with neither, buffer 0 becomes
    // current and the label reads "<Follow>".
    const char *name = source && source->getName() ? source->getName()
                       : node                     ? node->getName().buffer()
                                                  : nullptr;
    if (name)
    {
        myState->setCurrentBuffer(2);
        myLabel->setText(name);
    }
    else
    {
        myState->setCurrentBuffer(0);
        myLabel->setText("<Follow>");
    }
    if (isOpen())
    {
        requestLayout();
        refresh(UI_REFRESH_POSTED);
    }
}
