/*
 * Adds to an entry the node and parameter it imports, shown in a label whose text is put together
 * once, in the constructor. Nothing here refreshes it after a rename.
 */
#include "EPLE_ParmImport.h"

#include "OP_Node.h"
#include "OP_ParmGroup.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <string>

EPLE_ParmImport::EPLE_ParmImport(EPLE_State *state, const char *name, OP_Node *source,
                                 const PRM_Id &sourceParm, bool existing, const PRM_Id &parm,
                                 UI_Value *nameWidth)
    : EPLE_Parm(state, name, existing, parm, nameWidth),
      mySource(source),
      mySourceParm(sourceParm),
      mySourceLabel(new UI_Value(""))
{
    // A node "geo1" with parameter "tx" reads "geo1 - tx". Without a parameter group the text ends
    // after the dash, and without a source it stays empty.
    std::string text;
    if (mySource)
    {
        text = mySource->getName().buffer() ? mySource->getName().buffer() : "";
        UT_CharString parmName;
        if (OP_ParmGroup *group = mySource->getParmGroup())
            group->getPathOfId(mySourceParm, parmName, nullptr);
        text += " - ";
        text += parmName.buffer() ? parmName.buffer() : "";
    }
    mySourceLabel->setString(text.c_str());
    // Called here because a virtual call from the base constructor would not reach this class. The
    // label's value must exist by now.
    buildContents();
}

EPLE_ParmImport::~EPLE_ParmImport()
{
    delete mySourceLabel;
}

void
EPLE_ParmImport::buildContents()
{
    EPLE_Parm::buildContents();
    auto *label = new SI_Label(mySourceLabel, SI_Looks::LABEL);
    label->setStretchHorizontal(true);
    addChild(label);
}

void
EPLE_ParmImport::describe(EPLE_Changes::Entry &out) const
{
    EPLE_Parm::describe(out);
    if (mySource)
    {
        out.hasSource = true;
        out.source = mySource->getAddress();
        out.sourceParm = mySourceParm;
    }
}
