/*
 * Brings the node's parameters back in step with its files after a change. onChanged lets go of a
 * reader the change made stale and sets a pending flag; blocEnded does the costly refresh when the
 * parameter bloc closes, first size and format groups, then the image description. Both refreshes
 * look at the file through prepareRead and so share its stored reader. The frame range is handled
 * apart: a new full-level identifier just marks it as unknown, and initSequenceRange searches for
 * it at the next request. Values the user has set are kept, except the full size, which follows
 * the full-level file.
 */
#include "COP_ImageIn.h"

#include "COP_ImageInPrivate.h"
#include "IM_ImgDesc.h"
#include "IM_Read.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionSampleRange.h"
#include "OP_BlocType.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyParmFlag.h"
#include "OP_ParmGroup.h"
#include "PRM_StaticList.h"
#include "OP_SetEvalContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PRM_Parm.h"
#include "PRM_SampleRemap.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Indexed by level, and chosen so that chooseProxyLevel gives that level back when it has a file:
// 1.0 lies above its limit of 0.5, while 0.5 and 0.25 fall just on the medium and low side.
const float theLevelScales[] = {1.0f, 0.5f, 0.25f};

} // namespace

// ---------------------------------------------------------------- upkeep

void
COP_ImageIn::setUnlessUserSet(const char *name, const UT_Value &value)
{
    PRM_Parm *parm = getParm(name);
    if (parm && !parm->isUserSet())
        setParmValue(parm->getId(), value, theFrameOne, false);
}

// Describes the image from the best level that has a file. A failed read changes no description
// value; it just disables "add_alpha".
void
COP_ImageIn::updateFromFile()
{
    UT_QuietErrors quiet;
    const char *const needed[] = {"conversion.bit_depth", "conversion.conversion_type",
                                  "image_description.premultiplied",
                                  "image_description.pixel_ratio", "conversion.video_gamma"};
    // The file is not opened unless all of these parameters exist; the conversion flags at the end
    // are updated either way.
    bool all = true;
    for (const char *name : needed)
        all = all && getParm(name);
    if (all)
    {
        int level = LEVEL_NONE;
        for (int l = 0; l < 3 && level == LEVEL_NONE; ++l)
            if (levelHasFile(l, theFrameOne))
                level = l;
        IM_Read *op = nullptr;
        IM_ImgDesc desc;
        if (level != LEVEL_NONE)
        {
            // A copy is used because prepareRead stores the context it is given in myReadContext.
            // The copy keeps the last read's frame, and its scale, negative after dropReadOp, is
            // replaced by the one that selects the level found.
            IM_Context context(myReadContext);
            context.setScale(theLevelScales[level], theLevelScales[level]);
            op = prepareRead(context, desc);
        }
        if (!op)
            setParmFlag("add_alpha", PRM_Base::FLAG_ENABLED, false);
        else
        {
            const int kind = desc.getDataKind();
            const int type = kind == 1 ? CONVERT_LOG : kind == 2 ? CONVERT_VIDEO : CONVERT_NONE;
            setUnlessUserSet("conversion.conversion_type", UT_Value(type));
            if (type == CONVERT_VIDEO)
                setUnlessUserSet("conversion.video_gamma", UT_Value(desc.getSoftClip()));
            // A native depth says nothing definite, so the parameter keeps its value.
            if (desc.getBitDepth() != NATIVE_DEPTH)
                setUnlessUserSet("conversion.bit_depth", UT_Value(desc.getBitDepth()));
            setUnlessUserSet("image_description.premultiplied",
                             UT_Value(desc.getPremultiplied() ? 1 : 0));
            setUnlessUserSet("image_description.pixel_ratio", UT_Value(desc.getPixelAspect()));
            // Matches cook, which adds an alpha to three-channel images and no others.
            setParmFlag("add_alpha", PRM_Base::FLAG_ENABLED, desc.getChannels() == 3);
        }
    }
    updateConversionFlags(getParmList("conversion"), true, true);
}

void
COP_ImageIn::updateFormatUsage(bool refreshAll)
{
    // The file is looked at quietly: what it lacks is told when it is
    // read. A warning of the reader about the file itself (the pages after
    // the first are not read, say) is passed on, once, with what the load
    // tells.
    UT_ErrorList warnings;
    {
        UT_QuietErrors quiet;
        updateFormatUsageQuietly(refreshAll);
        const UT_ErrorList &said = quiet.getErrors();
        for (int k = 0; k < said.getNumErrors(); ++k)
            if (said.getError(k)->getSeverity() == UT_Error::WARNING)
                warnings.addError(new UT_Error(*said.getError(k)));
    }
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get(); mgr && warnings.getNumErrors() > 0)
        mgr->addErrors(warnings);
}

// The full size comes from the first frame of the range, read at the full level. Without a
// full-level file the user has to give it, since computeFullSize scales the proxies from it, so
// the parameter is enabled then.
void
COP_ImageIn::updateFormatUsageQuietly(bool refreshAll)
{    if (levelHasFile(LEVEL_FULL, theFrameOne))
    {
        UT_FrameRange range;
        if (getSampleRange(range, 1, 0))
        {
            IM_Context context(range.getStart());
            IM_ImgDesc desc;
            // Set for this one read: user_size may still describe the previous sequence, and
            // fitsSequence would refuse the new file for differing from it. If it stayed set,
            // later frames of a wrong size would pass.
            myTakingSize = true;
            IM_Read *op = prepareRead(context, desc);
            myTakingSize = false;
            int w = 0, h = 0, full[2] = {0, 0}, x = 0, y = 0;
            if (op && op->getFileMetadata() &&
                fpiGetImageSize(op->getFileMetadata(), &full[0], &full[1], &w, &h, &x, &y))
            {
                // Written without asking for the user-set flag, because the size is not the user's
                // to choose while a full-level file is named.
                if (PRM_Parm *pw = getParm("user_size.width"))
                    setParmValue(pw->getId(), UT_Value(full[0]), theFrameOne, false);
                if (PRM_Parm *ph = getParm("user_size.height"))
                    setParmValue(ph->getId(), UT_Value(full[1]), theFrameOne, false);
            }
        }
        setParmFlag("user_size", PRM_Base::FLAG_ENABLED, false);
    }
    else
        setParmFlag("user_size", PRM_Base::FLAG_ENABLED, true);

    // Levels with incomplete file information add nothing. Two levels of the same format put its
    // name in twice.
    std::vector<UT_CharString> inUse;
    for (int level = 0; level < 3; ++level)
    {
        UT_CharString id, mgr, user, disk;
        if (getFileInfo(level, theFrameOne, id, mgr, user, disk))
            inUse.push_back(disk);
    }
    if (OP_ParmGroup *group = getParmGroup())
        enableFormatParms(group->getParms(), inUse);
    if (refreshAll)
        formatParmChanged(nullptr, nullptr);
}

void
COP_ImageIn::initSequenceRange()
{
    // Set before the search, so that a file without a range is not searched for again at each
    // request, and a request made during the search does not start another.
    mySequenceRangeSet = true;
    PRM_SampleRemap *remap = getSampleRemap();
    // The remap parameter always counts as set for saving; the user's own
    // choice is its user-set flag.
    if (!remap || remap->hasFlag(PRM_Base::FLAG_USER_SET) || !remap->isAtDefault())
        return;
    UT_QuietErrors quiet;
    // The first level with complete file information decides: the loop returns after it even if no
    // range was found, and lower levels are not asked.
    for (int level = 0; level < 3; ++level)
    {
        UT_CharString id, mgr, user, disk;
        if (!getFileInfo(level, theFrameOne, id, mgr, user, disk))
            continue;
        PI_FileMgr manager(mgr.buffer());
        MetadataPtr record(manager.getMetadata(id.buffer(), 0.0f));
        int start = 0, end = 0;
        bool found = record && fpiGetImageRangeStart(record.get(), &start) &&
                     fpiGetImageRangeEnd(record.get(), &end);
        // A file manager whose records carry no range (the built-in one)
        // still finds a sequence's first and last numbers through its file
        // information, which searches the directory for the pattern.
        if (!found)
        {
            record.reset(manager.getFileInfo(id.buffer()));
            found = record && fpiGetImageRangeStart(record.get(), &start) &&
                    fpiGetImageRangeEnd(record.get(), &end);
        }
        if (found)
        {
            remap->setFrameRange(UT_FrameRange(UT_Frame(float(start)), UT_Frame(float(end))),
                                 true);
            // The range is the node's own finding. Without the user-set flag, onSetParmSampleRange
            // may still replace it.
            remap->setFlag(PRM_Base::FLAG_USER_SET, false);
        }
        return;
    }
}

// Makes the next prepareRead open the file again. The level, identifier and formats of the last
// read stay, because fileParmChanged goes on comparing with them.
void
COP_ImageIn::dropReadOp()
{
    if (myReadOp)
        IM_Op::decRef(myReadOp);
    myReadOp = nullptr;
    myReadContext.setScale(-1.0f, -1.0f);
}

// Compares the changed parameter's group, the path up to its first dot, with the level and formats
// of the last read, so that an unrelated change does not cost another reading of the file.
void
COP_ImageIn::fileParmChanged(PRM_Base *parm)
{
    if (!parm)
        return;
    UT_CharString path;
    parm->getPath(path, nullptr);
    const char *text = path.buffer() ? path.buffer() : "";
    const char *dot = std::strchr(text, '.');
    UT_CharString group;
    if (dot)
        group.append(text, int(dot - text));
    else
        group = text;
    // Within the level in use, just a new identifier or user format makes the reader stale. The
    // disk format is left out because prepareRead writes it itself, and dropping the reader for
    // that would discard the one just made.
    if (myProxyLevel < 3 && group.compare(theLevels[myProxyLevel]) == 0)
    {
        UT_CharString id, mgr, user, disk;
        if (getFileInfo(myProxyLevel, theFrameOne, id, mgr, user, disk) &&
            (id.compare(myFileId) != 0 || user.compare(myUserFormat) != 0))
            dropReadOp();
    }
    else if ((!group.isEmpty() &&
              (group.compare(myDiskFormat) == 0 || group.compare(myUserFormat) == 0)) ||
             myProxyLevel == LEVEL_NONE)
        dropReadOp();
    else if (group.compare("sequence_range") == 0)
        invalidateCaches();
    if (group.compare("full") == 0 && std::strstr(text, "file_id"))
    {
        autoName();
        // The next computeSampleRange then searches for the new file's range.
        mySequenceRangeSet = false;
        invalidateCaches();
    }
}

// Derives a name from the full-level file as it is called at frame 0. For "plate7.$F.tif" the file
// is "plate7.0.tif": the extension goes, then one zero for the unpadded variable, then the dot,
// which leaves "plate7" with its own digit.
void
COP_ImageIn::autoName()
{
    UT_QuietErrors quiet;
    UT_CharString id, mgr, user, disk;
    if (!getFileInfo(LEVEL_FULL, theFrameOne, id, mgr, user, disk))
        return;
    PI_FileMgr manager(mgr.buffer());
    MetadataPtr record(manager.getMetadata(id.buffer(), 0.0f));
    if (!record)
        return;
    char name[2048] = {0};
    if (!fpiGetFilename(record.get(), name, int(sizeof(name))))
        return;
    UT_CharString directory, file;
    if (!manager.splitPath(directory, file, name))
        file = name;
    std::string base = file.buffer() ? file.buffer() : "";
    size_t ext = base.rfind('.');
    if (ext != std::string::npos)
        base.erase(ext);
    // Only the digits of a frame variable that ends the identifier's file
    // name are removed (four zeros for $F4 at frame 0), with the separators
    // ('_', '.', '-') that stand before it: "slow_.$F4.tif" names the node
    // "slow". Digits and separators that belong to the name itself stay.
    std::string idText = id.buffer() ? id.buffer() : "";
    size_t idSlash = idText.rfind('/');
    std::string idFile = idSlash == std::string::npos ? idText : idText.substr(idSlash + 1);
    size_t idExt = idFile.rfind('.');
    if (idExt != std::string::npos)
        idFile.erase(idExt);
    size_t digits = idFile.size();
    while (digits > 0 && idFile[digits - 1] >= '0' && idFile[digits - 1] <= '9')
        --digits;
    // The digits after "$F" give the padding, and without any it is 1. A name that merely ends in
    // digits fails this test and is left whole.
    if (digits >= 2 && idFile.compare(digits - 2, 2, "$F") == 0)
    {
        int padding = digits < idFile.size() ? std::atoi(idFile.c_str() + digits) : 1;
        for (int i = 0; i < padding && !base.empty() && base.back() == '0'; ++i)
            base.pop_back();
        while (!base.empty() && (base.back() == '_' || base.back() == '.' || base.back() == '-'))
            base.pop_back();
    }
    // The file name was nothing but a frame number, so the directory gives the name:
    // "/shots/tree/$F4.tif" leads to "tree". Trailing slashes go first, or the part after the last
    // one would be empty.
    if (base.empty())
    {
        std::string dir = directory.buffer() ? directory.buffer() : "";
        while (!dir.empty() && dir.back() == '/')
            dir.pop_back();
        size_t slash = dir.rfind('/');
        base = slash == std::string::npos ? dir : dir.substr(slash + 1);
    }
    UT_CharString result;
    if (!base.empty())
    {
        result = base.c_str();
        makeValidName(result);
    }
    // A node is renamed while its name is the automatic one with nothing or digits after it:
    // "imagein2" is renamed, "imagein_bg" counts as the user's choice and stays.
    const UT_CharString &current = getName();
    const int prefix = myAutoName.length();
    if (!result.isEmpty() && current.length() >= prefix &&
        current.compareN(0, prefix, myAutoName.buffer() ? myAutoName.buffer() : "") == 0 &&
        myAutoName.compare(result) != 0)
    {
        const char *rest = (current.buffer() ? current.buffer() : "") + prefix;
        bool number = true;
        for (const char *c = rest; *c; ++c)
            number = number && *c >= '0' && *c <= '9';
        if (number)
            setName(result.buffer());
    }
    // Stored even when the node keeps its name, so the next file change compares with the latest
    // derived name.
    myAutoName = result;
}

using COP_ImageInHandlers = MSG_Handlers<COP_ImageIn>;

const COP_ImageInHandlers COP_ImageIn::theHandlers = {
    COP_ImageInHandlers::onThenBase<&COP_ImageIn::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    COP_ImageInHandlers::onThenBase<&COP_ImageIn::onSetParmSampleRange>(
        OP_Action::getTable(), OP_ACTION_SET_SAMPLE_RANGE),
};

MSG_Message *
COP_ImageIn::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_ImageIO::handleMessage(msg); });
}

// Changes made in reaction to this one fall into the same bloc, so they lead to one refresh at its
// end.
void
COP_ImageIn::onChanged(const OP_NotifyParmFlag &note)
{
    MSG_UndoDisabled off;
    beginBloc(OP_BlocType::PARM, "imagein update");
    PRM_Base *parm = findParm(note.getParmId());
    fileParmChanged(parm);
    // A change the conversion group has dealt with is not offered to the format groups as well.
    if (!conversionParmChanged(parm, getParmList("conversion")))
        formatParmChanged(nullptr, parm);
    // Has to come before the bloc is closed, since blocEnded looks at this flag to decide whether
    // to refresh.
    myRefreshPending = true;
    endBloc(OP_BlocType::PARM);
}

void
COP_ImageIn::onSetParmSampleRange(const OP_ActionSampleRange &action)
{
    PRM_SampleRemap *remap = getSampleRemap();
    PRM_Base *target = findParm(action.getParmId());
    if (!remap || remap->hasFlag(PRM_Base::FLAG_USER_SET) || !target)
        return;
    int highest = LEVEL_NONE;
    for (int l = 0; l < 3 && highest == LEVEL_NONE; ++l)
        if (levelHasFile(l, theFrameOne))
            highest = l;
    // A range reported for a proxy is ignored while a higher level has a file: with full and low
    // files, just the one for "full.file_info" counts.
    if (highest != LEVEL_NONE && target == findParm(member(highest, "file_info").buffer()))
    {
        remap->setFrameRange(UT_FrameRange(UT_Frame(float(action.getStart())),
                                           UT_Frame(float(action.getEnd()))),
                             true);
        remap->setFlag(PRM_Base::FLAG_USER_SET, false);
    }
}

void
COP_ImageIn::blocEnded(int type)
{
    if (type == OP_BlocType::PARM && myRefreshPending)
    {
        // Cleared before the work starts, because the refresh sets parameters itself and the blocs
        // this opens would otherwise find the flag still set and refresh again.
        myRefreshPending = false;
        // The size has to be taken before updateFromFile reads, as in the constructor. Passing
        // false skips the callbacks of the format groups, which onChanged has dealt with.
        updateFormatUsage(false);
        updateFromFile();
    }
    COP_ImageIO::blocEnded(type);
}
