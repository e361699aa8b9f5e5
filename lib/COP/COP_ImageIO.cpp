/*
 * Declares the conversion group and the per-format groups and keeps them consistent while they are
 * edited. A change enters through conversionParmChanged: max_log drives linear_white, a member of
 * "advanced" drives max_log, and other members go to the subclass. Film edits inside an open
 * parameter bloc only set myMaxLogPending, and blocEnded settles them through updateMaxLog. The
 * format functions use the group name as the key into the plug-in manager, so group names and
 * table tokens must stay equal.
 */
#include "COP_ImageIO.h"

#include "COP_IOEvalContext.h"
#include "COP_ParmStd.h"
#include "OP_BlocType.h"
#include "OP_SetEvalContext.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PI_Table.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The display option carried by the linear white declaration.
const unsigned theLinearWhiteOption = 0x400u;

// The conversion settings are read, and the coupled values written, at this one frame, so their
// result does not depend on the current frame.
const UT_Frame theFrameOne(1.0f);

PRM_NameList *
bitDepthItems()
{
    // The position in the menu is the stored value, so the order must stay in step with the depth
    // codes: "native" is item 3, which is NATIVE_DEPTH.
    return new PRM_NameList{PRM_Name("8bit", "8 bit"), PRM_Name("16bit", "16 bit"),
                            PRM_Name("32bit", "Float"), PRM_Name("native", "Native")};
}

PRM_NameList *
conversionItems(bool input)
{
    // The order follows the Conversion enum. Tokens are the same in both directions and only the
    // labels differ.
    return new PRM_NameList{PRM_Name("none", "None"),
                            PRM_Name("log", input ? "From Log" : "To Log"),
                            PRM_Name("video", input ? "From Video" : "To Video")};
}

PRM_List *
subList(PRM_List *list, const char *name)
{
    // Gives null for a missing child and also for a child that is not a list.
    return list ? dynamic_cast<PRM_List *>(list->findChild(name)) : nullptr;
}

// x^y with 0^y = 0 for y > 0; NaN for other bases that are not positive.
double
power(double x, double y)
{
    if (x == 0.0 && y > 0.0)
        return 0.0;
    return std::pow(x, y);
}

bool
filmDomain(double filmGamma, double displayGamma)
{
    // Both gammas are used as divisors by the film formulas, so zero, negative, infinite and NaN
    // values are turned away here.
    return std::isfinite(filmGamma) && std::isfinite(displayGamma) && filmGamma > 0.0 &&
           displayGamma > 0.0;
}

} // namespace

COP_ImageIO::COP_ImageIO(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_ImageIO::~COP_ImageIO() = default;

void
COP_ImageIO::blocEnded(int type)
{
    // The recomputation comes before the base class handles the end of the bloc.
    if (type == OP_BlocType::PARM && myMaxLogPending)
        updateMaxLog();
    COP_Node::blocEnded(type);
}

// ---------------------------------------------------------------- declarations

void
COP_ImageIO::addConversionParms(PRM_DeclList *list, bool input)
{
    if (!list)
        return;
    const PRM_DeclRange none;
    // The innermost list is built first because the declaration of a group takes its member list.
    // Readers address these members by path, such as "advanced.film_gamma", so the names here and
    // in those strings must agree.
    PRM_DeclList *advanced = new PRM_DeclList;
    advanced->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("reference_black", "Ref. Black"),
                              *COP_ParmStd::getRefBlackDefault(),
                              PRM_DeclRange(UT_Value(0), UT_Value(1023), false, false),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("reference_white", "Log 90% White"),
                              *COP_ParmStd::getLog90WhiteDefault(),
                              PRM_DeclRange(UT_Value(0), UT_Value(1023), false, false),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, theLinearWhiteOption,
                              PRM_Name("linear_white", "Lin. 90% White"),
                              *COP_ParmStd::getLin90WhiteDefault(),
                              PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("display_gamma", "Display Gamma"),
                              *COP_ParmStd::getLogDisplayGammaDefault(),
                              PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), false, false),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("film_gamma", "Film Gamma"),
                              *COP_ParmStd::getLogFilmGammaDefault(),
                              PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                              PRM_UI_BY_TYPE));
    // An output group lacks these two members, which is why getLogValues and updateConversionFlags
    // touch them only when softClip is set.
    if (input)
    {
        advanced->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("do_soft_clip", "Do Soft Clip"),
                                  *COP_ParmStd::getLogDoSoftClipDefault(), none,
                                  PRM_UI_TOGGLE));
        advanced->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("soft_clip", "Soft Clip"),
                                  *COP_ParmStd::getLogSoftClipDefault(),
                                  PRM_DeclRange(UT_Value(0), UT_Value(100), false, false),
                                  PRM_UI_BY_TYPE));
    }

    PRM_DeclList *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("bit_depth", "Bit Depth"),
                             PRM_DeclDefault(0), bitDepthItems(), PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("conversion_type", "Type"),
                             PRM_DeclDefault(0), conversionItems(input), PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("video_gamma", "Video Gamma"),
                             *COP_ParmStd::getVideoGammaDefault(),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(3.0f), true, false),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("max_log", "Maximum Log"),
                             PRM_DeclDefault(685),
                             PRM_DeclRange(UT_Value(0), UT_Value(1023), true, false),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("advanced", "Advanced"),
                             advanced, PRM_UI_BY_TYPE));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("conversion", "Conversion"),
                          members, PRM_UI_BY_TYPE));
}

void
COP_ImageIO::addFormatParms(PRM_DeclList *list, bool input)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!list || !mgr)
        return;
    PI_Table::EntryList entries;
    mgr->getTableEntries(entries);
    for (const auto &entry : entries)
    {
        PI_PluginImageReader *record = mgr->findImageReader(entry.first.buffer());
        if (!record)
            continue;
        const PRM_DeclList &decls =
            input ? record->getInputDeclarations() : record->getOutputDeclarations();
        // A plug-in that declares nothing in this direction gets no group, so there is none for
        // the context functions to find by its name.
        if (decls.entries() == 0)
            continue;
        // The group gets its own copy of the declarations, since the record's list is only
        // borrowed by reference.
        list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0,
                              PRM_Name(entry.first.buffer(), entry.second.buffer()),
                              new PRM_DeclList(decls), PRM_UI_BY_TYPE));
    }
}

// ---------------------------------------------------------------- readers

bool
COP_ImageIO::getConversion(PRM_List *group, int &depth, int &type) const
{
    // Locals keep the caller's depth and type unchanged when either read fails.
    int d = 0, t = 0;
    if (!group || !evalInt(group, "bit_depth", d, theFrameOne) ||
        !evalInt(group, "conversion_type", t, theFrameOne))
        return false;
    // Values outside the menu fall back instead of failing: a depth of 7 or -1 becomes 3 (native),
    // and an unknown type becomes no conversion.
    depth = (d >= 0 && d <= 2) ? d : NATIVE_DEPTH;
    type = (t == CONVERT_LOG || t == CONVERT_VIDEO) ? t : CONVERT_NONE;
    return true;
}

bool
COP_ImageIO::getLogValues(PRM_List *group, bool softClip, const UT_Frame &time, float &black,
                          float &white, float &linearWhite, float &displayGamma,
                          float &filmGamma, bool &doSoftClip, float &softClipAmount) const
{
    int rb = 0, rw = 0;
    // Reading stops at the first failure, so some outputs may already be written when the result
    // is false. Callers must go by the result.
    bool ok = group && evalInt(group, "advanced.reference_black", rb, time) &&
              evalInt(group, "advanced.reference_white", rw, time) &&
              evalFloat(group, "advanced.film_gamma", filmGamma, time) &&
              evalFloat(group, "advanced.display_gamma", displayGamma, time) &&
              evalFloat(group, "advanced.linear_white", linearWhite, time);
    // The divisor is 65535 although the parameters run to 1023: code 685 gives about 0.01045.
    black = float(rb) / 65535.0f;
    white = float(rw) / 65535.0f;
    // Without softClip the two soft-clip outputs are left as the caller set them.
    if (!ok || !softClip)
        return ok;
    int on = 0, amount = 0;
    if (!evalInt(group, "advanced.do_soft_clip", on, time) ||
        !evalInt(group, "advanced.soft_clip", amount, time))
        return false;
    doSoftClip = on != 0;
    // The amount is passed on unscaled: 20 becomes 20.0.
    softClipAmount = float(amount);
    return true;
}

bool
COP_ImageIO::getVideoGamma(PRM_List *group, const UT_Frame &time, float &gamma) const
{
    return group && evalFloat(group, "video_gamma", gamma, time);
}

// ---------------------------------------------------------------- flags

void
COP_ImageIO::updateConversionFlags(PRM_List *group, bool enable, bool softClip)
{
    if (!group)
        return;
    int depth = 0, type = 0;
    const unsigned enabled = PRM_Base::FLAG_ENABLED;
    // A group whose settings cannot be read takes the same path as a disabled one.
    if (enable && getConversion(group, depth, type))
    {
        const bool log = type == CONVERT_LOG;
        group->setFlag(enabled, true);
        setParmFlag(group, "video_gamma", enabled, type == CONVERT_VIDEO);
        setParmFlag(group, "max_log", enabled, log);
        setParmFlag(group, "advanced", enabled, log);
        // The film values unfold when the type is log and fold away for other types.
        setParmFlag(group, "advanced", PRM_Base::FLAG_EXPANDED, log);
        if (log && softClip)
        {
            setParmFlag(group, "advanced.do_soft_clip", enabled, true);
            // Starting from 0 means a failed read leaves soft_clip disabled.
            int on = 0;
            evalInt(group, "advanced.do_soft_clip", on, theFrameOne);
            setParmFlag(group, "advanced.soft_clip", enabled, on != 0);
        }
        return;
    }
    // Only the group's own flag is cleared; the members' enabled flags stay as they were until the
    // group is enabled again.
    group->setFlag(enabled, false);
    setParmFlag(group, "advanced", PRM_Base::FLAG_EXPANDED, false);
}

// ---------------------------------------------------------------- coupling

bool
COP_ImageIO::linearOfLog(double code, double black, double white, double filmGamma,
                         double displayGamma, double &linear)
{
    if (!filmDomain(filmGamma, displayGamma))
        return false;
    // The result is scaled so that black gives 0 and white gives 1, and codes above white exceed
    // 1. With black 95, white 685, film gamma 0.6 and display gamma 1.7, g is 1 and off is about
    // 0.0108; code 785 then gives p of about 2.154 and a linear value of about 2.167.
    const double k = 0.002 / filmGamma;
    const double g = displayGamma / 1.7;
    const double off = power(std::pow(10.0, (black - white) * k), g);
    const double p = power(std::pow(10.0, (code - white) * k), g);
    linear = (p - off) / (1.0 - off);
    // Equal black and white codes make off 1 and the divisor 0, and the infinite or NaN quotient
    // is caught here.
    return std::isfinite(linear);
}

bool
COP_ImageIO::logOfLinearWhite(double linearWhite, double black, double white,
                              double filmGamma, double displayGamma, int &code)
{
    if (!filmDomain(filmGamma, displayGamma) || !std::isfinite(linearWhite) ||
        linearWhite <= 0.0)
        return false;
    // These three values must match those in linearOfLog, because this function is its inverse.
    const double k = 0.002 / filmGamma;
    const double g = displayGamma / 1.7;
    const double off = power(std::pow(10.0, (black - white) * k), g);
    // Solves for the code whose linear value is 1 / linearWhite by undoing the scaling first and
    // the display gamma second. With black 95, white 685, gammas 0.6 and 1.7 and a linear white of
    // 0.4615, inner is about 2.154, its logarithm times 300 is about 100, and the code is 785.
    const double inner = power((1.0 - off) / linearWhite + off, 1.7 / displayGamma);
    // Adding 0.5 before floor rounds to the nearest whole code.
    const double m = std::floor(white + (filmGamma / 0.002) * std::log10(inner) + 0.5);
    // Must precede the cast, since converting NaN or infinity to int is undefined. A NaN arises
    // when inner is negative.
    if (!std::isfinite(m))
        return false;
    // A very small linear white asks for a code past the range: 0.01 with the values above gives
    // 1284, stored as 1023.
    code = int(std::min(1023.0, std::max(0.0, m)));
    return true;
}

bool
COP_ImageIO::readFilmCodes(PRM_List *group, int &black, int &white, float &filmGamma,
                           float &displayGamma, float &linearWhite) const
{
    // Black and white stay whole codes here, unlike the fractions from getLogValues, because the
    // film formulas work in code steps.
    return group && evalInt(group, "advanced.reference_black", black, theFrameOne) &&
           evalInt(group, "advanced.reference_white", white, theFrameOne) &&
           evalFloat(group, "advanced.film_gamma", filmGamma, theFrameOne) &&
           evalFloat(group, "advanced.display_gamma", displayGamma, theFrameOne) &&
           evalFloat(group, "advanced.linear_white", linearWhite, theFrameOne);
}

void
COP_ImageIO::computeLinearWhite(PRM_List *group)
{
    int maxLog = 0, rb = 0, rw = 0;
    float fg = 0, dg = 0, lw = 0;
    if (!group || !evalInt(group, "max_log", maxLog, theFrameOne) ||
        !readFilmCodes(group, rb, rw, fg, dg, lw))
        return;
    double linear = 0.0;
    // A max_log equal to the black code gives a linear value of 0, which has no reciprocal.
    if (!linearOfLog(double(maxLog), rb, rw, fg, dg, linear) || linear == 0.0)
        return;
    // The white point is the reciprocal of the linear value at max_log: a max_log equal to the
    // reference white gives 1, and a linear value of 2.167 gives about 0.4615.
    const double w = 1.0 / linear;
    auto *parm = dynamic_cast<PRM_Parm *>(group->findChild("advanced.linear_white"));
    // A max_log below black makes w negative, and it is not stored. Differences under 0.00001
    // count as equal, so float rounding alone causes no write.
    if (!parm || !std::isfinite(w) || w <= 0.0 || std::fabs(w - double(lw)) < 0.00001)
        return;
    // conversionParmChanged ignores a parameter without the user-set flag. Clearing it marks this
    // value as derived, so that it does not count as an edit that drives max_log in turn.
    parm->clearUserSet();
    setParmValue(parm->getId(), UT_Value(float(w)), theFrameOne, false);
}

void
COP_ImageIO::computeMaxLog(PRM_List *group)
{
    int maxLog = 0, rb = 0, rw = 0;
    float fg = 0, dg = 0, lw = 0;
    if (!group || !evalInt(group, "max_log", maxLog, theFrameOne) ||
        !readFilmCodes(group, rb, rw, fg, dg, lw))
        return;
    int code = 0;
    // An unchanged code is not written, which leaves the user-set flag of max_log alone.
    if (!logOfLinearWhite(lw, rb, rw, fg, dg, code) || code == maxLog)
        return;
    auto *parm = dynamic_cast<PRM_Parm *>(group->findChild("max_log"));
    if (!parm)
        return;
    // As in computeLinearWhite, the flag goes first so the derived code does not count as a user
    // edit. Feeding the rounded code back would shift the linear white the user typed.
    parm->clearUserSet();
    setParmValue(parm->getId(), UT_Value(code), theFrameOne, false);
    myMaxLogPending = false;
}

bool
COP_ImageIO::conversionParmChanged(PRM_Base *parm, PRM_List *group)
{
    // Only user edits inside this group are handled; derived values have had their flag cleared
    // and stop here.
    if (!parm || !group || !(parm->getFlags() & PRM_Base::FLAG_USER_SET) ||
        !parm->isUnder(group))
        return false;
    if (parm == group->findChild("max_log"))
    {
        computeLinearWhite(group);
        return true;
    }
    PRM_Base *advanced = group->findChild("advanced");
    // Only direct members of "advanced" feed max_log. Others, such as bit_depth or video_gamma, go
    // to the subclass, and the change still counts as handled.
    if (!advanced || parm->getParent() != advanced)
    {
        formatParmChanged(group, parm);
        return true;
    }
    // Several film values may change within one bloc, so the computation waits until they are all
    // in place rather than using a mix of old and new ones.
    if (isBlocOpen(OP_BlocType::PARM))
        myMaxLogPending = true;
    else
        computeMaxLog(group);
    return true;
}

// ---------------------------------------------------------------- formats

void
COP_ImageIO::enableFormatParms(PRM_List *list, const std::vector<UT_CharString> &inUse)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!list || !mgr)
        return;
    bool changed = false;
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        PRM_Base *parm = list->getParm(i);
        if (!parm || !parm->getDecl())
            continue;
        const char *name = parm->getDecl()->getName().buffer();
        // Members that are not named after an image reader are left untouched, so the list may
        // also hold ordinary parameters.
        if (!name || !mgr->findImageReader(name))
            continue;
        bool used = std::any_of(inUse.begin(), inUse.end(), [name](const UT_CharString &f) {
            // The null test comes first because strcmp needs a real string.
            return f.buffer() && std::strcmp(f.buffer(), name) == 0;
        });
        // Unused groups are folded, but a group in use is not unfolded for the user.
        if (!used)
            parm->setFlag(PRM_Base::FLAG_EXPANDED, false);
        // The old state has to be read before setFlag overwrites it.
        const bool was = (parm->getFlags() & PRM_Base::FLAG_ENABLED) != 0;
        parm->setFlag(PRM_Base::FLAG_ENABLED, used);
        changed = changed || was != used;
        if (changed)
            formatParmChanged(list, nullptr);
    }
}

OP_SetEvalContext *
COP_ImageIO::createFormatParmContext(PRM_List *list, const char *groupName)
{
    PRM_List *group = subList(list, groupName);
    return group ? new OP_SetEvalContext(group, this, false) : nullptr;
}

COP_IOEvalContext *
COP_ImageIO::createFormatIOContext(PRM_List *list, const char *groupName)
{
    PRM_List *group = subList(list, groupName);
    // The group is known to exist, so the new context starts open; one built on a null group would
    // count as closed at once.
    return group ? new COP_IOEvalContext(this, group) : nullptr;
}

void
COP_ImageIO::callFormatCallback(PRM_List *group, const char *formatName, const char *parmName)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_PluginImageReader *record = mgr && formatName ? mgr->findImageReader(formatName) : nullptr;
    if (!record || !group || !record->getInfo().textCallback)
        return;
    OP_SetEvalContext context(group, this, false);
    // The context lives on this stack frame, so the push must be matched by the pop before
    // returning. The callback must not keep it.
    mgr->pushContext(&context);
    record->getInfo().textCallback(parmName);
    mgr->popContext();
}

void
COP_ImageIO::buildFormatMenu(PRM_NameList &items, const MSG_Address *, const char *)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    PI_Table::EntryList entries;
    mgr->getTableEntries(entries);
    // Entries are appended without clearing the menu and without checking for a reader, so a
    // format that has no parameter group is listed too.
    for (const auto &entry : entries)
        items.push_back(PRM_Name(entry.first.buffer(), entry.second.buffer()));
}

void
COP_ImageIO::buildInputFormatMenu(PRM_NameList &items, const MSG_Address *address,
                                  const char *path)
{
    // Goes in before the table entries so that it is the first item.
    items.push_back(PRM_Name("automatic", "Automatic"));
    buildFormatMenu(items, address, path);
}

bool
COP_ImageIO::formatHasCapability(const char *format, unsigned mask)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_PluginImageReader *record = mgr && format ? mgr->findImageReader(format) : nullptr;
    // All bits of the mask must be present: capabilities 2 fail a mask of 6. A mask of 0 is true
    // for any format whose reader is found, and an unknown or null format gives false.
    return record && (record->getInfo().capabilities & mask) == mask;
}
