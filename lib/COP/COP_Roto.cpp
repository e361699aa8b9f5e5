/*
 * Builds the processing steps that draw filled Bezier shapes over a base image, and declares the
 * parameters that control them. cook asks getBase which base the channel count and alpha settings
 * call for, adds the steps for it, then chains one IM_Bezier per usable shape, each taking the
 * step before it as input. The shapes are groups of the "splines" list, made from the template
 * that define declares. Messages about a changed input or an added list item lead to
 * setInputDefaults, which fits the values the user has not set to the input's channel count.
 */
#include "COP_Roto.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_ApplyLUT.h"
#include "IM_Bezier.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "IM_InverseFilter.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <string>

namespace {

// The row of null pointers ends the table, so new entries go before it. The spline keys are paths
// of operator, list, template and member name, and have to follow the names used in splineMembers
// and define.
const UT_PopupHelpEntry theHelp[] = {
    {"roto", "", ""},
    {"roto.splines", "", ""},
    {"roto.splines.spline_template.spline", "", ""},
    {"roto.splines.spline_template.spline_overlay_color_index", "", ""},
    {"roto.splines.spline_template.spline_operation", "", ""},
    {"roto.splines.spline_template.spline_edge_style", "", ""},
    {"roto.splines.spline_template.spline_edge_width", "", ""},
    {"roto.splines.spline_template.spline_opacity", "", ""},
    {"roto.splines.spline_template.spline_render_color", "", ""},
    {"roto.splines.spline_template.spline_channel_select", "",
     "Controls what channels in the image are modified"},
    {"roto.alpha_only", "", ""},
    {"roto.invert_alpha", "", ""},
    {"roto.clear_alpha", "", ""},
    {"roto.add_alpha", "", ""},
    {nullptr, nullptr, nullptr},
};

// The values are the positions in the "alpha" menu that define declares, so the two orders must
// stay the same. getBase also relies on black and white being the lowest values: alpha <=
// ALPHA_WHITE picks the settings that need a constant.
enum
{
    ALPHA_BLACK = 0,
    ALPHA_WHITE = 1,
    ALPHA_INPUT = 2,
    ALPHA_INVERT = 3
};

// cook looks these members up by name, as setInputDefaults does for "spline_channel_select", so a
// rename has to be made there too.
PRM_DeclList *
splineMembers()
{
    auto *members = new PRM_DeclList;
    members->append(
        PRM_Decl(PRM_TYPE_SHAPE, PRM_FLAG_ANIMATE, PRM_Name("spline", "Spline"), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0,
                             PRM_Name("spline_overlay_color_index", "Overlay Color"),
                             PRM_DeclDefault(0), PRM_DeclRange(), PRM_UI_COLOR_PALETTE_MENU));
    // cook hands the menu position straight to IM_Bezier::setFillMode, so the order of the entries
    // decides how a shape is combined: "subtract" is stored as 2.
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("spline_operation", "Operation"),
                             PRM_DeclDefault(0),
                             new PRM_NameList({{"mix", "Mix"},
                                               {"add", "Add"},
                                               {"subtract", "Subtract"},
                                               {"minimum", "Minimum"},
                                               {"maximum", "Maximum"},
                                               {"multiply", "Multiply"}}),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("spline_edge_style", "Edge Style"),
                             PRM_DeclDefault(0),
                             new PRM_NameList({{"no_edging", "No edging"},
                                               {"uniform_edging", "Uniform edging"},
                                               {"nonuniform_edging", "Non-uniform edging"}}),
                             PRM_UI_MENU));
    // The width is a fraction of the image width, not a pixel count. cook multiplies it by the
    // full width and rounds down, so 0.01 on an image 1920 pixels wide gives an edge of 19.
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_WIDTH_RELATIVE,
                             PRM_Name("spline_edge_width", "Edge Width"), PRM_DeclDefault(0.0f),
                             PRM_DeclRange(UT_Value(-0.05f), UT_Value(0.05f), false, false),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                             PRM_Name("spline_opacity", "Opacity"), PRM_DeclDefault(1.0f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                             PRM_UI_BY_TYPE));
    // Declares five components under one name, which cook reads as .red, .green, .blue, .alpha and
    // .other.
    members->addColorGroup(PRM_FLAG_ANIMATE, 5, PRM_Name("spline_render_color", "Render Color"),
                           PRM_DeclDefault(1.0f),
                           PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                           PRM_UI_COLOR_EDITOR);
    members->append(PRM_Decl(PRM_TYPE_INT, 0,
                             PRM_Name("spline_channel_select", "Channel Select"),
                             PRM_DeclDefault(8), PRM_DeclRange(), PRM_UI_RGBA_SELECT));
    return members;
}

// Gives null when the node has no such list or it is of another type, so callers test the result.
PRM_NamedVarList *
splinesOf(const COP_Roto &node)
{
    return dynamic_cast<PRM_NamedVarList *>(node.getParmList("splines"));
}

} // namespace

COP_Roto::COP_Roto(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op)
{
    // Setting the first enabled flags is not a user edit, so undo is off until the constructor
    // returns.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Roto::~COP_Roto() = default;

// Reduces the settings to what the channel count allows, then takes the first case that fits, so
// the order of the tests matters. Four channels with white alpha give channels 0, 1, 2 and ONE;
// with inverted alpha the input is kept and its channel 3 inverted. Two channels end as INPUT
// whatever the settings, because no case below accepts that count.
COP_Roto::Base
COP_Roto::getBase(int n, int output, int alpha, bool addAlpha)
{
    if (n != 3)
        addAlpha = false;
    // With three channels or fewer there is a separate alpha only if one is being added. Otherwise
    // "Alpha only" has nothing to pick out and is dropped.
    if (n <= 3)
    {
        if (addAlpha)
        {
            // The missing alpha of a three-channel input counts as black: inverted it becomes
            // white, passed on it stays black.
            if (alpha == ALPHA_INVERT)
                alpha = ALPHA_WHITE;
            else if (alpha == ALPHA_INPUT)
                alpha = ALPHA_BLACK;
        }
        else
            output = 0;
    }
    Base base;
    const int constant = alpha == ALPHA_WHITE ? int(IM_Combine::ONE) : int(IM_Combine::ZERO);
    auto channel = [](int c) { return int(IM_Combine::CHANNEL_A) + c; };
    // A one-channel input is treated as the alpha itself, so black or white replaces it whole. The
    // test has to come before the addAlpha case: an added alpha with "Alpha only" needs one
    // constant channel, not four.
    if ((output == 1 || n == 1) && alpha <= ALPHA_WHITE)
    {
        base.kind = Base::CONSTANT;
        base.value = alpha == ALPHA_WHITE ? 1.0f : 0.0f;
    }
    else if (addAlpha)
    {
        base.kind = Base::COMBINE;
        base.entries = {channel(0), channel(1), channel(2), constant};
    }
    else if (output == 1)
    {
        // A constant alpha was dealt with above, so just input and invert get here. The combined
        // image has one channel, which makes the alpha to invert channel 0 instead of 3.
        base.kind = Base::COMBINE;
        base.entries = {channel(3)};
        if (alpha == ALPHA_INVERT)
            base.invert = 0;
    }
    else if (alpha <= ALPHA_WHITE && n >= 4)
    {
        base.kind = Base::COMBINE;
        base.entries = {channel(0), channel(1), channel(2), constant};
        // Channels after the alpha keep their places: six channels give 0, 1, 2, the constant, 4
        // and 5.
        for (int c = 4; c < n; ++c)
            base.entries.push_back(channel(c));
    }
    else if (alpha == ALPHA_INVERT && (n >= 4 || n == 1))
    {
        base.kind = Base::INVERT;
        base.invert = n == 1 ? 0 : 3;
    }
    return base;
}

// Returns the index of the first bound below the edge width, so wider edges get lower levels. An
// edge of 20 is not above 24 but is above 16, which gives level 6. The comparison is strict: 16
// itself gives 7, and 8 falls through to 8.
int
COP_Roto::getAntialiasLevel(int e)
{
    const int bounds[] = {128, 96, 64, 48, 32, 24, 16, 8};
    for (int level = 0; level < 8; ++level)
        if (e > bounds[level])
            return level;
    return 8;
}

int
COP_Roto::getQualityLevel(int level, int quality)
{
    if (quality == IM_Context::LOW)
        return 0;
    // Integer division makes levels 0 to 3 into 0, 4 to 7 into 1, and 8 into 2.
    if (quality == IM_Context::MEDIUM)
        return level / 4;
    return level;
}

// Returns the last step of the chain, or null when a node setting, the input or the full size
// cannot be had. A shape whose own values cannot be evaluated does not fail the cook; it is left
// out.
EXEC_ProcessNode *
COP_Roto::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const UT_Frame &frame = context.getFrame();
    int output = 0, alpha = 0, addAlpha = 0;
    if (!evalInt("output", output, frame) || !evalInt("alpha", alpha, frame) ||
        !evalInt("add_alpha", addAlpha, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    const int n = desc.getChannels();
    const Base base = getBase(n, output, alpha, addAlpha != 0);

    EXEC_ProcessNode *step = nullptr;
    int channels = n;
    if (base.kind == Base::CONSTANT)
    {
        // The constant needs the input's description but not its pixels, so input 0 is not asked
        // for a step here.
        IM_ImgDesc single(desc);
        single.setChannels(1);
        auto *color = new IM_Color;
        color->setResultDesc(single);
        color->setValue(base.value);
        step = addStep(list, color, {});
        channels = 1;
    }
    else
    {
        step = getInputOp(0, context, list);
        if (!step)
            return nullptr;
        if (base.kind == Base::COMBINE)
        {
            IM_ImgDesc combined(desc);
            combined.setChannels(int(base.entries.size()));
            auto *combine = new IM_Combine;
            combine->setChannels(base.entries, 0);
            combine->setResultDesc(combined);
            step = addStep(list, combine, {step, nullptr});
            channels = int(base.entries.size());
        }
        // This runs after the combine, so base.invert counts channels of the combined image.
        // Channel 3 gives the mask 1 << 3 = 8, channel 0 the mask 1.
        if (base.invert >= 0)
        {
            auto *filter = new IM_InverseFilter;
            filter->setChannelMask(1 << base.invert);
            auto *lut = new IM_ApplyLUT;
            lut->addFilter(filter);
            step = addStep(list, lut, {step, nullptr});
        }
    }

    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return nullptr;
    PRM_NamedVarList *splines = splinesOf(*this);
    int drawn = 0;
    for (unsigned i = 0; splines && i < splines->getNumGroups(); ++i)
    {
        auto *item = dynamic_cast<PRM_List *>(splines->getParm(i));
        auto *shape = item ? dynamic_cast<PRM_Shape *>(item->findChild("spline")) : nullptr;
        if (!item || !item->hasFlag(PRM_Base::FLAG_ACTIVE) || !shape)
            continue;
        float color[5] = {1, 1, 1, 1, 1};
        const char *const members[] = {"spline_render_color.red", "spline_render_color.green",
                                       "spline_render_color.blue", "spline_render_color.alpha",
                                       "spline_render_color.other"};
        bool ok = true;
        for (int c = 0; c < 5; ++c)
            ok = ok && evalFloat(item, members[c], color[c], frame);
        int mask = 8, operation = 0;
        float opacity = 1.0f, edge = 0.0f;
        // The channel selection is not declared as animated and is read at frame 1; the other
        // values are read at the cooked frame.
        ok = ok && evalInt(item, "spline_channel_select", mask, UT_Frame(1.0f)) &&
             evalFloat(item, "spline_opacity", opacity, frame) &&
             evalInt(item, "spline_operation", operation, frame) &&
             evalFloat(item, "spline_edge_width", edge, frame);
        PRM_Shape::List points;
        if (!ok || !shape->getShape(points, frame) || points.size() < 6)
            continue;
        const int e = int(std::floor(float(width) * edge));
        // A one-channel image (a one-channel input or the alpha alone) is
        // drawn with the shape's alpha value.
        if (channels == 1)
        {
            mask = 31;
            color[0] = color[3];
        }
        auto *bezier = new IM_Bezier;
        bezier->setTransparency(1.0f - opacity);
        bezier->setColor(color);
        bezier->setChannelMask(mask, channels);
        bezier->setSubsampleBits(getQualityLevel(getAntialiasLevel(e), context.getQuality()));
        bezier->setFillMode(operation);
        bezier->setPoints(points, width, height);
        bezier->setFeather(float(e));
        // Each fill works on the result of the one before, so reordering the list can change the
        // image.
        step = addStep(list, bezier, {step});
        ++drawn;
    }
    // With no shape drawn the chain is just the base, and cacheStep is not called.
    if (drawn)
        cacheStep(step, context, false);
    return step;
}

int
COP_Roto::getInputChannels()
{
    if (!getInputNode(0))
        return 0;
    // The count is asked for while flags and defaults are updated, where an input that cannot be
    // read simply counts as 0 channels.
    UT_QuietErrors quiet;
    IM_Context context{UT_Frame(1.0f)};
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    IM_ImgDesc desc;
    return getInputInfo(desc, context, 0) ? desc.getChannels() : 0;
}

void
COP_Roto::updateParmFlags()
{
    COP_Node::updateParmFlags();
    const int n = getInputChannels();
    int addAlpha = 0;
    if (!evalInt("add_alpha", addAlpha, UT_Frame(1.0f)))
        addAlpha = 0;
    // The flags follow what getBase makes use of. Three channels with "add_alpha" off disable
    // "alpha" and "output", since the base is then the plain input whatever they hold.
    const bool added = n == 3 && addAlpha != 0;
    setParmFlag("add_alpha", PRM_Base::FLAG_ENABLED, n == 3);
    setParmFlag("alpha", PRM_Base::FLAG_ENABLED, n == 1 || n >= 4 || added);
    setParmFlag("output", PRM_Base::FLAG_ENABLED, n >= 4 || added);
}

void
COP_Roto::setInputDefaults()
{
    const int n = getInputChannels();
    // Without a readable input the settings stay as they are, so disconnecting does not reset
    // them.
    if (n <= 0)
        return;
    int addAlpha = 0;
    if (!evalInt("add_alpha", addAlpha, UT_Frame(1.0f)))
        addAlpha = 0;
    // An image with an alpha, its own or an added one, gets 8, which is bit 3 alone. Others get
    // 31, the five low bits.
    const int select = n >= 4 || (n == 3 && addAlpha) ? 8 : 31;
    if (PRM_NamedVarList *splines = splinesOf(*this))
        for (unsigned i = 0; i < splines->getNumGroups(); ++i)
        {
            auto *item = dynamic_cast<PRM_List *>(splines->getParm(i));
            auto *parm =
                item ? dynamic_cast<PRM_Parm *>(item->findChild("spline_channel_select")) : nullptr;
            if (parm && !parm->isUserSet())
                parm->setInt(select, false, true);
        }
    PRM_Parm *alpha = getParm("alpha");
    // For a one-channel input, black would make getBase replace the whole picture with a constant,
    // so the default there keeps the input.
    if (alpha && !alpha->isUserSet())
        alpha->setInt(n == 1 ? ALPHA_INPUT : ALPHA_BLACK, false, true);
}

using COP_RotoHandlers = MSG_Handlers<COP_Roto>;

// A new shape needs the same pass as a new input, because its channel selection starts at the
// declared 8 whatever the input holds.
const COP_RotoHandlers COP_Roto::theHandlers = {
    COP_RotoHandlers::onThenBase<&COP_Roto::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    COP_RotoHandlers::onThenBase<&COP_Roto::onListItemAdded>(
        OP_Notify::getTable(), OP_NOTIFY_LIST_ITEM_ADDED),
};

MSG_Message *
COP_Roto::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_Roto::addSpline(const char *name)
{
    PRM_NamedVarList *splines = splinesOf(*this);
    if (!splines)
        return;
    // The scope covers both the add and the rename, so they are undone together. A null or empty
    // name leaves the group with the name it got from addGroup.
    MSG_UndoScope undo("add parameter");
    PRM_Id id(0);
    if (splines->addGroup("spline_template", id) && name && *name)
        splines->renameGroupById(id, name, true, true);
}

OP_Operator *
COP_Roto::define()
{
    auto *templates = new PRM_DeclList;
    // addSpline passes this template name to addGroup, so the two must match.
    templates->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("spline_template", "Spline"),
                               splineMembers(), PRM_UI_BY_TYPE));
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("splines", "Splines"), templates,
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("add_alpha", "Add alpha"),
                         *COP_ParmStd::getOnDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("alpha", "Alpha"), PRM_DeclDefault(0),
                         new PRM_NameList({{"black", "Black"},
                                           {"white", "White"},
                                           {"input", "Input alpha"},
                                           {"invert", "Invert input"}}),
                         PRM_UI_MENU));
    // getBase compares the setting with 1, so "Alpha only" has to stay the second entry.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Output"), PRM_DeclDefault(0),
                         new PRM_NameList({{"all", "All channels"}, {"alpha_only", "Alpha only"}}),
                         PRM_UI_MENU));
    return new OP_Operator("roto", "Roto", &list, theHelp, "COP_Roto", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Roto::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Roto(name, parent, op);
}

void
COP_Roto::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Roto::create, &COP_Roto::define, nullptr));
}
