/*
 * Serves image requests by turning a frame and a scale into a short chain of image operations.
 * prepareRead does the central work: it picks a proxy level, maps the node's frame to a file
 * frame, opens the file and stores the reader together with its context and its errors.
 * checkInputs and cook both go through it, so a check followed by a cook of the same context reads
 * the file once. cook then hangs flip, alpha and table conversion behind that reader, depending on
 * the parameters and on the image's descriptor. The node holds one reference to the stored reader,
 * and what enters a process list needs a reference of its own.
 */
#include "COP_ImageIn.h"

#include "COP_Error.h"
#include "COP_IOEvalContext.h"
#include "COP_ImageInPrivate.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_FlipV.h"
#include "IM_GammaFilter.h"
#include "IM_ImgDesc.h"
#include "IM_LogToLinFilter.h"
#include "IM_Read.h"
#include "MSG_UndoDisabled.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_StaticList.h"
#include "OP_SetEvalContext.h"
#include "PI_FileMgr.h"
#include "PI_FormatGuess.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_SampleRemap.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. A bare cast would cut towards zero
// and turn 12.9 into 12, which would pick the wrong file frame.
int
roundNearest(double value)
{
    return int(std::floor(value + 0.5));
}

// An empty format and "automatic" both count as no choice. prepareRead then tries the next source
// and, failing that, gives the reader no format name.
bool
isUsableFormat(const UT_CharString &format)
{
    return !format.isEmpty() && format.compare("automatic") != 0;
}

// Keeps the previous error list current again when it goes.
class ErrorScope
{
public:
    // The list is borrowed and has to outlive the scope. The manager is looked up once and kept,
    // so the pop goes to the same manager as the push; without a manager both ends do nothing.
    explicit ErrorScope(UT_ErrorList *list) : myMgr(UT_ErrorMgr::get())
    {
        if (myMgr)
            myMgr->pushErrorList(list);
    }
    ~ErrorScope()
    {
        if (myMgr)
            myMgr->popErrorList();
    }

private:
    UT_ErrorMgr *myMgr;
};

} // namespace

// A level outside 0 to 2, LEVEL_NONE included, gives an empty text and not null, so the result can
// be printed without a test.
const char *
COP_ImageIn::levelName(int level)
{
    return level >= 0 && level < 3 ? theLevels[level] : "";
}

// The starting automatic name is the prefix autoName looks for: a node called "imagein1" still
// counts as automatically named and may take the name of its file.
COP_ImageIn::COP_ImageIn(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_ImageIO(name, parent, op), myAutoName("imagein")
{
    // No read is stored yet, and the negative scale marks the kept context as belonging to none.
    // dropReadOp puts the same mark back.
    myReadContext.setScale(-1.0f, -1.0f);
    {
        MSG_UndoDisabled off;
        beginBloc(OP_BlocType::PARM, "new imagein");
        // The order matters: this call takes the full size from the sequence's first frame, and
        // the read in updateFromFile is then measured against that size by fitsSequence.
        updateFormatUsage(true);
        updateFromFile();
        endBloc(OP_BlocType::PARM);
    }
    setTimeline(true);
    setThumbnail(true);
}

COP_ImageIn::~COP_ImageIn()
{
    if (myReadOp)
        IM_Op::decRef(myReadOp);
    myReadOp = nullptr;
}

// ---------------------------------------------------------------- type

OP_Operator *
COP_ImageIn::define()
{
    PRM_DeclList list;
    // The three groups have the same members and differ in name, label and the expanded flag. The
    // group names come from theLevels, the table member() uses to build paths such as
    // "medium.file_info.file_id", so declaration and lookup stay in step.
    for (int level = 0; level < 3; ++level)
    {
        static const char *const labels[] = {"Full", "Medium", "Low"};
        PRM_DeclList *members = new PRM_DeclList;
        PRM_DeclList::addImageInFile(members, PRM_Name("file_info", "File"),
                                     &COP_ImageIO::buildInputFormatMenu, false,
                                     *COP_ParmStd::getSourceFileDefault(), false);
        members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("flip", "Flip"), PRM_DeclDefault(0),
                                 PRM_DeclRange(), PRM_UI_TOGGLE));
        list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, level == 0 ? PRM_FLAG_EXPANDED : 0u,
                             PRM_Name(theLevels[level], labels[level]), members,
                             PRM_UI_BY_TYPE));
    }
    const PRM_DeclDefault *size = COP_ParmStd::getSizeDefaults();
    list.addWidthHeight(PRM_TYPE_INT, 0, PRM_Name("user_size", "Full Size"), {size[0], size[1]},
                        PRM_DeclRange());
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("add_alpha", "Add Alpha"), PRM_DeclDefault(0),
                         PRM_DeclRange(), PRM_UI_TOGGLE));
    // getSampleRemap finds this parameter by name and casts it to PRM_SampleRemap. If name or type
    // changed here alone, the cast would give null, cook would report PARM_VALUE and
    // computeSampleRange would return false.
    list.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, 1, PRM_Name("sequence_range", "Frames"),
                         *COP_ParmStd::getSequenceRangeDefault(), PRM_DeclRange(),
                         PRM_UI_BY_TYPE));
    addConversionParms(&list, true);
    PRM_DeclList *description = new PRM_DeclList;
    description->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiplied", "Is Premultiplied"),
                                 *COP_ParmStd::getPremultipliedDefault(), PRM_DeclRange(),
                                 PRM_UI_TOGGLE));
    description->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("pixel_ratio", "Pixel ratio"),
                                 *COP_ParmStd::getPixelRatioDefault(),
                                 PRM_DeclRange(UT_Value(0.0f), UT_Value(3.0f), true, false),
                                 PRM_UI_BY_TYPE));
    const PRM_DeclDefault *backing = COP_ParmStd::getBackingColorDefaults();
    // Five components are declared because cook picks from them by channel count: the fourth
    // serves a one-channel image, the fifth any channel after the fourth.
    description->addColorGroup(0, 5, PRM_Name("backing_color", "Backing Color"),
                               std::vector<PRM_DeclDefault>(backing, backing + 5),
                               PRM_DeclRange(), PRM_UI_COLOR_EDITOR);
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0,
                         PRM_Name("image_description", "Image Description"), description,
                         PRM_UI_BY_TYPE));
    addFormatParms(&list, true);
    return new OP_Operator("imagein", "Image In", &list, nullptr, "COP_ImageIn", 0, 0, 1, 1, 0);
}

OP_Node *
COP_ImageIn::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ImageIn(name, parent, op);
}

void
COP_ImageIn::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ImageIn::create, &COP_ImageIn::define, nullptr));
}

// ---------------------------------------------------------------- files

bool
COP_ImageIn::levelHasFile(int level, const UT_Frame &time) const
{
    // The range test has to come first, since member() indexes theLevels unchecked. Just the
    // identifier is looked at, so a level can pass here and still be incomplete for getFileInfo
    // when its file manager is empty.
    UT_CharString id;
    return level >= 0 && level < 3 && evalString(member(level, "file_info.file_id").buffer(), id, time) &&
           !id.isEmpty();
}

bool
COP_ImageIn::getFileInfo(int level, const UT_Frame &time, UT_CharString &fileId,
                         UT_CharString &fileMgr, UT_CharString &userFormat,
                         UT_CharString &diskFormat) const
{
    if (level < 0 || level > 2)
        return false;
    bool ok = evalString(member(level, "file_info.file_id").buffer(), fileId, time);
    // The evaluation stands before "&& ok" so that it runs even after an earlier one failed. The
    // outputs are used on failure too: prepareRead names the identifier in its error and stores
    // the texts.
    ok = evalString(member(level, "file_info.file_mgr").buffer(), fileMgr, time) && ok;
    ok = evalString(member(level, "file_info.disk_format").buffer(), diskFormat, time) && ok;
    ok = evalString(member(level, "file_info.user_format").buffer(), userFormat, time) && ok;
    // Empty formats are accepted, as the format can still be detected from the file.
    return ok && !fileId.isEmpty() && !fileMgr.isEmpty();
}

// Only the horizontal scale decides, and the limits belong to the smaller level: 0.5 asks for
// medium and 0.25 for low, while 0.51 asks for full. The result is a valid level even when no
// level has a file (scale 1 then gives low, 0.5 gives full), so callers learn of a missing file
// from getFileInfo.
int
COP_ImageIn::chooseProxyLevel(const IM_Context &context) const
{
    const UT_Frame &t = context.getFrame();
    const float s = context.getScaleX();
    const bool full = levelHasFile(LEVEL_FULL, t);
    const bool medium = levelHasFile(LEVEL_MEDIUM, t);
    const bool low = levelHasFile(LEVEL_LOW, t);
    if (s > 0.5f)
        return full ? LEVEL_FULL : medium ? LEVEL_MEDIUM : LEVEL_LOW;
    // With medium missing, low is preferred to full: at scale 0.4 with full and low files, the low
    // one is read and enlarged to the requested size.
    if (s > 0.25f)
        return medium ? LEVEL_MEDIUM : low ? LEVEL_LOW : LEVEL_FULL;
    return low ? LEVEL_LOW : medium ? LEVEL_MEDIUM : LEVEL_FULL;
}

// Returns true whenever the comparison cannot be made: while the size is being taken, without
// metadata, or when a size does not evaluate. Only a proven mismatch, such as a 1280x720 frame in
// a 1920x1080 sequence, is refused.
bool
COP_ImageIn::fitsSequence(IM_Read &op, const char *name, const UT_Frame &frame)
{
    // The sequence's size is its first frame's (the full size taken from the
    // file); a frame of another size would come out cut or padded with
    // black, so it is refused with both sizes.
    int w = 0, h = 0, full[2] = {0, 0}, x = 0, y = 0, width = 0, height = 0;
    if (myTakingSize || !op.getFileMetadata() ||
        !fpiGetImageSize(op.getFileMetadata(), &full[0], &full[1], &w, &h, &x, &y) ||
        !evalInt("user_size.width", width, frame) || !evalInt("user_size.height", height, frame) ||
        (full[0] == width && full[1] == height))
        return true;
    addError(COP_Error::TEXT, (std::string("The image ") + name + " is " + std::to_string(full[0]) +
                               "x" + std::to_string(full[1]) + ", not the " +
                               std::to_string(width) + "x" + std::to_string(height) +
                               " of its sequence")
                                  .c_str());
    return false;
}

// Builds a new reader unless the stored one fits, then replaces the stored state whether or not
// the read worked. The caller gets a borrowed pointer: a later call for another context may
// release it, so whoever keeps it takes a reference.
IM_Read *
COP_ImageIn::prepareRead(const IM_Context &context, IM_ImgDesc &desc)
{
    // Only a successful read is reused. After a failure myReadOp is null, so the same context is
    // tried again and its errors are collected afresh.
    if (myReadOp && context == myReadContext)
    {
        desc = myReadOp->getImgDesc();
        return myReadOp;
    }
    myReadErrors.clear();
    IM_Read *result = nullptr;
    UT_CharString detected;
    const UT_Frame &frame = context.getFrame();
    const int level = chooseProxyLevel(context);
    UT_CharString fileId, fileMgr, userFormat, diskFormat;
    {
        // Errors reported in this block land in myReadErrors and not in the caller's list, so that
        // checkInputs can repeat them later without reading the file again.
        ErrorScope scope(&myReadErrors);
        bool inRange = true;
        UT_FrameRange range;
        // When no range can be had, the frame is not held against one and the read goes ahead.
        if (getSampleRange(range, context.getReferenceKind(), context.getReferenceIndex()) &&
            !range.contains(frame))
        {
            addError(COP_Error::FRAME_RANGE, roundNearest(frame));
            inRange = false;
        }
        // Runs even for a frame out of range, because the level's texts are stored in the node's
        // fields further down.
        const bool complete =
            getFileInfo(level, frame, fileId, fileMgr, userFormat, diskFormat);
        if (complete && inRange)
        {
            PI_FileMgr manager(fileMgr.buffer());
            PRM_SampleRemap *remap = getSampleRemap();
            UT_Frame sample;
            MetadataPtr record;
            // The file is chosen by the remapped frame, rounded: a sample of 12.5 opens frame 13.
            // A non-null record therefore also tells that sample was set, which the reader's frame
            // below relies on.
            if (remap && remap->evalFrame(frame, sample))
                record.reset(manager.getMetadata(fileId.buffer(), float(roundNearest(sample))));
            if (record)
            {
                UT_CharString format;
                // The user's format wins over the one noted from disk. If neither is usable,
                // format stays empty and the reader gets neither a name nor a format context.
                if (isUsableFormat(userFormat))
                    format = userFormat;
                else if (isUsableFormat(diskFormat))
                    format = diskFormat;
                COP_IOEvalContext *io = nullptr;
                if (!format.isEmpty())
                    if (auto *group = getParmList(format.buffer()))
                        io = new COP_IOEvalContext(this, group);
                IM_Read *op = newReadOp(manager, record.get(), float(roundNearest(sample)));
                if (io)
                    op->setFormatContext(io);
                if (!format.isEmpty())
                    op->setFormatName(format.buffer());
                const int quality = context.getQuality();
                op->setScaleKind(quality == IM_Context::LOW ? 0
                                 : quality == IM_Context::MEDIUM ? 1
                                                                 : 4);
                char name[1024] = {0};
                // Messages should name the actual file of the frame. The identifier, which may
                // still hold a frame variable, stands in when the record gives no name.
                if (!fpiGetFilename(record.get(), name, int(sizeof(name))) || !name[0])
                    std::snprintf(name, sizeof(name), "%s", fileId.buffer());
                const bool prepared = op->prepare();
                // Proxies are exempt, as they are smaller than the sequence by design. A refused
                // frame leaves result null, with the size error already in the list.
                if (prepared && level == LEVEL_FULL && !fitsSequence(*op, name, frame))
                    IM_Op::decRef(op);
                else if (prepared)
                {
                    desc = op->getImgDesc();
                    detected = op->getFormatName();
                    if (io)
                        io->close();
                    IM_Region window = desc.getWindow();
                    IM_Region wanted = window;
                    if (level != LEVEL_FULL)
                    {
                        // A proxy's own size need not be an exact half or quarter, so the output
                        // size comes from the full size times the scale: a width of 1920 at 0.25
                        // gives 480 whatever the file holds. The window's origin stays the file's.
                        int w = 0, h = 0;
                        if (computeFullSize(w, h, context))
                            wanted = IM_Region(w, h, window.getX(), window.getY());
                    }
                    else
                    {
                        // The low corner is rounded down and the high corner up, so that partly
                        // covered pixels are kept. A window at x 3 with width 5, scaled by 0.5,
                        // runs from 1.5 to 4 and becomes x 1 with width 3.
                        const double sx = context.getScaleX(), sy = context.getScaleY();
                        const int x0 = int(std::floor(window.getX() * sx));
                        const int y0 = int(std::floor(window.getY() * sy));
                        const int x1 = int(std::ceil((window.getX() + window.getWidth()) * sx));
                        const int y1 = int(std::ceil((window.getY() + window.getHeight()) * sy));
                        wanted = IM_Region(x1 - x0, y1 - y0, x0, y0);
                    }
                    // Operation and descriptor are changed together; otherwise the caller would
                    // plan with the file's window while the reader delivers another.
                    if (!(wanted == window))
                    {
                        op->setOutputRegion(wanted);
                        desc.setWindow(wanted);
                    }
                    result = op;
                }
                else
                {
                    // A file that is there but does not read is damaged (cut
                    // short, overwritten): not the same as one that is missing.
                    // A reader that knew the file said why it refused it; when
                    // all it said were warnings, the file is sound but of a
                    // kind it does not read.
                    MetadataPtr info(manager.getFileInfo(name));
                    const UT_ErrorList &refusals = op->getRefusals();
                    // The reader's own reasons go in first, and the plain sentence about the file
                    // follows them.
                    if (info && refusals.getNumErrors() > 0)
                        if (UT_ErrorMgr *errors = UT_ErrorMgr::get())
                            errors->addErrors(refusals);
                    if (info && refusals.getNumErrors() > 0 &&
                        refusals.getSeverity() <= UT_Error::WARNING)
                        addError(COP_Error::TEXT,
                                 (std::string("The file '") + name +
                                  "' is not supported: it is an image of a kind no reader reads")
                                     .c_str());
                    else if (info)
                    {
                        // Damaged only when a reader of its kind is there:
                        // a file nothing installed reads says what is
                        // missing instead.
                        const PI_FormatGuess guess(record.get(), name, manager.getName());
                        if (!guess.hasReader() && *guess.getMissingReader())
                            addError(COP_Error::TEXT, (std::string("The file '") + name +
                                                       "' cannot be read: " +
                                                       guess.getMissingReader())
                                                          .c_str());
                        else
                            addError(COP_Error::TEXT,
                                     (std::string("The file '") + name +
                                      "' is damaged: it cannot be read as an image")
                                         .c_str());
                    }
                    else
                        addError(COP_Error::OPEN_FOR_READ, name);
                    // Gives up the one reference from newReadOp, so nothing is stored for this
                    // context. It comes last because the refusals above are read from the
                    // operation.
                    IM_Op::decRef(op);
                }
            }
            else
                addError(COP_Error::NO_INFO, fileId.buffer());
        }
        else if (!complete && inRange)
            addError(COP_Error::OPEN_IMAGE, fileId.isEmpty() ? "UNKNOWN" : fileId.buffer());
    }
    // The scope above has ended, so the current list is the caller's again. Inside the scope this
    // would append myReadErrors to itself.
    if (UT_ErrorList *current = UT_ErrorMgr::get() ? UT_ErrorMgr::get()->getErrorList() : nullptr)
        current->append(myReadErrors);
    // The context, level and texts are stored for failures too: fileParmChanged compares later
    // changes with them to decide whether the reader is stale.
    if (myReadOp)
        IM_Op::decRef(myReadOp);
    myReadOp = result;
    myReadContext = context;
    myProxyLevel = level;
    myFileId = fileId;
    myUserFormat = userFormat;
    myDiskFormat = diskFormat;
    // The detected format becomes the level's disk format once the new
    // operation is stored, so that the change this makes (and the upkeep
    // it starts) finds the node in its new state.
    PRM_Parm *disk = getParm(member(level, "file_info.disk_format").buffer());
    // Writing only a differing format ends the cycle: the upkeep started by the change finds the
    // detected format already in place and writes nothing.
    if (result && disk && !detected.isEmpty() && detected.compare(diskFormat) != 0)
    {
        // The upkeep this starts may prepare other contexts; this request's
        // operation and errors stay the node's.
        IM_Op::incRef(result);
        // A copy is needed because a nested prepareRead clears myReadErrors.
        const UT_ErrorList errors(myReadErrors);
        setParmValue(disk->getId(), UT_Value(detected.buffer()), theFrameOne, false);
        // If the upkeep stored another operation, that one is released and the extra reference
        // becomes the field's own. Otherwise the field still holds its reference and the extra one
        // is given back.
        if (myReadOp != result)
        {
            if (myReadOp)
                IM_Op::decRef(myReadOp);
            myReadOp = result;
            myReadContext = context;
            myProxyLevel = level;
            myFileId = fileId;
            myUserFormat = userFormat;
        }
        else
            IM_Op::decRef(result);
        myReadErrors = errors;
        myDiskFormat = detected;
    }
    return result;
}

// ---------------------------------------------------------------- node operations

PRM_SampleRemap *
COP_ImageIn::getSampleRemap()
{
    return dynamic_cast<PRM_SampleRemap *>(findParm("sequence_range"));
}

// Does the read ahead of cook, so that a file that cannot be read is told at the check. Errors
// below ABORT let the check pass.
bool
COP_ImageIn::checkInputs(const IM_Context &context)
{
    if (!COP_ImageIO::checkInputs(context))
        return false;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (myReadOp && context == myReadContext)
    {
        // The stored errors are repeated into the caller's list, so a reused read reports the same
        // warnings as the first one did.
        if (UT_ErrorList *current = mgr ? mgr->getErrorList() : nullptr)
            current->append(myReadErrors);
        return !mgr || mgr->getSeverity() < UT_Error::ABORT;
    }
    // Incomplete file information is no failure here. The error for it comes from prepareRead,
    // when cook asks for the image.
    UT_CharString fileId, fileMgr, userFormat, diskFormat;
    if (!getFileInfo(chooseProxyLevel(context), context.getFrame(), fileId, fileMgr, userFormat,
                     diskFormat))
        return true;
    IM_ImgDesc desc;
    return prepareRead(context, desc) && (!mgr || mgr->getSeverity() < UT_Error::ABORT);
}

IM_Read *
COP_ImageIn::newReadOp(const PI_FileMgr &manager, PI_Metadata *record, float frame)
{
    IM_Read *op = new IM_Read;
    op->setFile(record, manager.getName());
    // This is the file's frame, already remapped and rounded by prepareRead, and not the node's
    // time.
    op->setFrame(frame);
    return op;
}

// Both outputs stay untouched when a size does not evaluate. Halves round up: a width of 1001 at
// scale 0.5 gives 501.
bool
COP_ImageIn::computeFullSize(int &width, int &height, const IM_Context &context)
{
    int w = 0, h = 0;
    if (!evalInt("user_size.width", w, context.getFrame()) ||
        !evalInt("user_size.height", h, context.getFrame()))
        return false;
    width = roundNearest(double(w) * context.getScaleX());
    height = roundNearest(double(h) * context.getScaleY());
    return true;
}

bool
COP_ImageIn::computeSampleRange(UT_FrameRange &range, int, int)
{
    PRM_SampleRemap *remap = getSampleRemap();
    if (!remap)
        return false;
    // The range is looked up from the file at the first request and not when the file changes;
    // fileParmChanged clears the flag to have it looked up again.
    if (!mySequenceRangeSet)
        initSequenceRange();
    return remap->getFrameRange(range);
}

// Null means failure with the reason in the current list; when prepareRead fails, its errors are
// there already and nothing is added.
EXEC_ProcessNode *
COP_ImageIn::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    IM_ImgDesc desc;
    IM_Read *read = prepareRead(context, desc);
    if (!read)
        return nullptr;
    PRM_SampleRemap *remap = getSampleRemap();
    UT_Frame sample;
    if (!remap)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    if (!remap->evalFrame(context.getFrame(), sample))
    {
        addError(COP_Error::FRAME_RANGE, roundNearest(context.getFrame()));
        return nullptr;
    }
    int addAlpha = 0, premultiplied = 0, depth = 0, type = 0;
    float ratio = 1.0f, videoGamma = 1.0f;
    std::vector<UT_Value> backing;
    PRM_List *conversion = getParmList("conversion");
    // Parameters are evaluated at the file's frame: if the remap sends node frame 1 to file frame
    // 101, an animated pixel ratio is read at 101. These tests come before the first addStep, so a
    // parameter that fails here leaves the list as it was.
    if (!evalInt("add_alpha", addAlpha, sample) ||
        !evalFloat("image_description.pixel_ratio", ratio, sample) ||
        !evalInt("image_description.premultiplied", premultiplied, sample) ||
        !evalFloat("conversion.video_gamma", videoGamma, sample) ||
        !evalList("image_description.backing_color", backing, sample) ||
        !getConversion(conversion, depth, type))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    std::vector<float> colour;
    auto component = [&backing](size_t i) {
        return i < backing.size() ? COP_ParmStd::getFloatValue(backing[i]) : 0.0f;
    };
    // A one-channel image takes the fourth component. Otherwise channels take components in order
    // and those past the fifth repeat it: seven channels use 0, 1, 2, 3, 4, 4, 4. Components the
    // parameter lacks count as 0.
    if (desc.getChannels() == 1)
        colour.push_back(component(3));
    else
        for (int c = 0; c < desc.getChannels(); ++c)
            colour.push_back(component(size_t(c < 5 ? c : 4)));
    read->setBackingColor(colour);
    read->setPixelAspect(ratio);
    read->setPremultiplied(premultiplied != 0);
    read->setVideoGamma(videoGamma);
    // The list takes over a reference with the step, as the operations made below with new and not
    // released here show. The reader's existing reference belongs to myReadOp, so it needs one
    // more.
    IM_Op::incRef(read);
    EXEC_ProcessNode *step = addStep(list, read, {});

    int flip = 0;
    // prepareRead has just set myProxyLevel, so the toggle read is that of the level in use; a
    // proxy stored upside down can be flipped without touching the full file.
    if (myProxyLevel < 3 && evalInt(member(myProxyLevel, "flip").buffer(), flip, sample) && flip)
    {
        // Mirror about the middle of the frame: between two rows when the
        // height is even, through the middle row when it is odd.
        auto *op = new IM_FlipV;
        const int height = roundNearest(double(context.getScaleY()) * desc.getWindow().getHeight());
        op->setCenter(height / 2, height % 2 == 0);
        step = addStep(list, op, {step});
    }
    if (addAlpha && desc.getChannels() == 3)
    {
        // Channels 0 to 2 pass through from the first input and the fourth is the constant one.
        // Nothing is taken from a second input, hence the null.
        auto *combine = new IM_Combine;
        combine->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                              IM_Combine::CHANNEL_A | 2, IM_Combine::ONE},
                             0);
        step = addStep(list, combine, {step, nullptr});
    }
    // A table is needed for any conversion type, but for a depth alone only if it differs from the
    // image's own. Native depth without conversion adds no step.
    if (type != CONVERT_NONE || (depth != NATIVE_DEPTH && depth != desc.getBitDepth()))
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(depth == NATIVE_DEPTH ? desc.getBitDepth() : depth);
        if (type == CONVERT_NONE)
        {
            auto *remapFilter = new IM_BitDepthRemapFilter;
            const int bits = desc.getBitsPerChannel();
            if (depth != 2 && bits > 0 &&
                ((desc.getBitDepth() == 0 && bits < 8) || (desc.getBitDepth() == 1 && bits < 16)))
            {
                // Samples with fewer bits than their storage do not reach its full range, so their
                // highest value is mapped to 1.0. With 10 bits in 16-bit storage that value is
                // 1023 / 65535, about 0.0156; with 4 bits in 8-bit storage it is 15 / 255, about
                // 0.0588.
                const float in = float((1u << unsigned(bits)) - 1u) /
                                 (desc.getBitDepth() == 0 ? 255.0f : 65535.0f);
                for (int slot = 0; slot < 5; ++slot)
                    remapFilter->setWhite(slot, in, 1.0f);
            }
            lut->addFilter(remapFilter);
        }
        else if (type == CONVERT_LOG)
        {
            float black = 0, white = 0, lw = 0, dg = 0, fg = 0, amount = 0;
            bool soft = false;
            if (!getLogValues(conversion, true, sample, black, white, lw, dg, fg, soft, amount))
            {
                // The table has not been handed to addStep yet, so its reference is still held
                // here and has to be released before leaving.
                IM_Op::decRef(lut);
                addError(COP_Error::PARM_VALUE);
                return nullptr;
            }
            auto *filter = new IM_LogToLinFilter;
            filter->setDoSoftClip(soft);
            for (int c = 0; c < 3; ++c)
                filter->setChannel(c, black, white, lw, dg, fg, amount);
            lut->addFilter(filter);
        }
        else
        {
            float g = 1.0f;
            if (!getVideoGamma(conversion, sample, g))
            {
                IM_Op::decRef(lut);
                addError(COP_Error::PARM_VALUE);
                return nullptr;
            }
            // The reader was given the parameter's gamma above. Here the filter carries it, so the
            // reader is set back to 1 and the gamma is not given twice. The step in the list
            // refers to this same operation, so the late change still counts.
            read->setVideoGamma(1.0f);
            auto *filter = new IM_GammaFilter;
            // Zero is tested first to avoid the division. The exponent is capped for large values:
            // 2.2 stays 2.2, while 0 and 20000 (1 / g is 0.00005) both become 10000. The scale set
            // below still gets g itself.
            const float exponent = (g == 0.0f || 1.0f / g < 0.0001f) ? 10000.0f : g;
            for (int c = 0; c < 3; ++c)
                filter->setExponent(c, exponent);
            filter->setVideoGammaScale(g);
            lut->addFilter(filter);
            lut->setDataKind(2);
        }
        step = addStep(list, lut, {step, nullptr});
    }
    cacheStep(step, context, false);
    return step;
}

// Works in two ways: with a parameter, just the format group it belongs to is told; without one,
// every format in the plug-in table that has a parameter group here is told, with a null member
// name.
void
COP_ImageIn::formatParmChanged(PRM_List *, PRM_Base *parm)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    if (parm)
    {
        UT_CharString path;
        parm->getPath(path, nullptr);
        const char *text = path.buffer() ? path.buffer() : "";
        // The path is split at its first dot: "group.part.item" calls the group's callback with
        // "part.item". A path without a dot belongs to no format group and is ignored.
        const char *dot = std::strchr(text, '.');
        if (!dot)
            return;
        UT_CharString group;
        group.append(text, int(dot - text));
        if (PRM_List *list = getParmList(group.buffer()))
            callFormatCallback(list, group.buffer(), dot + 1);
        return;
    }
    PI_Table::EntryList entries;
    mgr->getTableEntries(entries);
    for (const auto &entry : entries)
        if (PRM_List *list = getParmList(entry.first.buffer()))
            callFormatCallback(list, entry.first.buffer(), nullptr);
}

void
COP_ImageIn::updateMaxLog()
{
    computeMaxLog(getParmList("conversion"));
}
