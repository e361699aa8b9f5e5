#ifndef COP_FilterOp_h
#define COP_FilterOp_h

#include "COP_Node.h"

class OP_Parameters;
class PRM_DeclList;
class PRM_List;
#include "PRM_Name.h"
class UT_Matrix3;

// The base of image nodes that resample their input. It declares the
// "filtops" group in which the user picks how pixels are resampled, turns
// the group, the request's quality and the transform into the settings the
// transform and scale operations take, and enables the group's members by
// the choices made.
class COP_FilterOp : public COP_Node
{
public:
    // What a transform or scale operation is made with.
    struct FilterSettings
    {
        int mode = 0;      // 0 point sampling, 1 bilinear, 2 to 4 filtered
        int kernel = 0;    // resampling kernel code
        int window = 0;    // window code
        float blur = 1.0f;
        float mitchellB = 0.0f;
        float mitchellC = 0.0f;
        float kaiserAlpha = 0.0f;
    };

    COP_FilterOp(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_FilterOp() override;

    // The inherited flags, then the enable rules of the filter group.
    void updateParmFlags() override;

    // The settings for the parameters at the context's frame, its quality
    // and the matrix's scale. False with a parameter error when the group
    // is missing or cannot be evaluated, and false without one for a
    // filter choice out of range.
    virtual bool getFilterSettings(OP_Parameters &parms, const IM_Context &context,
                                   const UT_Matrix3 &matrix, FilterSettings &settings);
    // The same for the "filtops" member of a group of the parameters (a
    // layer's transform group); the node's own "filtops" for a null group.
    bool getGroupFilterSettings(OP_Parameters &parms, PRM_List *group,
                                const IM_Context &context, const UT_Matrix3 &matrix,
                                FilterSettings &settings);

    // The largest coordinate, in pixels, that a transformed frame may
    // reach: beyond it floats no longer step by whole pixels.
    static constexpr float MAX_COORDINATE = float(1 << 24);
    // True when the matrix is finite, can be inverted, and maps the frame
    // (0, 0)-(width, height) within MAX_COORDINATE of the origin.
    // Otherwise reports an invalid transform naming the node and answers
    // false.
    bool checkTransform(const UT_Matrix3 &matrix, int width, int height);

    // Appends the group "filtops" to a node type's declarations.
    static void addFilterParms(PRM_DeclList *list);
    // Appends the kernel-shape members shared by the filter and blur
    // options: "mitb", "mitc", "windtype", "kaisa".
    static void addKernelShapeParms(PRM_DeclList *members);
    // "nofilter", "bilinear", "bestnat", "bestcgi", "advanced"; a new list.
    static PRM_NameList *buildFilterMenu();
    // Members enabled only for an advanced filter, and within that by the
    // kernel and window chosen. Never reports.
    static void updateFilterFlags(OP_Parameters &parms);
    // The same for the "filtops" member of a group (null: the node's own).
    static void updateFilterFlags(OP_Parameters &parms, PRM_List *group);
};

#endif
