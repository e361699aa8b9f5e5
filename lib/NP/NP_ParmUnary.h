#ifndef NP_ParmUnary_h
#define NP_ParmUnary_h

#include "NP_Base.h"
#include "UT_Value.h"

#include <string>

class NP_StaticList;
class UI_Event;
class UI_Value;

// The base of the widgets that show one value of a parameter: an integer,
// a float or a text. It owns the observable value the widget's feels are
// bound to, fills it from the parameter, converts between the stored and
// the shown value (scaled by the width or height of the image's frame, or
// by the image's bit depth), decides whether and how an edit goes to the node,
// and pairs the changes of one drag into one undo bloc.
class NP_ParmUnary : public NP_Base
{
public:
    NP_ParmUnary(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmUnary() override;

    // --- Added virtual operations ---------------------------------------------

    // Sends an edit of the parameter: "setparm", or "addkeyparm" with
    // auto-key; refused (the stored value shown again) for an animated
    // parameter without a key at the current time while auto-key is off.
    virtual void setValue(const UT_Value &value);
    // The parameter at the state's current time under a fresh error list;
    // sets or clears the error mark (and refreshes) by the list's severity.
    virtual bool evaluateValue(UT_Value &out);
    // Replaces (and deletes) the value and listens to the new one.
    virtual void setUIValue(UI_Value *value);
    // The delta parameter's own value at the current time.
    virtual bool evaluateDelta(UT_Value &out);
    // The user changed the value (Reasons of UI_Event).
    virtual void valueChanged(UI_Event *event);
    // A value of the kind the declaration asks for, unless the present one
    // has it already; then the value is shown.
    virtual void createUIValue();

    // --- NP_Base ------------------------------------------------------------------

    void update(const OP_Notify *note) override;
    void outOfDate() override;
    void refresh() override;
    bool isInError() const override { return myErrorMark; }
    const char *getClassName() const override { return "NP_ParmUnary"; }

    // Shows the stored value (the delta's own plus the offset's float when
    // an offset is given).
    void showValue(const UT_Value *offset = nullptr);
    void setGroup(NP_StaticList *group) { myGroup = group; }
    NP_StaticList *getGroup() const { return myGroup; }
    UI_Value *getUIValue() const { return myValue; }
    void setValue(const char *text);
    void setValue(int value);
    void setValue(float value);
    bool isDragBlocOpen() const { return myDragBlocOpen; }

    // --- The conversions, by declaration and image --------------------------

    // What the shown value is scaled by.
    struct Scaling
    {
        unsigned flags = 0;       // the declaration's flag word
        int depth = 3;            // the image's bit depth (IM_BitDepth)
        bool scaledAsFloat = false;
        float rangeFrame = 1.0f;  // the frame's width (0x100) or height (0x200)
    };
    // The value kind of a declaration's type (0, 2, 5) and scaling.
    static UT_Value::Type shownType(int parmType, const Scaling &scaling);
    // The shown form of a stored float (integer or float kind).
    static UT_Value toShown(float stored, const Scaling &scaling);
    // The float to store for a shown value; false when it cannot be
    // converted (an image-relative value whose frame size is 0).
    static bool fromShown(const UT_Value &shown, const Scaling &scaling, float &stored);

    // The text to store for an expression typed in the shown unit: the
    // typed text divided by the factor a typed number is divided by, so
    // that it means what that number would; the typed text itself where
    // the value is shown as stored. False when it cannot be converted
    // (an image-relative value whose frame size is 0).
    static bool toStoredExpression(const std::string &typed, const Scaling &scaling,
                                   std::string &stored);

    // The scaling this widget's parameter and image give.
    Scaling getScaling() const;

protected:
    // The standard row around one value feel (bound by the caller): the
    // label, the feel, the key column; then the value shown and the row
    // enabled by the parameter. None (the feel deleted) without a row.
    UI_Feel *buildValueRow(UI_Feel *feel, const char *label, int column, NP_Base *owner,
                           bool flat, bool noAligned);
    // The value kind this widget's declaration asks for now.
    UT_Value::Type wantedType() const;

private:
    // The value to send for the shown one; false when refused.
    bool readShown(UT_Value &out) const;
    // Announces the value with this widget as source, reason 1.
    void announce();
    // The value of the wanted kind, filled from the parameter; none when
    // the parameter cannot be read.
    void ensureKind();

    NP_StaticList *myGroup = nullptr;
    UI_Value *myValue = nullptr;
    bool myDragBlocOpen = false;
    bool myErrorMark = false;
};

#endif
