#ifndef PRM_Parm_h
#define PRM_Parm_h

#include "PRM_Base.h"
#include "PRM_Name.h"

#include <string>
#include <vector>

class FC_Curve;
class UT_Value;

// A parameter that holds one value (integer, toggle, menu index, integer or
// float vector, float, string) in a keyed curve: without keys the curve is
// a constant, with keys it is animated, and a segment may be an expression.
// Reads evaluate the curve in the first owner's expression context; writes
// record undo, change the curve, mark the parameter as set by the user when
// asked to and notify the owners with the frames that changed.
//
// Integer parameters keep floats in their curve, so that keys interpolate;
// every read rounds half up. Parameters that are not animatable read and
// write frame 1.
class PRM_Parm : public PRM_Base
{
public:
    PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Parm &source);
    ~PRM_Parm() override;

    // The value at the time, clamped to the declared range.
    virtual bool getValue(UT_Value &out, const UT_Frame &time) const;
    // The curve's value at the time, integers rounded; out is left as it
    // was on failure.
    virtual bool evaluate(UT_Value &out, const UT_Frame &time) const;
    // True for a float parameter whose curve has one key or none holding a
    // float: its value is the same at every frame and follows nothing but
    // the edits of the parameter itself.
    bool isConstantFloat() const
    {
        float value = 0.0f;
        return constantFloat(value);
    }
    // True for a float or integer parameter whose curve has one key or none
    // holding a number: its value, read as evaluate() does, is the same at
    // every frame and follows nothing but the edits of the parameter itself.
    bool isConstantNumber() const;
    // Menus take an item name, an index or a float (truncated); texts that
    // are no menu item or no value of the parameter's type are read as a
    // curve text. An unchanged value changes nothing.
    virtual bool setValue(const UT_Value &value, const UT_Frame &time, bool userSet,
                          bool notify);

    FC_Curve *getCurve() const { return myCurve; }
    int getValueType() const { return myValueType; }
    bool isAnimatable() const;
    // True for an integer parameter with menu items.
    bool hasMenu() const;
    // The menu items for this parameter, or null.
    const PRM_NameList *getMenuItems() const;

    // A menu gives the name of its item; other parameters their string.
    bool getString(UT_CharString &out, const UT_Frame &time) const;
    bool getString(UT_CharString &out) const;
    // The value's data word, unconverted: use the form of the parameter's
    // type.
    bool getInt(int &out, const UT_Frame &time) const;
    bool getInt(int &out) const;
    bool getFloat(float &out, const UT_Frame &time) const;
    bool getFloat(float &out) const;
    // Appends getValue() (evaluate()) of the time; nothing on failure.
    bool getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const;
    // getValueList.
    bool appendValues(std::vector<UT_Value> &values, const UT_Frame &time) const override;
    // isConstantFloat.
    bool appendsConstantFloats() const override;
    bool getRawValueList(std::vector<UT_Value> &values, const UT_Frame &time) const;

    bool setString(const char *text, const UT_Frame &time, bool userSet, bool notify);
    bool setString(const char *text, bool userSet, bool notify);
    bool setInt(int value, const UT_Frame &time, bool userSet, bool notify);
    bool setInt(int value, bool userSet, bool notify);
    bool setFloat(float value, const UT_Frame &time, bool userSet, bool notify);
    bool setFloat(float value, bool userSet, bool notify);
    // The text form of a value as a user types it or a file holds it: a
    // menu item's name (any case), else a curve text.
    bool setFromString(const char *text, bool notify);
    // Makes a key at the time and sets its value.
    bool setKey(const UT_Value &value, const UT_Frame &time, bool userSet);
    // Removes the key at the time (within 0.00001); false when there is none.
    bool removeKey(const UT_Frame &time);
    bool isKeyAt(const UT_Frame &time) const;
    // Drops the animation and keeps the value of the time as the constant.
    bool makeConstantAt(const UT_Frame &time);
    // The curve takes the contents of the given one (of the same value
    // type); the caller keeps it.
    void setCurve(const FC_Curve &curve, bool userSet, bool notify);
    // Appends the braced text form of the curve.
    void getCurveText(UT_CharString &out) const;

    // The frames whose values differ between two curves.
    static void getChangedRange(const FC_Curve &oldCurve, const FC_Curve &newCurve,
                                UT_FrameRange &range);

    UT_Frame getPrevKeyTime(const UT_Frame &time) const override;
    UT_Frame getNextKeyTime(const UT_Frame &time) const override;
    void collectKeyTimes(PRM_KeyTimeSet &times) const override;
    bool isAtDefault() const override;
    bool isAnimated() const override;
    bool hasExpression() const override;
    void revertToDefault() override;
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    void saveForUndo() override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
    void getLabel(UT_CharString &out) const override;
    void updateReferences(const char *oldNodePath, const char *newNodePath,
                          const char *oldName, const char *newName) override;
    void collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables) override;

protected:
    // The time that writes go to: frame 1 unless the parameter animates.
    UT_Frame writeTime(const UT_Frame &time) const;
    // Raises (lowers) a value beyond a hard bound of the declared range.
    void clampToRange(UT_Value &value) const;
    // What evaluate() gives for a float parameter whose curve has one key
    // or none holding a float, read in place; false otherwise (evaluate()
    // then answers). Lists of such constants are read at every cook.
    bool constantFloat(float &out) const;
    // The value of a curve with one key or none, read in place, where
    // evaluate() would read the curve; null otherwise.
    const UT_Value *constantValue() const;
    // The hard bound of the declared range on the side of a value that is
    // beyond the int range; false when that side has none.
    bool hardBound(float value, int &out) const;
    // Reports an integer parameter's value that no int stands for (NaN or
    // beyond the int range), naming the node and the parameter.
    void reportNoWholeNumber(float value) const;
    // For an integer parameter, what is wrong with the first value of the
    // curve that no int stands for and no hard bound takes in; empty when
    // every value is whole or the parameter holds no integer.
    std::string wholeNumberProblem(const FC_Curve &curve) const;
    // For a size in pixels (a width or a height of a size list whose values
    // are at least 1), what is wrong with the first value of the curve below
    // 1; empty for every other parameter and for sizes of 1 and more.
    std::string sizeProblem(const FC_Curve &curve) const;
    // The default value of the declaration, for the first owner.
    UT_Value getDefaultValue() const;
    // Stores the value into the curve at the time, with undo, "user_set"
    // and notification as asked.
    bool storeValue(const UT_Value &value, const UT_Frame &time, const UT_Frame &undoTime,
                    bool userSet, bool notify);
    // A fresh empty curve of the value type in place of the old one.
    void resetCurve();

    FC_Curve *myCurve;

private:
    int myValueType;
};

#endif
