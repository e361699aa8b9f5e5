/*
 * Turns a fraction of the input's code values into a whole number of levels and wraps it in a
 * look-up-table step under the optional mask. registerType enters create and define in the table;
 * define declares the postercolors parameter, which getImOp evaluates at the context's frame. A
 * parameter that cannot be evaluated adds an error here, while missing input information only
 * returns null.
 */
#include "COP_Posterize.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_PosterizeFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"posterize", "", ""},
    {"posterize.postercolors", "", "Controls how many colors the input image is reduced to"},
    {"posterize.channel_select", "", "Controls what channels in the image are modified"},
    {"posterize.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"posterize.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Posterize::COP_Posterize(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_Posterize::~COP_Posterize() = default;

IM_Op *
COP_Posterize::getImOp(const IM_Context &context)
{
    float colors = 0.0f;
    if (!evalFloat("postercolors", colors, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    const int depth = desc.getBitDepth();
    // For depth codes 0 to 2 the setting is a share of the code values, so it must be scaled by
    // their number. The default 0.0625 gives 0.0625 * 256 = 16 levels for code 0 and 0.0625 *
    // 65536 = 4096 for codes 1 and 2. The floor drops a partial level: 0.1 * 256 = 25.6 becomes
    // 25.
    const float levels = std::floor(depth == 0 ? colors * 256.0f
                                    : depth == 1 || depth == 2 ? colors * 65536.0f
                                                               : colors);
    // Allocated after the last early return, so a failed evaluation leaves no filter behind.
    auto *filter = new IM_PosterizeFilter;
    filter->setLevels(levels);
    return makeMaskedLUT(filter, context);
}

OP_Operator *
COP_Posterize::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | 0x400 | 0x800,
                         PRM_Name("postercolors", "Output Colors"), PRM_DeclDefault(0.0625f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("posterize", "Posterize", &list, theHelp, "COP_Posterize", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Posterize::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Posterize(name, parent, op);
}

void
COP_Posterize::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Posterize::create, &COP_Posterize::define, nullptr));
}
