/*
 * Turns tracked motion into a matrix for two node types that share three free functions: one reads
 * the motion at a frame, one inverts it, one appends it. COP_MatchMove appends the motion as read,
 * while COP_Stabilize asks the reader for a negated translation and inverts the rest before the
 * append. The define functions build each operator from its parameter list and help table, and
 * registerType hands define and create to the COP table.
 */
#include "COP_MatchMove.h"

#include "COP_Error.h"
#include "COP_Stabilize.h"
#include "COP_Table.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_Matrix3.h"
#include "UT_PopupHelpEntry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Scale factors smaller than this in magnitude are left as they are by COPinvertTrackMotion, so no
// reciprocal is taken of a value at or near zero.
const float theZero = 0.00001f;
const float theDegreesPerRadian = 180.0f / 3.1415927f;

// The help table of a track-driven type: the type, then every parameter
// path, all without text.
const UT_PopupHelpEntry *
helpTable(const char *type)
{
    static const char *const paths[] = {
        "track_node",
        "translationlist.translation",
        "translationlist.point",
        "translationlist.offset.x",
        "translationlist.offset.y",
        "rotationlist.rotation",
        "rotationlist.pivot_point",
        "rotationlist.reference_point",
        "scalelist.scale",
        "scalelist.reference_a_point",
        "scalelist.reference_b_point",
        "filtops.filter",
        "filtops.filttype",
        "filtops.blurfact",
        "filtops.mitb",
        "filtops.mitc",
        "filtops.windtype",
        "filtops.kaisa",
    };
    // One table per type, built once on the main thread at registration.
    struct Table
    {
        // Owns the text that the entries point into, so it must live as long as they do and stay
        // unchanged once they are built.
        std::vector<std::string> keys;
        std::vector<UT_PopupHelpEntry> entries;
    };
    // Static because the returned pointer refers to this storage after the call.
    static Table tables[2];
    Table &table = tables[std::string(type) == "stabilize" ? 1 : 0];
    if (table.entries.empty())
    {
        table.keys.push_back(type);
        for (const char *path : paths)
            table.keys.push_back(std::string(type) + "." + path);
        // The pointers are taken only after the last key is pushed: growing the vector moves its
        // strings and could leave earlier c_str() pointers dangling. One type key and 18 paths
        // give 19 entries, and the null one below ends the table.
        for (const std::string &key : table.keys)
            table.entries.push_back({key.c_str(), "", ""});
        table.entries.push_back({nullptr, nullptr, nullptr});
    }
    return table.entries.data();
}

OP_Operator *
defineType(const char *name, const char *label, const char *className, bool stabilize)
{
    PRM_DeclList list;
    COP_ApplyTrack::addApplyTrackParms(&list, stabilize);
    return new OP_Operator(name, label, &list, helpTable(name), className, 1, 2, 1, 1, 0);
}

} // namespace

bool
COPreadTrackMotion(COP_ApplyTrack &node, const IM_Context &context, bool stabilize,
                   COP_TrackMotion &motion)
{
    const UT_Frame &frame = context.getFrame();
    motion = COP_TrackMotion();
    if (!node.getTranslation(stabilize, frame, motion.translate, motion.tx, motion.ty) ||
        !node.getRotation(frame, motion.rotate, motion.angle, motion.pivotX, motion.pivotY))
        return false;
    if (!node.getScale(frame, motion.scaleMode, motion.sx, motion.sy, motion.cx, motion.cy))
    {
        // A mode beyond the menu comes back unreported.
        if (motion.scaleMode < COP_ApplyTrack::SCALE_NONE ||
            motion.scaleMode > COP_ApplyTrack::SCALE_DISTANCE)
            node.addError(COP_Error::PARM_VALUE);
        return false;
    }
    // A component that is off gets its neutral value, since the append uses them together: with
    // rotation alone on, tx and ty still reach buildTransform and must be 0, and sx and sy still
    // divide the pivot and must be 1.
    if (!motion.translate)
        motion.tx = motion.ty = 0.0f;
    if (!motion.rotate)
        motion.angle = 0.0f;
    if (motion.scaleMode == COP_ApplyTrack::SCALE_NONE)
        motion.sx = motion.sy = 1.0f;
    return true;
}

COP_TrackMotion
COPinvertTrackMotion(const COP_TrackMotion &motion)
{
    // Offset, pivot and scale centre pass through unchanged; negating the translation here as well
    // would cancel the reader's negation. A tracked scale of 4 becomes 0.25.
    COP_TrackMotion inverse = motion;
    if (inverse.scaleMode != COP_ApplyTrack::SCALE_NONE)
    {
        if (std::fabs(inverse.sx) >= theZero)
            inverse.sx = 1.0f / inverse.sx;
        if (std::fabs(inverse.sy) >= theZero)
            inverse.sy = 1.0f / inverse.sy;
    }
    inverse.angle = -inverse.angle;
    return inverse;
}

bool
COPappendTrackMotion(COP_ApplyTrack &node, UT_Matrix3 &matrix, const IM_Context &context,
                     float aspect, const COP_TrackMotion &m)
{
    if (m.scaleMode != COP_ApplyTrack::SCALE_NONE &&
        !node.buildTransform(matrix, context, 3, 0.0f, 0.0f, m.cx, m.cy, 0.0f, m.sx, m.sy,
                             aspect))
        return false;
    // Offset and pivot are divided by the scale factors appended above. With sx 2 an offset of 0.2
    // goes in as 0.1; for a stabilize motion whose sx was inverted from 2 to 0.5, an offset of
    // -0.2 goes in as -0.4.
    if (m.translate || m.rotate)
        return node.buildTransform(matrix, context, 5, m.tx / m.sx, m.ty / m.sy,
                                   m.pivotX / m.sx, m.pivotY / m.sy,
                                   m.angle * theDegreesPerRadian, 1.0f, 1.0f, aspect);
    return true;
}

COP_MatchMove::COP_MatchMove(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_ApplyTrack(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_MatchMove::~COP_MatchMove() = default;

bool
COP_MatchMove::computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect)
{
    COP_TrackMotion motion;
    // A failed read stops before the append, so the matrix is then left untouched.
    return COPreadTrackMotion(*this, context, false, motion) &&
           COPappendTrackMotion(*this, matrix, context, aspect, motion);
}

OP_Operator *
COP_MatchMove::define()
{
    return defineType("matchmove", "Match Move", "COP_MatchMove", false);
}

OP_Node *
COP_MatchMove::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_MatchMove(name, parent, op);
}

void
COP_MatchMove::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_MatchMove::create, &COP_MatchMove::define, nullptr));
}

COP_Stabilize::COP_Stabilize(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_ApplyTrack(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Stabilize::~COP_Stabilize() = default;

bool
COP_Stabilize::computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect)
{
    COP_TrackMotion motion;
    return COPreadTrackMotion(*this, context, true, motion) &&
           COPappendTrackMotion(*this, matrix, context, aspect, COPinvertTrackMotion(motion));
}

OP_Operator *
COP_Stabilize::define()
{
    return defineType("stabilize", "Stabilize", "COP_Stabilize", true);
}

OP_Node *
COP_Stabilize::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Stabilize(name, parent, op);
}

void
COP_Stabilize::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Stabilize::create, &COP_Stabilize::define, nullptr));
}
