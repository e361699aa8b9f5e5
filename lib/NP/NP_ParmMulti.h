#ifndef NP_ParmMulti_h
#define NP_ParmMulti_h

#include "NP_StaticList.h"
#include "UT_Value.h"

#include <vector>

class UI_Event;
class UI_Vector;

// The base of the list widgets whose members are edited together through
// one multi-value feel (a range slider, an arc editor, a colour editor).
// The widget binds a vector with one element per member; an edited
// element goes to its member under the auto-key rules, a replaced vector
// sends only the members that differ (in one undo bloc), and a drag with
// a continuously updating viewer is one undo bloc from start to end.
class NP_ParmMulti : public NP_StaticList
{
public:
    using NP_StaticList::NP_StaticList;
    ~NP_ParmMulti() override;

    // Itself for the list's address and every member's, so that the
    // multi-value feel is refreshed as one widget.
    NP_Base *findWidget(const PRM_Id &parm) override;
    // The list update, then the vector takes the members' values.
    void update(const OP_Notify *note) override;
    // The dropped colour's components to the members, in one "color change"
    // bloc; nothing without a bound vector.
    void dropValue(UI_Value *value) override;
    const char *getClassName() const override { return "NP_ParmMulti"; }

    // --- Added virtual operations -----------------------------------------------

    // Sends one member's new value ("setparm", "addkeyparm" with auto-key,
    // nothing for an animated member without a key here while auto-key is
    // off, or for a member that is no plain parameter).
    virtual void setComponent(const UT_Value &value, int index);
    // The member's declaration base type; 17 (none) without such a member.
    virtual int getComponentType(int index) const;
    // The member's value at the current time; false for a member that is no
    // plain parameter.
    virtual bool getComponentValue(UT_Value &out, int index) const;
    // One value per member at the current time; false when one cannot be
    // read.
    virtual bool getValue(std::vector<UT_Value> &out) const;
    // The bound vector changed (reasons of UI_Event).
    virtual void valueChanged(UI_Event *event);

    // --- Typed conveniences --------------------------------------------------------

    void setComponentText(const char *text, int index);
    void setComponentInt(int value, int index);
    void setComponentFloat(float value, int index);
    bool getComponentInt(int &out, int index) const;
    bool getComponentFloat(float &out, int index) const;
    bool getComponentText(UT_CharString &out, int index) const;

    // Deletes the bound vector (after leaving it) and binds the new one.
    void setVector(UI_Vector *vector);
    UI_Vector *getVector() const { return myVector; }
    int getDragCount() const { return myDragCount; }
    int getNumMembers() const;

    // A member value as a float or as the nearest integer (0 for values of
    // no number kind).
    static float asFloat(const UT_Value &value);
    static int asInt(const UT_Value &value);

protected:
    // The member at the index, none past the end.
    PRM_Base *getMember(int index) const;
    // Deletes the feels and the vector they are bound to, in that order.
    void deleteFeelsAndVector();

private:
    UI_Vector *myVector = nullptr;
    int myDragCount = 0;
};

#endif
