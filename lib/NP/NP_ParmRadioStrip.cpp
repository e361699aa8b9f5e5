/*
 * Builds a strip of exclusive buttons from the declaration's choice list. createFeels asks the
 * list for its entries, giving the node's address and the parameter's full path, and adds one
 * button per entry. The variant fixed at construction decides whether an entry's text is used as a
 * button label or as an icon name.
 */
#include "NP_ParmRadioStrip.h"

#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_Name.h"
#include "SI_ButtonStrip.h"
#include "UI_Button.h"
#include "UI_ButtonStrip.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmRadioStrip::NP_ParmRadioStrip(OP_Node *node, PRM_Base *parm, NP_State *state,
                                     int variant)
    : NP_ParmUnary(node, parm, state), myVariant(variant)
{
}

NP_ParmRadioStrip::~NP_ParmRadioStrip() = default;

UI_Feel *
NP_ParmRadioStrip::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0));
    // The label stays empty when the declaration says the label is the value, or when there is no
    // declaration.
    UT_CharString label;
    if (getDecl() && !(getDecl()->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
        getParmLabel(label);
    // One of many: the strip's value is the chosen entry's index.
    myStrip = new SI_ButtonStrip(UI_ButtonStrip::ONE_OF, nullptr, 6, false);
    myStrip->setValue(getUIValue());
    const PRM_NameList *items = nullptr;
    UT_CharString path;
    if (getParm())
        getParm()->getFullPath(path);
    if (getDecl() && getDecl()->getChoices())
    {
        const MSG_Address address = getNode() ? getNode()->getAddress() : MSG_Address();
        items = getDecl()->getChoices()->getItems(&address, path.buffer());
    }
    // Buttons follow list order with none skipped, so the third entry has index 2. Without a list
    // the strip stays empty.
    for (size_t i = 0; items && i < items->size(); ++i)
    {
        const PRM_Name &entry = (*items)[i];
        // An entry without a label is shown by its name.
        const UT_CharString &text = entry.getLabel().length() ? entry.getLabel() : entry.getName();
        if (myVariant == 1)
            myStrip->addIconButton(text.buffer(), nullptr, UI_Button::SELECT, 37, getUIValue(), 0,
                                   0);
        else
            myStrip->addButton(text.buffer(), nullptr, UI_Button::SELECT, 37, getUIValue(), 0, 0);
    }
    UI_Feel *top = buildValueRow(myStrip, label.buffer(), column, owner, flat, noAligned);
    return top;
}
