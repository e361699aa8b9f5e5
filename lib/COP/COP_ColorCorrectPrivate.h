#ifndef COP_ColorCorrectPrivate_h
#define COP_ColorCorrectPrivate_h

// The walk over the layers and the parameter readers the colour correction's
// source files share.

#include "COP_ColorCorrect.h"
#include "COP_ParmStd.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "PRM_List.h"
#include "UT_Value.h"

struct COP_ColorCorrect::Walk
{
    EXEC_ProcessNode *result;
    EXEC_ProcessNode *mask;
    const IM_Context &context;
    const IM_ImgDesc &desc;
    EXEC_ProcessList &list;
    // Pivots are given for a linear white of 1.
    float pivotScale;
    // The mask settings of the layer being built.
    int action = 2, channel = 0, select = 31;
};

namespace {

inline PRM_List *
memberList(PRM_List *list, const char *name)
{
    return list ? dynamic_cast<PRM_List *>(list->findChild(name)) : nullptr;
}

inline float
floatOf(const UT_Value &v)
{
    return v.getType() == UT_Value::INT ? float(v.getInt()) : COP_ParmStd::getFloatValue(v);
}

} // namespace

#endif
