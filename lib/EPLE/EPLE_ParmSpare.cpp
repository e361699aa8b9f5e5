/*
 * Edits a parameter declaration through a type menu and up to three values, each shown in a text
 * field. The menu's item decides the kind of the values: syncTypeFields() creates, keeps or drops
 * them to match. loadDecl() fills menu and values from a declaration, and storeDecl() builds the
 * declaration anew from them. A user's change runs through userChanged() to storeDecl(), so that
 * describe() can hand out the declaration as it stands.
 */
#include "EPLE_ParmSpare.h"

#include "EPLE_State.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "PRM_Name.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

namespace {

// The menu index ties these labels to typeOf() and kindOf(): a new item needs its place in all
// three, and the count of 3 raised.
const char *const theLabels[] = {"Float", "Integer", "String"};
const char *const theFields[] = {"Default", "Min", "Max"};
constexpr unsigned theNewFlags = 39;

} // namespace

int
EPLE_ParmSpare::TypeMenu::getNumItems()
{
    return 3;
}

const char *
EPLE_ParmSpare::TypeMenu::getItemLabel(int index)
{
    return index >= 0 && index < 3 ? theLabels[index] : nullptr;
}

int
EPLE_ParmSpare::TypeMenu::typeOf(int index)
{
    switch (index)
    {
    case 0:
        return PRM_TYPE_FLOAT;
    case 1:
        return PRM_TYPE_INT;
    case 2:
        return PRM_TYPE_STRING;
    default:
        return 17;
    }
}

UT_Value::Type
EPLE_ParmSpare::TypeMenu::kindOf(int index)
{
    switch (index)
    {
    case 0:
        return UT_Value::FLOAT;
    case 1:
        return UT_Value::INT;
    case 2:
        return UT_Value::STRING;
    default:
        return UT_Value::UNDEFINED;
    }
}

int
EPLE_ParmSpare::TypeMenu::indexOf(int type)
{
    // PRM_TYPE_INT gives 1. The -1 for a type the menu lacks is a valid argument to kindOf(),
    // which answers UNDEFINED for it.
    for (int i = 0; i < 3; ++i)
        if (typeOf(i) == type)
            return i;
    return -1;
}

PRM_Decl
EPLE_ParmSpare::newDecl()
{
    return PRM_Decl(PRM_TYPE_FLOAT, theNewFlags, 1, PRM_Name("Spare Parameter", "Spare Parameter"),
                    PRM_DeclDefault(0.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), 0);
}

EPLE_ParmSpare::EPLE_ParmSpare(EPLE_State *state, const char *name, const PRM_Decl &decl,
                               bool existing, const PRM_Id &parm, UI_Value *nameWidth)
    : EPLE_Parm(state, name, existing, parm, nameWidth), myDecl(decl), myMenu(new TypeMenu())
{
    myMenu->addInterest(this, static_cast<UI_EventMethod>(&EPLE_ParmSpare::userChanged));
    // The fields have to exist before loadDecl(), which binds values to them without checking for
    // null.
    buildContents();
    loadDecl(decl);
}

EPLE_ParmSpare::~EPLE_ParmSpare()
{
    for (UI_Value *value : {myDefault, myMin, myMax})
        delete value;
    delete myMenu;
}

void
EPLE_ParmSpare::buildContents()
{
    EPLE_Parm::buildContents();
    auto *row = new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(1, 2, 1, 0, false));
    row->setStretchHorizontal(true);
    row->addChild(new SI_Label("Type", SI_Looks::LABEL));
    myMenuButton = new SI_OptionMenuButton(myMenu, SI_Looks::OPTION_MENU_BUTTON);
    row->addChild(myMenuButton);
    for (int i = 0; i < 3; ++i)
    {
        myFields[i] = new SI_TextEditField(theFields[i], nullptr, 1, SI_Looks::TEXT_FIELD);
        myFields[i]->setStretchHorizontal(true);
        row->addChild(myFields[i]);
    }
    addChild(row);
}

void
EPLE_ParmSpare::drop(UI_Value *&value, int which)
{
    if (!value)
        return;
    // The field lets go of the value first, or it would be left pointing at a deleted one.
    myFields[which]->setValue(nullptr);
    delete value;
    value = nullptr;
}

void
EPLE_ParmSpare::bind(UI_Value *&value, int which, UT_Value::Type kind, float zero)
{
    // A value that is still there has the right kind, since syncTypeFields() drops the others
    // first, so it keeps what the user typed. Only a fresh one starts from zero, the parameter,
    // which need not be 0: an integer's maximum gets 100.
    if (!value)
    {
        value = kind == UT_Value::FLOAT ? new UI_Value(zero)
                : kind == UT_Value::INT ? new UI_Value(int(zero))
                                        : new UI_Value(UT_Value(kind));
        value->addInterest(this, static_cast<UI_EventMethod>(&EPLE_ParmSpare::userChanged));
        myFields[which]->setValue(value);
    }
    myFields[which]->setEnabled(true);
}

void
EPLE_ParmSpare::syncTypeFields()
{
    const int index = myMenu->getInt();
    const UT_Value::Type kind = TypeMenu::kindOf(index);
    // The fields take only what the type can hold: a float, a whole
    // number, or any text.
    const int input = kind == UT_Value::FLOAT ? 2 : kind == UT_Value::INT ? 3 : 0;
    for (SI_TextEditField *field : myFields)
        if (field)
            field->setInputType(input);
    // Going from Float to Integer drops all three float values, and the binds below start again at
    // 0, 0 and 100. A second call with the same type finds every kind matching and changes no
    // value.
    UI_Value **values[] = {&myDefault, &myMin, &myMax};
    for (int i = 0; i < 3; ++i)
        if (*values[i] && (*values[i])->getType() != kind)
            drop(*values[i], i);
    bind(myDefault, 0, kind, 0.0f);
    // These kinds have no range: the default alone stays editable, and the two range fields are
    // emptied and disabled.
    if (kind == UT_Value::STRING || kind == UT_Value::UNDEFINED)
    {
        drop(myMin, 1);
        drop(myMax, 2);
        myFields[1]->setEnabled(false);
        myFields[2]->setEnabled(false);
        return;
    }
    bind(myMin, 1, kind, 0.0f);
    bind(myMax, 2, kind, kind == UT_Value::INT ? 100.0f : 1.0f);
}

void
EPLE_ParmSpare::loadDecl(const PRM_Decl &decl)
{
    const int index = TypeMenu::indexOf(decl.getBaseType());
    // The menu may already stand at the wanted item before any value exists, so a missing default
    // also forces the sync on the first load.
    if (myMenu->getInt() != index || !myDefault)
    {
        myMenu->setInt(index);
        syncTypeFields();
        // Notices sent from here leave out the entry itself. Otherwise userChanged() would store
        // the declaration while only some of the fields are loaded.
        myMenu->changed(this, 1);
    }
    if (myDefault)
    {
        const UT_Value def = decl.getDefault().getValue();
        // An undefined default leaves the value as it is: the starting one from bind() if it was
        // just made.
        if (def.getType() != UT_Value::UNDEFINED)
            myDefault->setString(def.getString());
        myDefault->changed(this, 1);
    }
    const PRM_DeclRange *range = decl.getRange();
    if (range && range->isDefined() && myMin && myMax)
    {
        myMin->setString(range->getMin().getString());
        myMax->setString(range->getMax().getString());
        myMin->changed(this, 1);
        myMax->changed(this, 1);
    }
}

void
EPLE_ParmSpare::storeDecl()
{
    const char *name = getName()->getString() ? getName()->getString() : "";
    const int type = TypeMenu::typeOf(myMenu->getInt());
    const UT_Value def = myDefault ? myDefault->getValue() : UT_Value();
    if (type == PRM_TYPE_STRING)
    {
        myDecl = PRM_Decl(PRM_TYPE_STRING, 0u, PRM_Name(), PRM_DeclDefault(def), PRM_DeclRange(),
                          0);
        return;
    }
    PRM_DeclRange range;
    // The declared range stands unless the type is a float or an integer with both bounds present;
    // then the fields replace it.
    if (const PRM_DeclRange *old = myDecl.getRange())
        range = *old;
    if ((type == PRM_TYPE_FLOAT || type == PRM_TYPE_INT) && myMin && myMax)
        range = PRM_DeclRange(myMin->getValue(), myMax->getValue());
    // Flags, count and user type have no field here and are carried over from the old declaration.
    myDecl = PRM_Decl(type, myDecl.getFlags(), myDecl.getCount(), PRM_Name(name, name),
                      PRM_DeclDefault(def), range, myDecl.getUserType());
}

void
EPLE_ParmSpare::userChanged(UI_Event *event)
{
    // The values must match the new type before they are stored, or the declaration would pair
    // that type with a default of the old kind. A change in a value's field needs no sync.
    if (event && event->getValue() == myMenu)
        syncTypeFields();
    storeDecl();
}

void
EPLE_ParmSpare::describe(EPLE_Changes::Entry &out) const
{
    EPLE_Parm::describe(out);
    out.spare = true;
    // A copy, so that later edits of this entry do not alter changes already described. The name
    // in out comes from the name value, not from the declaration.
    out.decl = std::make_shared<PRM_Decl>(myDecl);
}
