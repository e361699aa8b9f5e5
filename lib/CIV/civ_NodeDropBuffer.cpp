/*
 * Implements a menu button that puts a dragged node into one viewer buffer and shows that node's
 * operator icon. A drop and the menu's single item both end in assign, which changes the state,
 * updates the image generator and rebuilds the look. The state holds the buffer's node; the button
 * keeps just the name of the icon set, so rebuildLook has to run after the node changes.
 */
#include "civ_NodeDropBuffer.h"

#include "CIV_State.h"
#include "IS_ImgGenerator.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "civ_BufferOpts.h"

namespace {

const char *
labelOf(int buffer)
{
    return buffer == 0 ? "Front" : "Reference";
}

} // namespace

civ_NodeDropBuffer::civ_NodeDropBuffer(CIV_State *state, int buffer)
    : SI_MenuButton(labelOf(buffer), "Nodes/unknown", new civ_BufferOpts, 8, false),
      myState(state), myBuffer(buffer), myMenu(dynamic_cast<civ_BufferOpts *>(getValue()))
{
    rebuildLook();
}

// The button lets go of its value before the menu is deleted, so the base destructor does not meet
// a dangling pointer.
civ_NodeDropBuffer::~civ_NodeDropBuffer()
{
    setValue(nullptr);
    delete myMenu;
}

void
civ_NodeDropBuffer::rebuildLook()
{
    OP_Node *node = myState ? myState->getBufferNode(myBuffer) : nullptr;
    std::string set = "Nodes/unknown";
    if (node && node->getOperator())
    {
        // The operator's label picks the icon: a label "Blur" asks for "Nodes/Blur", and
        // "Nodes/unknown" stands in when no such icon is found.
        const UT_CharString &label = node->getOperator()->getLabel();
        set = std::string("Nodes/") + (label.buffer() ? label.buffer() : "");
    }
    SI_Icons *icons = SI_Icons::get();
    if (!icons || !icons->hasIcon(UT_CharString(set.c_str())))
        set = "Nodes/unknown";
    myIconSet = set;
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->createIconLabelLook(8, labelOf(myBuffer), myIconSet.c_str(), 7, 1));
    if (isOpen())
    {
        requestLayout();
        refresh(UI_REFRESH_POSTED);
    }
}

void
civ_NodeDropBuffer::valueChanged(int reason)
{
    SI_MenuButton::valueChanged(reason);
    if (reason == UI_VALUE_CHANGED && myMenu && myMenu->getInt() == 0)
    {
        // Back to -1 before clearing, so that item 0 counts as a change when picked again; a
        // nested call caused by this reset sees -1 and does not clear a second time.
        myMenu->setInt(-1);
        assign(nullptr);
    }
}

UI_Feel *
civ_NodeDropBuffer::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    if (myState && OP_Node::lookup(data))
        return this;
    return SI_MenuButton::dragOver(data, event, outline);
}

void
civ_NodeDropBuffer::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = OP_Node::lookup(data);
    if (!node || !myState)
    {
        SI_MenuButton::dropped(data, event);
        return;
    }
    assign(node);
}

void
civ_NodeDropBuffer::assign(OP_Node *node)
{
    if (!myState)
        return;
    IS_ImgGenerator *generator = myState->getImageGenerator(myBuffer);
    myState->setBufferNode(node, myBuffer);
    // Clearing the front buffer does not turn following back on.
    if (node && myBuffer == 0)
        myState->setFollowSelection(false);
    if (generator)
        generator->update();
    rebuildLook();
}
