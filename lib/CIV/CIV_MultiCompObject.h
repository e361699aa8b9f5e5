#ifndef CIV_MultiCompObject_h
#define CIV_MultiCompObject_h

#include "CIV_TransformObject.h"

// The transform handles of one layer of a "multicomp" node, on that
// layer's input image: bound to the rotate, scale, offset and pivot inside
// the layer's parameter group, always in the order "Scale, Rotate,
// Translate". A locked layer's handles are drawn but cannot be grabbed.
class CIV_MultiCompObject : public CIV_TransformObject
{
public:
    CIV_MultiCompObject(IV_State *state, const PRM_Id &group);
    ~CIV_MultiCompObject() override;

    // Re-fetches the node only: the bindings stay as made.
    void handleChanged() override;

    void setLayer(int index);
    int getLayer() const { return myLayer; }
    const PRM_Id &getGroup() const { return myGroup; }
    // Grabbable or not by the group's "locked" flag.
    void updateLock();

protected:
    bool imageSize(int &width, int &height) override;

private:
    PRM_Id myGroup;
    int myLayer = 0;
};

#endif
