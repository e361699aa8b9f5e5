#ifndef COP_MultiInputComp_h
#define COP_MultiInputComp_h

#include "COP_Growable.h"
#include "UT_Frame.h"

#include <vector>

class OP_ActionParmTwoIndices;
template <class Owner>
class MSG_Handlers;

class EXEC_ProcessList;
class EXEC_ProcessNode;
class PRM_Base;
class PRM_List;
class PRM_Parm;
class UT_Matrix3;
class UT_Value;

// The base of the layered compositing node: every input is a layer, item i
// of the list parameter "inputlist", with its own premultiply toggle,
// opacity, composite type and 2D transform. It declares the layer's
// parameters, reads them for the node type's cook, turns a layer's
// transform into a transform step, enables the parameters as they apply,
// and moves the inputs along when the user reorders the layers.
//
// The layer accessors take the layer index, which is also the input index.
// Those that evaluate report parameter error 7 when the item or the member
// is missing or cannot be evaluated.
class COP_MultiInputComp : public COP_Growable
{
public:
    COP_MultiInputComp(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_MultiInputComp() override;

    // The group "layer" for the item of "inputlist"; the caller owns the
    // list.
    static PRM_DeclList *addLayerParms();
    // The members of a layer's "transform" group; the caller owns the list.
    static PRM_DeclList *addTransformParms();
    // The layer's operation code for each composite-type menu index.
    static const std::vector<int> &getCompositeCodes();

    // The number of items of "inputlist" (0 without one).
    unsigned getLayerCount() const;
    // The item's "active" flag.
    bool isLayerActive(unsigned i, bool &active) const;
    bool getLayerPremultiply(unsigned i, int &premultiply, const UT_Frame &frame) const;
    // 1 minus the opacity.
    bool getLayerTransparency(unsigned i, float &transparency, const UT_Frame &frame) const;
    // The composite type as an operation code; false without a report for
    // a menu index out of range.
    bool getLayerCompositeOp(unsigned i, int &code, const UT_Frame &frame) const;
    // A member of the layer's "transform" group as a parameter of any
    // kind, as a value parameter and as a list; null when absent.
    PRM_Base *getLayerTransformParm(unsigned i, const char *member) const;
    PRM_Parm *getLayerTransformValueParm(unsigned i, const char *member) const;
    PRM_List *getLayerTransformListParm(unsigned i, const char *member) const;
    // The two values of a pair member ("scale", "offset", "pivot").
    bool evalLayerTransformList(unsigned i, const char *member, std::vector<UT_Value> &values,
                                const UT_Frame &frame) const;
    // The layer's matrix: scale and rotation about the pivot (a fraction of
    // the input's full size), translation by the offset (a fraction of the
    // node's full size), in the order the "order" menu names.
    bool buildLayerMatrix(unsigned i, UT_Matrix3 &matrix, const IM_Context &context);
    // The input step itself when the layer's transform is at its defaults,
    // else a transform step over it.
    bool addLayerTransform(unsigned i, const IM_Context &context, EXEC_ProcessList &list,
                           EXEC_ProcessNode *input, EXEC_ProcessNode *&output);

    // Filter members by the filter choices; "premultiply" only for a
    // connected input of more than 3 channels; "composite_type" on every
    // layer but layer 0, the one the others are composited onto.
    void updateParmFlags() override;
    // Moves the input on every multi-input node that shares the
    // parameters (this node alone when they are not shared).
    bool moveInput(unsigned from, unsigned to) override;
    // "movelistprm" moves the list item and the inputs along.
    MSG_Message *handleMessage(MSG_Message *msg) override;

private:
    // Item i of "inputlist" as a group; null when absent.
    PRM_List *getLayer(unsigned i) const;
    PRM_List *getLayerTransform(unsigned i) const;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_MultiInputComp> theHandlers;
    // A move of an input's list entry moves the input with it.
    void onMoveListPrm(const OP_ActionParmTwoIndices &move);
};

#endif
