#ifndef EPLE_ParmSpare_h
#define EPLE_ParmSpare_h

#include "EPLE_Parm.h"
#include "PRM_Decl.h"
#include "SI_DynMenuList.h"
#include "UT_Value.h"

class SI_OptionMenuButton;
class SI_TextEditField;

// A spare-parameter entry: its declaration, edited through a type menu and
// the "Default", "Min" and "Max" fields. Changes the user makes there are
// stored back into the declaration.
class EPLE_ParmSpare : public EPLE_Parm
{
public:
    // "Float", "Integer" and "String".
    class TypeMenu : public SI_DynMenuList
    {
    public:
        int getNumItems() override;
        const char *getItemLabel(int index) override;
        // The parameter type and value kind of an item; an index past the
        // items gives the undefined ones.
        static int typeOf(int index);
        static UT_Value::Type kindOf(int index);
        // The item of a parameter type; -1 for other types.
        static int indexOf(int type);
    };

    // An existing parameter's entry when existing is true.
    EPLE_ParmSpare(EPLE_State *state, const char *name, const PRM_Decl &decl, bool existing,
                   const PRM_Id &parm, UI_Value *nameWidth);
    ~EPLE_ParmSpare() override;

    // The declaration of a new spare: a float named "Spare Parameter",
    // default 0, range 0 to 1.
    static PRM_Decl newDecl();

    const PRM_Decl &getDecl() const { return myDecl; }
    TypeMenu *getTypeMenu() const { return myMenu; }
    UI_Value *getDefault() const { return myDefault; }
    UI_Value *getMin() const { return myMin; }
    UI_Value *getMax() const { return myMax; }
    SI_TextEditField *getField(int which) const { return myFields[which]; }

    void describe(EPLE_Changes::Entry &out) const override;

    // The value fields for the menu's type, kept where their kind fits.
    void syncTypeFields();
    // The fields from a declaration; notifies everyone but the entry.
    void loadDecl(const PRM_Decl &decl);
    // The declaration from the fields.
    void storeDecl();

protected:
    void buildContents() override;

private:
    void userChanged(UI_Event *event);
    void bind(UI_Value *&value, int which, UT_Value::Type kind, float zero);
    void drop(UI_Value *&value, int which);

    PRM_Decl myDecl;
    TypeMenu *myMenu;
    UI_Value *myDefault = nullptr;
    UI_Value *myMin = nullptr;
    UI_Value *myMax = nullptr;
    SI_OptionMenuButton *myMenuButton = nullptr;
    SI_TextEditField *myFields[3] = {nullptr, nullptr, nullptr};
};

#endif
