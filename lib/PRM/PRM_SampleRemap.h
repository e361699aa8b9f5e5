#ifndef PRM_SampleRemap_h
#define PRM_SampleRemap_h

#include "PRM_Parm.h"

class FC_SampleRemap;

// The "sequence_range" parameter of image-input and image-generating
// nodes: a value parameter whose curve is a time remap, which says what
// source frame the node shows at each output frame. It always counts as
// set by the user, so it is always saved; it is never animated and never
// has an expression.
class PRM_SampleRemap : public PRM_Parm
{
public:
    PRM_SampleRemap(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_SampleRemap(PRM_OwnerList *owners, PRM_Base *parent, const PRM_SampleRemap &source);
    ~PRM_SampleRemap() override;

    // Null when the curve is not a remap (or there is none).
    FC_SampleRemap *getRemap() const;
    // The output frames the remap covers; false without a remap or with
    // fewer than two keys.
    bool getFrameRange(UT_FrameRange &out) const;
    // The source position at the output frame (not rounded); false where
    // the remap shows nothing, out unchanged.
    bool evalFrame(const UT_Frame &time, UT_Frame &out) const;
    // The identity remap of the range, unless the remap already is that;
    // false when nothing changed.
    bool setFrameRange(const UT_FrameRange &range, bool notify);

    // The user-set flag, as for other parameters.
    bool isUserSet() const override;
    // Always written, also when only changed parameters are saved.
    unsigned shouldSave(const PRM_Base *root, bool force) const override;
    bool isAtDefault() const override;
    bool isAnimated() const override;
    bool hasExpression() const override;
    // An empty remap, then the declaration's default set at frame 1.
    void revertToDefault() override;
    // Always writes its line.
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    // A fresh parameter of the declaration with a copy of the remap.
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    // Loads as every value parameter does, into a remap.
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
};

#endif
