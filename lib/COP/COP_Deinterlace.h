#ifndef COP_Deinterlace_h
#define COP_Deinterlace_h

#include "COP_Node.h"

class OP_Operator;
class PRM_DeclList;

// Keeps one field of an interlaced video image and fills the lines of the
// other with black, a copy of the neighbouring kept line or the average of
// the kept lines around it, or throws them away, halving the height.
//
// The field-splitting node type derives from it: it keeps this class's
// input check, cook and size, which ask for input 0's step, its size and
// the field to keep through virtual calls, and declares
// "other_field_fill" among its own parameters.
class COP_Deinterlace : public COP_Node
{
public:
    COP_Deinterlace(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Deinterlace() override;

    // COP error 9 for an input of an odd number of lines.
    bool checkInputs(const IM_Context &context) override;
    // One IM_Deinterlace on input 0's step.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // For output 0 of an enabled node: half the lines when they are
    // thrown away.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    // Whether field one is kept at the frame. COP error 7 when "field"
    // cannot be evaluated or lies outside its menu.
    virtual bool getFieldOne(bool &fieldOne, const UT_Frame &frame);
    // The fill of the other field, 0 to 3. COP error 7 when
    // "other_field_fill" cannot be evaluated or lies outside its menu.
    bool getOtherFieldFill(int &fill, const UT_Frame &frame);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

// The video-field parameters the field node types share.
extern const char *const COPfieldToken;
extern const char *const COPotherFieldFillToken;
// The parameters themselves are COP_VideoField's.

#endif
