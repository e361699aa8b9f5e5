/*
 * Shows the name held by a place-holder parameter as text bound to a UI value. The value is made
 * in the constructor and lives as long as the widget; createFeels fills it and binds a label or a
 * text display to it. update then compares the parameter's text with the value and changes the
 * value only when they differ, so a new text needs no new feels.
 */
#include "NP_ParmDisplayString.h"

#include "NP_AlignedContainer.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_PlaceHolder.h"
#include "SI_Label.h"
#include "SI_TextDisplay.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cstring>

NP_ParmDisplayString::NP_ParmDisplayString(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state), myText(new UI_Value(""))
{
}

NP_ParmDisplayString::~NP_ParmDisplayString()
{
    // The feel is bound to the text: it goes first.
    delete getTopFeel();
    // Cleared so that the base destructor finds no deleted tree.
    setTopFeel(nullptr);
    delete myText;
}

UI_Feel *
NP_ParmDisplayString::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    // A parameter that is no place holder, or one without a name, shows an empty text.
    auto *holder = dynamic_cast<PRM_PlaceHolder *>(getParm());
    myText->setValue(UT_Value(holder && holder->getName() ? holder->getName() : ""));
    if (getDecl() && (getDecl()->getFlags() & 0x8u))
    {
        myFeel = new SI_TextDisplay(0, true, true, true, 4, 18);
        myFeel->setValue(myText);
    }
    else
    {
        myFeel = new SI_Label(myText, 17);
    }
    row->addChild(myFeel);
    addKeyColumn(row, aligned);
    setTopFeel(top);
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}

void
NP_ParmDisplayString::update(const OP_Notify *note)
{
    NP_Base::update(note);
    auto *holder = dynamic_cast<PRM_PlaceHolder *>(getParm());
    const char *text = holder && holder->getName() ? holder->getName() : "";
    const char *shown = myText->getString() ? myText->getString() : "";
    // Null was turned into an empty text on both sides, as strcmp must not be given null. An
    // unchanged text causes no notice and no layout.
    if (std::strcmp(text, shown) != 0)
    {
        myText->setValue(UT_Value(text));
        myText->changed(this, UI_VALUE_CHANGED);
        // There is no feel before createFeels; the value is kept current all the same.
        if (myFeel)
            myFeel->requestLayout();
    }
}
