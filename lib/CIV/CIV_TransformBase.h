#ifndef CIV_TransformBase_h
#define CIV_TransformBase_h

#include "CIV_TransformWidget.h"
#include "PRM_Id.h"

#include <initializer_list>
#include <utility>

// The transform handles bound to eight parameters of the node: order,
// rotate, scale x and y, offset x and y, pivot x and y. The values are read
// at the viewer's time; a handle shows only when its parameters exist and
// is dashed and ungrabbable when none of them can be set there. The pivot
// is read and written as a fraction of the handles' rectangle, the offset
// as a fraction of it times the offset scale. Writes are posted at the
// viewer's time inside undo blocs named after the edit; a value that is not
// finite is never sent, and the handles then show the stored values again.
class CIV_TransformBase : public CIV_TransformWidget
{
public:
    enum Binding
    {
        ORDER,
        ROTATE_PARM,
        SCALE_X,
        SCALE_Y,
        OFFSET_X,
        OFFSET_Y,
        PIVOT_X,
        PIVOT_Y,
        NUM_BINDINGS
    };

    explicit CIV_TransformBase(IV_State *state);
    ~CIV_TransformBase() override;

    void viewChanged() override;
    // Reads the values unless a drag is under way.
    void readParms();
    // Looks the names up on the node: missing ones stay unbound.
    void bindByName(const char *const names[NUM_BINDINGS]);
    void setBinding(int which, const PRM_Id &id) { myParms[which] = id; }
    const PRM_Id &getBinding(int which) const { return myParms[which]; }

protected:
    void commitTranslate() override;
    void commitPivot() override;
    void commitRotate() override;
    void commitScaleAxes() override;
    void commitScaleEdges() override;

private:
    void readNow();
    // The values of the bindings as written, or false when some value is
    // not finite (then nothing is written and the stored values return).
    bool writeBloc(const char *label, std::initializer_list<std::pair<int, float>> values,
                   bool ownBloc);
    float pivotOut(int axis) const;
    float offsetOut(int axis) const;

    PRM_Id myParms[NUM_BINDINGS];
};

#endif
