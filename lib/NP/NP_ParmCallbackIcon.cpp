/*
 * Takes an icon name from the declaration's default string and hands the button made from it, or
 * none, to the row building of the base class.
 */
#include "NP_ParmCallbackIcon.h"

#include "NP_State.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "SI_IconButton.h"
#include "UI_Button.h"
#include "UT_CharString.h"
#include "UT_Value.h"

NP_ParmCallbackIcon::~NP_ParmCallbackIcon() = default;

UI_Feel *
NP_ParmCallbackIcon::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString icon;
    if (getDecl())
    {
        // The default is asked for by project name, or with null when there is no state or
        // project.
        PJ_Project *project = getState() ? getState()->getProject() : nullptr;
        const UT_Value def =
            getDecl()->getDefault().getValue(project ? project->getName().buffer() : nullptr);
        if (def.getString())
            icon = def.getString();
    }
    UT_CharString label;
    // With this flag set the label stays empty.
    if (!getDecl() || !(getDecl()->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
        getParmLabel(label);
    UI_Feel *button = nullptr;
    if (icon.length())
        button = new SI_IconButton(icon.buffer(), nullptr, UI_Button::PUSH, 8, 0, 0, 0, 0);
    return buildButtonRow(button, label.buffer(), column, owner, flat, noAligned);
}
