/*
 * Creates an empty string value, picks a text feel by the declaration's flags, binds the two and
 * lets buildValueRow() fill and place them.
 */
#include "NP_ParmString.h"

#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "SI_TextDisplay.h"
#include "SI_TextEditField.h"
#include "SI_TextEditScrolled.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmString::~NP_ParmString() = default;

UI_Feel *
NP_ParmString::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(""));
    UT_CharString label;
    getParmLabel(label);
    const unsigned flags = getDecl() ? getDecl()->getFlags() : 0u;
    // Flag 0x10 is tested first, so a read-only text stays a display even with 0x8, which then
    // only changes the arguments it is built with. Without 0x10, flag 0x8 picks the scrolled
    // editor.
    const bool lines = (flags & 0x8u) != 0;
    UI_Feel *feel;
    if (flags & 0x10u)
        feel = new SI_TextDisplay(0, lines, lines, lines, lines ? 4 : 1, 18);
    else if (lines)
        feel = new SI_TextEditScrolled(4, true, true, 18);
    else
        feel = new SI_TextEditField(nullptr, nullptr, 0, 18);
    feel->setValue(getUIValue());
    // The text takes what the row leaves after its label and key column.
    feel->setStretchHorizontal(true);
    UI_Feel *top = buildValueRow(feel, label.buffer(), column, owner, flat, noAligned);
    return top;
}
