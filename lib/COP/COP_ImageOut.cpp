/*
 * Implements the node that writes its input to image files, from its parameter layout to the
 * writing operation for a frame. The parameters feed two paths: cook adds strip, flip and
 * conversion steps to a process list, while getWriteOp resolves the frame's file and returns a
 * reference-counted writer whose channel count has to agree with those steps. When a format puts a
 * whole sequence into one file, the writer is kept in myWriter and shared between frames until
 * releaseWriter drops it. Input and parameter changes arrive through the handler table and refill
 * range and conversion values that the user has not set.
 */
#include "COP_ImageOut.h"

#include "COP_Error.h"
#include "COP_IOEvalContext.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_Context.h"
#include "IM_FlipV.h"
#include "IM_GammaFilter.h"
#include "IM_ImgDesc.h"
#include "IM_LinToLogFilter.h"
#include "IM_Write.h"
#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PI_Table.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Fixed evaluation times for settings that belong to a render as a whole, so that the answer does
// not depend on the frame being rendered. Quality, scale factor and the keepsWriter test read at
// 0, the range at 1.
const UT_Frame theFrameZero(0.0f);
const UT_Frame theFrameOne(1.0f);

// The nearest whole frame; NaN is 0 and values beyond an int are held at
// its ends (converting them would be undefined).
int
roundFrame(float frame)
{
    // The sum is done in double because a float cannot hold the half at large values: 8388609 +
    // 0.5 would already become 8388610. Halves go up, so 2.5 gives 3 and -2.5 gives -2.
    double rounded = std::floor(double(frame) + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

// Metadata records have to be freed through the plug-in interface's own function, not with delete.
// unique_ptr does not call the deleter for a null pointer, so a failed lookup needs no special
// handling.
struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

// The index of "tiff" in the image-format table, else 0.
UT_Value
tiffFormatDefault(const char *)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (mgr)
    {
        PI_Table::EntryList entries;
        mgr->getTableEntries(entries);
        // The position in this list becomes the parameter's default value, so the index must count
        // every entry, including those without a name. The null test is needed because strcmp may
        // not be given a null pointer.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first.buffer() && std::strcmp(entries[i].first.buffer(), "tiff") == 0)
                return UT_Value(int(i));
    }
    return UT_Value(0);
}

// "Full", then the project's scale factors in the order of its settings.
void
buildScaleFactorMenu(PRM_NameList &items, const MSG_Address *address, const char *)
{
    // Added before anything can fail, so the menu is not empty even without a node, preferences or
    // a settings group. It also has to stay first, because the parameter's default of 0 selects
    // it.
    items.push_back(PRM_Name("Full", "Full (1.0)"));
    OP_Node *node = address ? OP_Node::lookup(*address) : nullptr;
    PREF_Manager *prefs = PREF_Manager::get();
    if (!node || !prefs)
        return;
    UT_CharString path(node->getProjectName());
    path.append("/Settings/Scale Factors");
    const PREF_Group *group = prefs->findGroup(path.buffer());
    if (!group)
        return;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        // Nested groups are not scale factors, so only the direct values of the settings group
        // become items.
        if (dynamic_cast<const PREF_Group *>(*it))
            continue;
        // Starts at zero so that the label is well defined even if the preference leaves the value
        // untouched. A preference named Half with the value 0.5 is listed as "Half (0.5)".
        float value = 0.0f;
        group->getFloat((*it)->getName(), value);
        char number[64];
        std::snprintf(number, sizeof(number), "%g", double(value));
        UT_CharString label((*it)->getName());
        label.append(" (");
        label.append(number);
        label.append(")");
        items.push_back(PRM_Name((*it)->getName(), label.buffer()));
    }
}

// The order is a contract with getQuality, which maps the menu index 1 to medium, 2 to low and the
// rest to high. Reordering the items here means changing the switch there.
PRM_NameList *
qualityItems()
{
    return new PRM_NameList{PRM_Name("high", "High"), PRM_Name("medium", "Medium"),
                            PRM_Name("low", "Low")};
}

} // namespace

COP_ImageOut::COP_ImageOut(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_ImageIO(name, parent, op)
{
    setThumbnail(true);
}

COP_ImageOut::~COP_ImageOut()
{
    // Drops only the node's own reference; a caller that still holds one from getWriteOp keeps the
    // writer alive.
    releaseWriter();
}

// ---------------------------------------------------------------- type

OP_Operator *
COP_ImageOut::define()
{
    // The names given here are the keys that the rest of the class evaluates, with group members
    // reached by a dotted path such as "range.begin". Renaming one without its lookups makes
    // evalInt, evalString or getParm miss it.
    PRM_DeclList list;
    PRM_Decl button(PRM_TYPE_BUTTON, 0, PRM_Name("render", "Render"),
                    reinterpret_cast<void *>(&COP_ImageOut::renderPressed), PRM_UI_CALLBACK);
    list.append(button);
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("scale_factor", "Scale Factor"),
                         PRM_DeclDefault(0), &buildScaleFactorMenu, false, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("quality", "Quality"), PRM_DeclDefault(0),
                         qualityItems(), PRM_UI_MENU));
    PRM_DeclList::addImageOutFile(&list, PRM_Name("path", "Output Path"),
                                  &COP_ImageIO::buildFormatMenu, false,
                                  *COP_ParmStd::getRenderedFileDefault(),
                                  PRM_DeclDefault(&tiffFormatDefault), false);
    addConversionParms(&list, false);
    // The per-format parameters sit in a list of their own, with a subgroup for a format named
    // after it. formatParmChanged walks this list and passes the subgroup's name on as the format.
    PRM_DeclList *formats = new PRM_DeclList;
    addFormatParms(formats, false);
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("format_specific", "Format Specific"),
                         formats, PRM_UI_BY_TYPE));
    list.addGroup(PRM_TYPE_INT, 0, 0, PRM_Name("range", "Range"),
                  {PRM_Name("begin", "Begin"), PRM_Name("end", "End"),
                   PRM_Name("increment", "Increment")},
                  PRM_DeclDefault(1), PRM_DeclRange(), PRM_UI_RANGE2, PRM_UI_NUMBER);
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("overwrite", "Overwrite"),
                         PRM_DeclDefault(1), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("make_dir", "Make Directories"),
                         PRM_DeclDefault(1), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("strip_channels", "Strip off extra channels"),
                         PRM_DeclDefault(0), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("flip", "Vertical Flip"),
                         PRM_DeclDefault(0), PRM_DeclRange(), PRM_UI_TOGGLE));
    return new OP_Operator("imageout", "Image Out", &list, nullptr, "", 1, 1, 0, 0, 0);
}

OP_Node *
COP_ImageOut::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ImageOut(name, parent, op);
}

void
COP_ImageOut::registerType()
{
    // Without an operator table nothing is registered and the node type stays unavailable.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ImageOut::create, &COP_ImageOut::define, nullptr));
}

PRM_List *
COP_ImageOut::conversionGroup() const
{
    return getParmList("conversion");
}

PRM_List *
COP_ImageOut::formatGroups() const
{
    return getParmList("format_specific");
}

// ---------------------------------------------------------------- render manager side

bool
COP_ImageOut::getRange(UT_Frame &begin, UT_Frame &end, UT_Frame &increment) const
{
    // Reads into locals first, so the caller's three frames are unchanged when one of the values
    // cannot be evaluated.
    int b = 0, e = 0, i = 0;
    if (!evalInt("range.begin", b, theFrameOne) || !evalInt("range.end", e, theFrameOne) ||
        !evalInt("range.increment", i, theFrameOne))
        return false;
    begin = UT_Frame(float(b));
    end = UT_Frame(float(e));
    increment = UT_Frame(float(i));
    return true;
}

bool
COP_ImageOut::setRange(const UT_Frame &begin, const UT_Frame &end, const UT_Frame &increment)
{
    // Both ends are looked up before either is written, so a missing parameter cannot leave a
    // half-changed range. The increment is optional: without that parameter the call still
    // succeeds.
    PRM_Parm *b = getParm("range.begin");
    PRM_Parm *e = getParm("range.end");
    if (!b || !e)
        return false;
    setParmValue(b->getId(), UT_Value(roundFrame(begin)), theFrameOne, true);
    setParmValue(e->getId(), UT_Value(roundFrame(end)), theFrameOne, true);
    if (PRM_Parm *i = getParm("range.increment"))
        setParmValue(i->getId(), UT_Value(roundFrame(increment)), theFrameOne, true);
    return true;
}

bool
COP_ImageOut::getPath(const UT_Frame &time, UT_CharString &file, UT_CharString &fileMgr,
                      UT_CharString &format) const
{
    // Succeeds only when all three parts can be read and none is empty. The chain stops at the
    // first failure, so after false the strings may be partly filled and should not be used.
    return evalString("path.file_id", file, time) && evalString("path.file_mgr", fileMgr, time) &&
           evalString("path.format", format, time) && !file.isEmpty() && !fileMgr.isEmpty() &&
           !format.isEmpty();
}

bool
COP_ImageOut::keepsWriter() const
{
    UT_CharString file, fileMgr, format;
    return getPath(theFrameZero, file, fileMgr, format) &&
           formatHasCapability(format.buffer(), CPI_CAP_SEQUENCE_FILE);
}

void
COP_ImageOut::releaseWriter()
{
    // Clearing the pointer makes a second call harmless and lets the next getWriteOp build a new
    // writer.
    if (myWriter)
        IM_Op::decRef(myWriter);
    myWriter = nullptr;
}

int
COP_ImageOut::getQuality() const
{
    int q = 0;
    if (!evalInt("quality", q, theFrameZero))
        return IM_Context::HIGH;
    // Index 0, and also an index outside the menu, falls to the default and gives high quality.
    switch (q)
    {
    case 1: return IM_Context::MEDIUM;
    case 2: return IM_Context::LOW;
    default: return IM_Context::HIGH;
    }
}

bool
COP_ImageOut::getScaleFactorName(UT_CharString &name) const
{
    return evalString("scale_factor", name, theFrameZero);
}

IM_Write *
COP_ImageOut::newWriteOp(const PI_FileMgr &manager, PI_Metadata *record, const char *format,
                         const IM_ImgDesc &desc)
{
    // The format goes into the record before setFile hands the record to the writer.
    record->setImageFormat(format);
    IM_Write *writer = new IM_Write;
    if (!writer->setFile(record, manager.getName()))
    {
        // Gives up the reference held since creation, as the caller receives only null and could
        // not release it.
        IM_Op::decRef(writer);
        return nullptr;
    }
    writer->setImgDesc(desc);
    return writer;
}

// Either hands out the kept sequence writer, moved to the new frame, or builds one: read the
// settings, resolve the frame's file, check for overwriting, make directories, then create and
// prepare the writer. Null is returned as soon as one of these steps fails.
IM_Write *
COP_ImageOut::getWriteOp(const IM_Context &context, const IM_ImgDesc &desc)
{
    IM_ImgDesc copy(desc);
    const bool keeps = keepsWriter();
    // Later frames of a sequence file take this way out, so the range, overwrite and strip
    // settings are not read again until releaseWriter. Skipping the overwrite test matters: with
    // overwriting off, the second frame could otherwise be refused because of the file that the
    // first one began.
    if (keeps && myWriter)
    {
        // This reference belongs to the caller; the node keeps its own.
        IM_Op::incRef(myWriter);
        myWriter->setFrame(roundFrame(context.getFrame()));
        return myWriter;
    }
    const UT_Frame &frame = context.getFrame();
    UT_CharString file, fileMgr, format;
    UT_Frame begin, end, increment;
    int width = 0, height = 0, makeDir = 0, overwrite = 0, strip = 0;
    if (!getPath(frame, file, fileMgr, format) || !getRange(begin, end, increment) ||
        !getInputFullSize(width, height, context, 0) || !evalInt("make_dir", makeDir, frame) ||
        !evalInt("overwrite", overwrite, frame) || !evalInt("strip_channels", strip, frame))
        return nullptr;

    PI_FileMgr manager(fileMgr.buffer());
    // The file covers the input's full frame, so the window of the passed descriptor is replaced.
    // The strip test below repeats the one in cook: four channels become three, while images of
    // one or three channels stay as they are. Change both together, or the descriptor and the
    // image will disagree.
    copy.setWindow(IM_Region(width, height, 0, 0));
    if (strip && copy.getChannels() > 3)
        copy.setChannels(3);

    // The file of this frame: the identifier with its frame variables
    // expanded. Overwrite protection looks at that file, not at the
    // unexpanded identifier.
    MetadataPtr record(manager.getMetadata(file.buffer(), float(roundFrame(frame))));
    if (!record)
        return nullptr;
    char expanded[2048] = {0};
    // If the name cannot be expanded, the identifier itself stands in for it, cut to fit the
    // buffer. The existence test and the directory creation below both work on this one string.
    if (!fpiGetFilename(record.get(), expanded, int(sizeof(expanded))) || !expanded[0])
        std::snprintf(expanded, sizeof(expanded), "%s", file.buffer());
    if (!overwrite)
    {
        // Getting file information back is taken to mean that the file exists. The error names the
        // expanded file, so the user can see which frame was refused.
        MetadataPtr info(manager.getFileInfo(expanded));
        if (info)
        {
            addError(COP_Error::FILE_EXISTS, expanded);
            return nullptr;
        }
    }
    // Done only after the overwrite test, so a refused frame creates no directories. A file
    // manager that cannot make directories is not an error here.
    if (makeDir && manager.canMakeDirectory() && !manager.makeDirectory(expanded, true, false))
        return nullptr;
    IM_Write *writer = newWriteOp(manager, record.get(), format.buffer(), copy);
    if (!writer)
        return nullptr;
    // Range and plug-in context are both set before prepare is called. The last argument tells the
    // writer whether it will be kept for the whole sequence.
    writer->setRange(roundFrame(begin), roundFrame(end), roundFrame(increment), keeps);
    COP_IOEvalContext *io = createFormatIOContext(formatGroups(), format.buffer());
    writer->setPluginContext(io);
    if (!writer->prepare())
    {
        // An operation that could not be prepared is finished as unsuccessful and then released,
        // so it is neither returned nor stored in myWriter.
        writer->finish(false);
        IM_Op::decRef(writer);
        return nullptr;
    }
    if (io)
        io->close();
    // A kept writer ends up with two references: the one from its creation goes to the caller, the
    // added one belongs to the node. Without the second, the caller's release would leave myWriter
    // dangling.
    if (keeps)
    {
        releaseWriter();
        myWriter = writer;
        IM_Op::incRef(myWriter);
        myWriter->setFrame(roundFrame(frame));
    }
    return writer;
}

void
COP_ImageOut::render()
{
    // A node that has not been given a render manager does nothing, since the message would have
    // no target.
    if (isDisabled() || myRenderManager.isNull())
        return;
    OP_ActionRender *msg = new OP_ActionRender(getAddress(), OP_ACTION_RENDER_START);
    msg->setNode(getAddress());
    msg->addTarget(myRenderManager);
    MSG_Queue::postToTargets(msg);
}

void
COP_ImageOut::renderPressed(const MSG_Address &owner)
{
    // The address may no longer lead to a node, or may lead to one of another type. The cast
    // yields null in both cases and the press is ignored.
    if (auto *node = dynamic_cast<COP_ImageOut *>(OP_Node::lookup(owner)))
        node->render();
}

// ---------------------------------------------------------------- cook

EXEC_ProcessNode *
COP_ImageOut::buildOutputConversion(EXEC_ProcessNode *step, const IM_Context &context,
                                    IM_ImgDesc &desc, EXEC_ProcessList &list)
{
    int depth = 0, type = 0;
    PRM_List *group = conversionGroup();
    if (!getConversion(group, depth, type))
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    IM_ApplyLUT *lut = nullptr;
    switch (type)
    {
    case CONVERT_NONE:
        // With no conversion type chosen, a table is needed only when the depth really changes.
        // Native depth, or a depth equal to the incoming one, returns the step unchanged and adds
        // nothing to the list.
        if (depth == NATIVE_DEPTH || depth == desc.getBitDepth())
            return step;
        lut = new IM_ApplyLUT;
        lut->addFilter(new IM_BitDepthRemapFilter);
        lut->setBitDepth(depth);
        // The descriptor is updated in place so that it describes the image after this step.
        desc.setBitDepth(depth);
        break;
    case CONVERT_LOG:
    {
        float black = 0, white = 0, lw = 0, dg = 0, fg = 0, amount = 0;
        bool soft = false;
        if (!getLogValues(group, false, frame, black, white, lw, dg, fg, soft, amount))
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        // The same curve is applied to the first three channels. Log output is set to bit depth 1
        // whatever depth the parameter asks for, and the descriptor is changed to match.
        auto *filter = new IM_LinToLogFilter;
        for (int c = 0; c < 3; ++c)
            filter->setChannel(c, black, white, lw, dg, fg);
        lut = new IM_ApplyLUT;
        lut->addFilter(filter);
        lut->setBitDepth(1);
        desc.setBitDepth(1);
        break;
    }
    default:
    {
        float g = 1.0f;
        if (!getVideoGamma(group, frame, g))
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        auto *filter = new IM_GammaFilter;
        // The output is encoded with the inverse of the gamma: 2.2 gives an exponent of about
        // 0.4545. Below 0.0001 the exponent is held at 10000, the value the division reaches at
        // that limit, which also avoids dividing by zero and negative exponents.
        const float exponent = g < 0.0001f ? 10000.0f : 1.0f / g;
        for (int c = 0; c < 3; ++c)
            filter->setExponent(c, exponent);
        filter->setVideoGammaScale(exponent);
        lut = new IM_ApplyLUT;
        lut->addFilter(filter);
        // Native depth is not a real depth to convert to, so it is replaced by the depth of the
        // incoming image.
        lut->setBitDepth(depth == NATIVE_DEPTH ? desc.getBitDepth() : depth);
        break;
    }
    }
    return addStep(list, lut, {step, nullptr});
}

// Chains the optional steps in a fixed order: strip, flip, convert. Each one takes the previous
// step as its input and replaces it, and when a setting cannot be read the chain built so far is
// returned.
EXEC_ProcessNode *
COP_ImageOut::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *step = getInputOp(0, context, list);
    IM_ImgDesc desc;
    if (!step || !getInputInfo(desc, context, 0))
        return step;
    const UT_Frame &frame = context.getFrame();
    int strip = 0;
    if (!evalInt("strip_channels", strip, frame))
        return step;
    if (strip && desc.getChannels() > 3)
    {
        auto *combine = new IM_Combine;
        // Takes channels 0, 1 and 2 of the first input, which drops alpha and whatever follows it.
        // The descriptor is set to three channels afterwards so that the conversion sees the image
        // as it now is.
        combine->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                              IM_Combine::CHANNEL_A | 2},
                             0);
        step = addStep(list, combine, {step, nullptr});
        desc.setChannels(3);
    }
    int flip = 0;
    if (evalInt("flip", flip, frame) && flip)
    {
        // Mirror about the middle of the frame: between two rows when the
        // height is even, through the middle row when it is odd.
        auto *op = new IM_FlipV;
        // A height of 1080 gives centre 540 with the between-rows flag set. A height of 5 gives
        // centre 2, the middle of rows 0 to 4, with the flag clear.
        const int height = desc.getWindow().getHeight();
        op->setCenter(height / 2, height % 2 == 0);
        step = addStep(list, op, {step});
    }
    UT_CharString file, fileMgr, format;
    int width = 0, height = 0;
    // Conversion is tried only with a complete output path and a known size. A null result means
    // that it could not be built; the previous step is then kept, so the cook still returns an
    // image.
    if (getPath(frame, file, fileMgr, format) && getFullSize(width, height, context))
        if (EXEC_ProcessNode *converted = buildOutputConversion(step, context, desc, list))
            step = converted;
    return step;
}

// ---------------------------------------------------------------- upkeep

void
COP_ImageOut::updateParmFlags()
{
    UT_QuietErrors quiet;
    UT_CharString format;
    // Holds the one selected format, or stays empty when the format cannot be read.
    std::vector<UT_CharString> inUse;
    if (evalString("path.format", format, theFrameOne))
        inUse.push_back(format);
    enableFormatParms(formatGroups(), inUse);
    updateConversionFlags(conversionGroup(), true, false);
}

void
COP_ImageOut::updateRangeFromInput()
{
    UT_QuietErrors quiet;
    UT_FrameRange range;
    if (!getInputNode(0) || !getInputSampleRange(range, 0))
        return;
    PRM_Parm *b = getParm("range.begin");
    PRM_Parm *e = getParm("range.end");
    // Values set by the user are left alone; the two ends are checked separately, so one can
    // follow the input while the other stays fixed. The increment is not taken from the input.
    if (b && !b->isUserSet())
        setParmValue(b->getId(), UT_Value(roundFrame(range.getStart())), theFrameOne, false);
    if (e && !e->isUserSet())
        setParmValue(e->getId(), UT_Value(roundFrame(range.getLast())), theFrameOne, false);
}

// Derives conversion defaults from the input's descriptor and the capabilities of the chosen file
// format. The descriptor's black and white references are scaled by 65535 to whole numbers, with
// roundFrame serving as ordinary rounding: 0.5 becomes 32768.
void
COP_ImageOut::updateConversionFromInput()
{
    UT_QuietErrors quiet;
    PRM_List *group = conversionGroup();
    int depth = 0, type = 0;
    IM_ImgDesc desc;
    if (!getInputNode(0) || !getConversion(group, depth, type) ||
        !getInputInfo(desc, IM_Context(), 0))
        return;
    // Every value below goes through this helper, which skips a member that is missing or that the
    // user has set.
    auto set = [this, group](const char *member, const UT_Value &value) {
        auto *parm = dynamic_cast<PRM_Parm *>(group->findChild(member));
        if (parm && !parm->isUserSet())
            setParmValue(parm->getId(), value, theFrameOne, false);
    };
    const int inDepth = desc.getBitDepth();
    // Only depths 0 to 2 are copied from the input; another depth leaves the parameter as it was.
    if (inDepth >= 0 && inDepth <= 2 && inDepth != depth)
        set("bit_depth", UT_Value(inDepth));
    UT_CharString format;
    if (evalString("path.format", format, theFrameOne))
    {
        // The order of the tests decides. For a format with both capabilities, data kind 2 gives
        // log, while kind 1 fails the first test and ends at video. A format with neither gives
        // none, and a video-only format with kind 2 keeps the current type.
        int newType = type;
        if (formatHasCapability(format.buffer(), CPI_CAP_LOG) && desc.getDataKind() != 1)
            newType = CONVERT_LOG;
        else if (!formatHasCapability(format.buffer(), CPI_CAP_VIDEO))
            newType = CONVERT_NONE;
        else if (desc.getDataKind() != 2)
            newType = CONVERT_VIDEO;
        if (newType != type)
            set("conversion_type", UT_Value(newType));
    }
    set("advanced.reference_black", UT_Value(roundFrame(desc.getReferenceBlack() * 65535.0f)));
    set("advanced.reference_white", UT_Value(roundFrame(desc.getReferenceWhite() * 65535.0f)));
    set("advanced.linear_white", UT_Value(desc.getLinearWhite()));
    set("advanced.display_gamma", UT_Value(desc.getDisplayGamma()));
    set("advanced.film_gamma", UT_Value(desc.getFilmGamma()));
}

void
COP_ImageOut::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    // The parameters are brought up to date before the base class handles the change, so that it
    // works with the new values.
    updateRangeFromInput();
    updateConversionFromInput();
    COP_ImageIO::setOutOfDate(range, stamp);
}

using COP_ImageOutHandlers = MSG_Handlers<COP_ImageOut>;

const COP_ImageOutHandlers COP_ImageOut::theHandlers = {
    COP_ImageOutHandlers::onThenBase<&COP_ImageOut::onInputChanged>(OP_Notify::getTable(),
                                                                    OP_NOTIFY_INPUT_CHANGED),
    COP_ImageOutHandlers::onThenBase<&COP_ImageOut::onChanged>(OP_Notify::getTable(),
                                                               OP_NOTIFY_CHANGED),
};

MSG_Message *
COP_ImageOut::handleMessage(MSG_Message *msg)
{
    // The lambda gives the handler table a way to reach the base class with the same message.
    return theHandlers.handle(*this, msg, [&] { return COP_ImageIO::handleMessage(msg); });
}

void
COP_ImageOut::onInputChanged(const OP_Notify &)
{
    // Disconnecting the input leaves the range and conversion at their last values.
    if (!getInputNode(0))
        return;
    updateRangeFromInput();
    updateConversionFromInput();
}

void
COP_ImageOut::onChanged(const OP_NotifyParmFlag &note)
{
    PRM_Base *parm = findParm(note.getParmId());
    // A new format can have other capabilities, so the conversion type is worked out again. The
    // null test matters because two failed lookups would otherwise compare as equal.
    if (parm && parm == findParm("path.format"))
        updateConversionFromInput();
    // The conversion parameters get the first look, and the format groups are told only when the
    // change was not one of theirs.
    if (!conversionParmChanged(parm, conversionGroup()))
        formatParmChanged(formatGroups(), parm);
}

void
COP_ImageOut::formatParmChanged(PRM_List *list, PRM_Base *parm)
{
    // The list may be the format list itself, a parent that contains it, or null. When neither of
    // the first two yields it, the node's own format list is used.
    PRM_List *formats = nullptr;
    if (list && list->getDecl() && list->getDecl()->getName().compare("format_specific") == 0)
        formats = list;
    else if (list)
        formats = dynamic_cast<PRM_List *>(list->findChild("format_specific"));
    if (!formats)
        formats = formatGroups();
    if (!formats)
        return;
    for (unsigned i = 0; i < formats->getNumParms(); ++i)
    {
        auto *group = dynamic_cast<PRM_List *>(formats->getParm(i));
        if (!group || !group->getDecl())
            continue;
        const char *name = group->getDecl()->getName().buffer();
        // Without a particular parameter, each format group is notified with a null path.
        if (!parm)
        {
            callFormatCallback(group, name, nullptr);
            continue;
        }
        // A given parameter concerns only the group that contains it. Its path is built with that
        // group as the base before it goes to the format's callback.
        if (!parm->isUnder(group))
            continue;
        UT_CharString path;
        parm->getPath(path, group);
        callFormatCallback(group, name, path.buffer());
    }
}

void
COP_ImageOut::updateMaxLog()
{
    computeMaxLog(conversionGroup());
}
