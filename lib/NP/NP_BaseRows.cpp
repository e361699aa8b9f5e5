#include "NP_Base.h"

#include "NP_AnimateControls.h"

#include "NP_AlignedContainer.h"
#include "NP_AlignedLabel.h"
#include "NP_BaseHierarchy.h"
#include "NP_BaseRow.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "PRM_Decl.h"
#include "SI_Container.h"
#include "SI_Expandable.h"

// The row of a widget: its label, its value part and its tree level.

void
NP_Base::buildRow(UI_Feel *&top, UI_Container *&row, NP_AlignedContainer *&aligned,
                  const char *label, int column, NP_Base *owner, bool flat, bool noAligned)
{
    row = new NP_BaseRow();
    aligned = nullptr;
    if (!noAligned)
        aligned = new NP_AlignedContainer(myState ? myState->getAlignValue() : nullptr);
    if (label && *label && myDecl && !(myDecl->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
        row->addChild(new NP_AlignedLabel(label, getLabelWidth(column, owner)));
    if (flat)
    {
        top = row;
    }
    else
    {
        auto *expandable = new SI_Expandable();
        expandable->addChild(row);
        auto *level = new NP_BaseHierarchy(this);
        level->addChild(expandable);
        top = level;
    }
    setHelp(top);
}

void
NP_Base::buildUnlabelledRow(UI_Feel *&top, UI_Container *&row, NP_AlignedContainer *&aligned,
                            bool flat, bool noAligned)
{
    buildRow(top, row, aligned, nullptr, 0, nullptr, flat, noAligned);
}

void
NP_Base::addAnimateControls(UI_Container *container, bool force)
{
    if (!container)
        return;
    if (force || (myDecl && (myDecl->getFlags() & PRM_FLAG_ANIMATE)))
    {
        myAnimateControls = new NP_AnimateControls(this);
        container->addChild(myAnimateControls);
        return;
    }
    // A spacer of the controls' size keeps the value columns of rows with
    // and without controls in line.
    int width = 0, height = 0;
    NP_AnimateControls::getIconSize(width, height);
    container->addChild(new UI_Feel(nullptr, width, height));
}

void
NP_Base::addKeyColumn(UI_Container *row, NP_AlignedContainer *aligned)
{
    if (!row || !aligned)
        return;
    addAnimateControls(aligned, false);
    aligned->setNaturalSize();
    row->addChild(aligned);
}

void
NP_Base::setHelp(UI_Feel *feel)
{
    if (!feel || !myNode || !myNode->getOperator() || !myDecl)
        return;
    // The feel keeps only the pointer: the text lives in the widget, which
    // outlives its feels.
    myHelpTag = myNode->getOperator()->getName();
    myHelpTag.append(".");
    myHelpTag.append(myDecl->getName().buffer() ? myDecl->getName().buffer() : "");
    feel->setHelpTag(myHelpTag.buffer());
}

void
NP_Base::getParmLabel(UT_CharString &out) const
{
    // A parameter of the widget's own node carries its label; an extra
    // parameter is labelled as the group that shows it names it (the
    // look-up by id walks the group, so it is kept to that case).
    out = "";
    if (myOwnerNode && myOwnerNode->getParmGroup())
        myOwnerNode->getParmGroup()->getLabelOfId(myParmId, out);
    if ((!out.buffer() || !*out.buffer()) && myParm)
        myParm->getLabel(out);
}
