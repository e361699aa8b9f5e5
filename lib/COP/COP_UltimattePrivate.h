/*
 * Builds parameter declarations with common ranges and reads grouped values back by path, so that
 * a node's define and cook can stay short. The declaring helpers and the readers meet only in the
 * path strings: addColour declares a group whose members rgb names for evalFloats and
 * colourAtDefault names for itself. The functions keep no state, and the unnamed namespace gives
 * each including source file its own copies.
 */
#ifndef COP_UltimattePrivate_h
#define COP_UltimattePrivate_h

// The parameter declarations and readers the keyer nodes' source files share.

#include "COP_Ultimatte.h"
#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "IM_Ultimatte.h"
#include "IM_UltimatteAE.h"
#include "IM_UltimatteCC.h"
#include "IM_UltimatteCSC.h"
#include "IM_UltimatteGK.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"
#include <string>
#include <vector>

namespace {

// A float of 0 to 100, both ends enforced.
inline PRM_Decl
percent(const char *name, const char *label, float value)
{
    // The two true flags enforce the ends, so a value such as 120 is not accepted as it stands.
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name, label),
                    PRM_DeclDefault(value),
                    PRM_DeclRange(UT_Value(0.0f), UT_Value(100.0f), true, true), PRM_UI_BY_TYPE);
}

inline PRM_Decl
toggle(const char *name, const char *label, bool on)
{
    // Stored as an integer and not animated; nodes read it with evalInt and compare it with 1.
    return PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label),
                    on ? *COP_ParmStd::getOnDefault() : *COP_ParmStd::getOffDefault(),
                    PRM_DeclRange(), PRM_UI_TOGGLE);
}

// Red, green and blue with the eye-dropper menu, 0 to 1.
inline void
addColour(PRM_DeclList &list, const char *name, const char *label, float value, bool clamped)
{
    // With clamped false, 0 to 1 is given as the range without asking for its ends to be enforced,
    // so cook code should not assume values lie inside it.
    list.addColorGroup(PRM_FLAG_ANIMATE, 3, PRM_Name(name, label), PRM_DeclDefault(value),
                       clamped ? PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true)
                               : PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)),
                       PRM_UI_COLOR_EDITOR);
}

// A master with red, green and blue offsets, 0 to 100.
inline void
addChannels(PRM_DeclList &list, const char *name, const char *label, float value)
{
    list.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3, PRM_Name(name, label),
                      PRM_DeclDefault(value),
                      PRM_DeclRange(UT_Value(0.0f), UT_Value(100.0f), true, true),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
}

inline PRM_Decl
group(const char *name, const char *label, PRM_DeclList *members)
{
    // members is passed on as a raw pointer. Callers allocate it with new and do not delete it, so
    // never pass the address of a local list.
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name(name, label), members, PRM_UI_BY_TYPE);
}

// Floats read by path; false at the first that cannot be evaluated.
inline bool
evalFloats(COP_Node &node, const std::vector<std::string> &paths, std::vector<float> &out,
           const UT_Frame &frame)
{
    // Clearing first lets a vector be reused. On success out has one value for each path, in path
    // order; on failure it holds only those read before the bad one, so test the result before
    // indexing.
    out.clear();
    for (const std::string &path : paths)
    {
        float v = 0.0f;
        if (!node.evalFloat(path.c_str(), v, frame))
            return false;
        out.push_back(v);
    }
    return true;
}

inline std::vector<std::string>
rgb(const std::string &prefix)
{
    // The order is relied on by callers, which take elements 0, 1 and 2 as red, green and blue.
    // For example, sample_color gives sample_color.red, sample_color.green and sample_color.blue.
    return {prefix + ".red", prefix + ".green", prefix + ".blue"};
}

// Whether the red, green and blue members of the colour are at their
// defaults.
inline bool
colourAtDefault(const COP_Node &node, const char *colour)
{
    for (const char *member : {"red", "green", "blue"})
    {
        const PRM_Base *parm = node.findParm((std::string(colour) + "." + member).c_str());
        // A member that is not found is skipped, so a colour with no such parameters counts as
        // being at its default.
        if (parm && !parm->isAtDefault())
            return false;
    }
    return true;
}
} // namespace

#endif
