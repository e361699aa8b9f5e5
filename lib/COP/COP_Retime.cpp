/*
 * Defines the parameters of a retiming job and turns their values into what a retiming program
 * needs: paths, method, numbers, and prepared read and write operations. buildOperator fixes the
 * parameter names, and the accessors further down look values up by those same dotted names, so
 * the two must change together. Parameters are evaluated at frame 1, while the context's frame
 * picks which image createReadOp and createWriteOp open. Accessors report failure through their
 * return value, and their output arguments may then be partly filled.
 */
#include "COP_Retime.h"

#include "COP_ImageIO.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_ParmStd.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionSampleRange.h"
#include "OP_Operator.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PRM_Decl.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclList.h"
#include "PRM_DeclRange.h"
#include "PRM_Parm.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

const UT_Frame theFrameOne(1.0f);

// Metadata records are released through fpiDeleteMetadata, not plain delete. Holding them in a
// unique_ptr with this deleter frees them on the early returns too.
struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

// The position of "tiff" in the format menu ("automatic" at 0), else 0.
int
tiffPosition()
{
    // Built with the same function as the parameter's own menu, since the default is stored as a
    // position and the position depends on the formats listed.
    PRM_NameList items;
    COP_ImageIO::buildInputFormatMenu(items, nullptr, nullptr);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const char *token = items[i].getName().buffer();
        if (token && std::strcmp(token, "tiff") == 0)
            return int(i);
    }
    return 0;
}

PRM_DeclList *
groupMembers()
{
    return new PRM_DeclList;
}

// The group's name becomes the prefix of its members: "breaking" inside "analysis" is read as
// "analysis.breaking".
PRM_Decl
group(const char *name, const char *label, PRM_DeclList *members)
{
    return PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_EXPANDED, PRM_Name(name, label), members,
                    PRM_UI_BY_TYPE);
}

PRM_Decl
toggle(const char *name, const char *label)
{
    return PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label), PRM_DeclDefault(UT_Value(0)),
                    PRM_DeclRange(), PRM_UI_TOGGLE);
}

// The default is 0, so a range passed here has to include it, as -4 to 4, 0 to 170 and 0 to 720
// do.
PRM_Decl
clampedFloat(const char *name, const char *label, float low, float high)
{
    return PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name(name, label), PRM_DeclDefault(UT_Value(0.0f)),
                    PRM_DeclRange(UT_Value(low), UT_Value(high), true, true), PRM_UI_BY_TYPE);
}

} // namespace

COP_Retime::COP_Retime(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    MSG_UndoDisabled off;
    COP_Retime::updateParmFlags();
}

COP_Retime::~COP_Retime() = default;

OP_Operator *
COP_Retime::buildOperator()
{
    PRM_DeclList list;

    PRM_DeclList *input = groupMembers();
    PRM_DeclList::addImageInFile(input, PRM_Name("path", "File"),
                                 &COP_ImageIO::buildInputFormatMenu, false,
                                 *COP_ParmStd::getSourceFileDefault(), true);
    list.append(group("input", "Input", input));

    PRM_DeclList *output = groupMembers();
    PRM_DeclList::addImageOutFile(output, PRM_Name("path", "File"),
                                  &COP_ImageIO::buildInputFormatMenu, false,
                                  *COP_ParmStd::getRenderedFileDefault(),
                                  PRM_DeclDefault(UT_Value(tiffPosition())), true);
    list.append(group("output", "Output", output));

    // The names must keep the order of the enum in the class: getOperation compares the stored
    // position with FLOWMOTIC 0, FRAME_AVERAGING 1 and FRAME_ROUNDING 2.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("operation", "Operation"),
                         PRM_DeclDefault(UT_Value(0)),
                         new PRM_NameList{PRM_Name("flowmotic", "Flowmotic"),
                                          PRM_Name("frame_averaging", "Frame Averaging"),
                                          PRM_Name("frame_rounding", "Frame Rounding")},
                         PRM_UI_MENU));

    PRM_DeclList *analysis = groupMembers();
    // Positions count from 0, so the default 2 is "normal".
    analysis->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("breaking", "Breaking"),
                              PRM_DeclDefault(UT_Value(2)),
                              new PRM_NameList{PRM_Name("very_soft", "Very Soft"),
                                               PRM_Name("soft", "Soft"),
                                               PRM_Name("normal", "Normal"),
                                               PRM_Name("hard", "Hard")},
                              PRM_UI_MENU));
    analysis->append(clampedFloat("smoothness", "Smoothness", -4.0f, 4.0f));
    analysis->append(toggle("quality", "High Quality( Slower )"));
    analysis->append(toggle("overwrite_vectors", "Overwrite Vectors"));
    PRM_DeclList::addFile(analysis, PRM_Name("vector", "Vector Files"),
                          PRM_DeclDefault(UT_Value("vectors.$F4.dat")), PRM_UI_FILE_PATH);
    list.append(group("analysis", "Flowmotic Analysis", analysis));

    PRM_DeclList *interpolation = groupMembers();
    interpolation->append(toggle("motion_blur", "Motion Blur"));
    interpolation->append(clampedFloat("aperture_in", "Original Aperture", 0.0f, 170.0f));
    interpolation->append(clampedFloat("aperture_out", "Desired Aperture", 0.0f, 720.0f));
    list.append(group("interpolation", "Flowmotic Interpolation", interpolation));

    // Declared hidden, so its value comes from the sample range message or from a program that
    // sets it by name.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_HIDDEN,
                         PRM_Name("retime", "Retiming Curve"),
                         *COP_ParmStd::getFrameCurveDefault(),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), PRM_UI_BY_TYPE));

    return new OP_Operator("retime", "Retime", &list, nullptr, "COP_Retime", 0, 0, 1, 1, 0);
}

OP_Node *
COP_Retime::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Retime(name, parent, op);
}

using COP_RetimeHandlers = MSG_Handlers<COP_Retime>;

const COP_RetimeHandlers COP_Retime::theHandlers = {
    COP_RetimeHandlers::onThenBase<&COP_Retime::onSetParmSampleRange>(
        OP_Action::getTable(), OP_ACTION_SET_SAMPLE_RANGE),
};

MSG_Message *
COP_Retime::handleMessage(MSG_Message *msg)
{
    // The lambda is the table's way to the base class's handling of the same message.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_Retime::onSetParmSampleRange(const OP_ActionSampleRange &action)
{
    PRM_Parm *curve = getRetimeParm();
    if (curve && !curve->isUserSet())
    {
        // The identity over the range: constant before the first key and
        // after the last, linear between them.
        const std::string a = std::to_string(action.getStart());
        // Each key repeats its frame as its value. Integer ends 1 and 100 give "float" "constant"
        // {{1} {1}} "linear" {{100} {100}} "constant", so output frame 50 reads source frame 50.
        const std::string b = std::to_string(action.getEnd());
        const std::string text = "\"float\" \"constant\" {{" + a + "} {" + a +
                                 "}} \"linear\" {{" + b + "} {" + b + "}} \"constant\"";
        curve->setValue(UT_Value(text.c_str()), theFrameOne, false, true);
    }
}

void
COP_Retime::updateParmFlags()
{
    // Both start false, so an operation that can't be read leaves the parameters below disabled.
    // Errors are muted because this only decides what is enabled and the values are not used for a
    // job.
    bool method = false, blur = false;
    {
        UT_QuietErrors quiet;
        int operation = 0, motionBlur = 0;
        method = evalInt("operation", operation, theFrameOne) && operation == FLOWMOTIC;
        // Testing the method first keeps the apertures disabled for the other methods even when
        // the motion blur toggle is still on.
        blur = method && evalInt("interpolation.motion_blur", motionBlur, theFrameOne) &&
               motionBlur == 1;
    }
    // The two groups are listed along with their members; the apertures are left out because they
    // depend on blur. A parameter added to either group needs an entry here to follow the method.
    static const char *const methodParms[] = {
        "analysis",        "analysis.breaking", "analysis.smoothness",
        "analysis.quality", "analysis.vector",   "analysis.overwrite_vectors",
        "interpolation",   "interpolation.motion_blur",
    };
    for (const char *name : methodParms)
        setParmFlag(name, PRM_Base::FLAG_ENABLED, method);
    setParmFlag("interpolation.aperture_in", PRM_Base::FLAG_ENABLED, blur);
    setParmFlag("interpolation.aperture_out", PRM_Base::FLAG_ENABLED, blur);
}

PRM_Parm *
COP_Retime::getRetimeParm() const
{
    return getParm("retime");
}

int
COP_Retime::getOperation() const
{
    int operation = 0;
    if (!evalInt("operation", operation, theFrameOne))
        return UNKNOWN_OPERATION;
    // A stored value outside 0 to 2, such as 5, becomes UNKNOWN_OPERATION instead of reaching the
    // caller.
    return operation >= FLOWMOTIC && operation <= FRAME_ROUNDING ? operation
                                                                  : UNKNOWN_OPERATION;
}

bool
COP_Retime::getInputFile(UT_CharString &fileId, UT_CharString &fileMgr,
                         UT_CharString &format) const
{
    if (!evalString("input.path.file_id", fileId, theFrameOne) ||
        !evalString("input.path.file_mgr", fileMgr, theFrameOne) ||
        !evalString("input.path.user_format", format, theFrameOne))
        return false;
    // "automatic" is a menu choice and not a real format, so the string is overwritten with the
    // one held in disk_format; if that can't be read, the call fails.
    if (format.compare("automatic") == 0)
        return evalString("input.path.disk_format", format, theFrameOne);
    return true;
}

bool
COP_Retime::getInputPath(UT_CharString &fileId, UT_CharString &fileMgr, UT_CharString &format,
                         int &first, int &last) const
{
    // Set before anything can fail, so that a false return leaves both at -1.
    first = last = -1;
    if (!getInputFile(fileId, fileMgr, format))
        return false;
    PI_FileMgr manager(fileMgr.buffer());
    bool ok = true;
    MetadataPtr info(manager.getFileInfo(fileId.buffer()));
    int start = 0, end = 0;
    // Both ends go through locals: when the start is known but the end is not, first stays -1 as
    // well.
    if (info && fpiGetImageRangeStart(info.get(), &start) &&
        fpiGetImageRangeEnd(info.get(), &end))
    {
        first = start;
        last = end;
    }
    else
        ok = false;
    return ok;
}

IM_Read *
COP_Retime::createReadOp(const IM_Context &context, IM_ImgDesc &desc) const
{
    // The file's own frame is read, whether or not the file manager knows
    // a range of frames (a single image has none).
    UT_CharString fileId, fileMgr, format;
    if (!getInputFile(fileId, fileMgr, format))
        return nullptr;
    PI_FileMgr manager(fileMgr.buffer());
    const float frame = float(context.getFrame());
    // The record is fetched for this one frame and is freed on return, after the operation has
    // been prepared.
    MetadataPtr record(manager.getMetadata(fileId.buffer(), frame));
    if (!record)
        return nullptr;
    IM_Read *op = COP_ImageIn::newReadOp(manager, record.get(), frame);
    if (!op->prepare())
    {
        // Drops the reference held here, so on failure the caller has nothing to release and desc
        // is untouched.
        IM_Op::decRef(op);
        return nullptr;
    }
    desc = op->getImgDesc();
    return op;
}

bool
COP_Retime::getOutputPath(UT_CharString &fileId, UT_CharString &fileMgr,
                          UT_CharString &format) const
{
    // Unlike the input, the output has no user_format and disk_format pair: the chosen format is
    // taken as it stands.
    return evalString("output.path.file_id", fileId, theFrameOne) &&
           evalString("output.path.file_mgr", fileMgr, theFrameOne) &&
           evalString("output.path.format", format, theFrameOne);
}

IM_Write *
COP_Retime::createWriteOp(const IM_Context &context, const IM_ImgDesc &desc) const
{
    UT_CharString fileId, fileMgr, format;
    if (!getOutputPath(fileId, fileMgr, format))
        return nullptr;
    PI_FileMgr manager(fileMgr.buffer());
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    // The plug-in is looked up among the image readers although this writes, because its output
    // declarations fill the writer's context below.
    PI_PluginImageReader *plugin = plugins ? plugins->findImageReader(format.buffer()) : nullptr;
    if (!plugin)
        return nullptr;
    const float frame = float(context.getFrame());
    MetadataPtr record(manager.getMetadata(fileId.buffer(), frame));
    if (!record)
        return nullptr;
    IM_Write *writer = COP_ImageOut::newWriteOp(manager, record.get(), format.buffer(), desc);
    if (!writer)
        return nullptr;
    writer->setPluginContext(new PI_DefaultContext(plugin->getOutputDeclarations()));
    if (!writer->prepare())
    {
        // The writer is told of the failure before its reference is dropped; after decRef it may
        // no longer exist, so the two calls can't change places.
        writer->finish(false);
        IM_Op::decRef(writer);
        return nullptr;
    }
    return writer;
}

bool
COP_Retime::getVectorPath(UT_CharString &fileId, UT_CharString &fileMgr) const
{
    // Vector files have no format parameter; the identifier and the file manager are all there is
    // to read.
    return evalString("analysis.vector.file_id", fileId, theFrameOne) &&
           evalString("analysis.vector.file_mgr", fileMgr, theFrameOne);
}

bool
COP_Retime::getRetimeSettings(float &smoothness, int &breaking, int &quality, int &overwrite,
                              int &motionBlur, float &apertureIn, float &apertureOut) const
{
    // The first value that can't be read ends the call. The apertures may then still be in
    // degrees, so callers must ignore all seven outputs on false.
    if (!evalFloat("analysis.smoothness", smoothness, theFrameOne) ||
        !evalInt("analysis.breaking", breaking, theFrameOne) ||
        !evalInt("analysis.quality", quality, theFrameOne) ||
        !evalInt("analysis.overwrite_vectors", overwrite, theFrameOne) ||
        !evalInt("interpolation.motion_blur", motionBlur, theFrameOne) ||
        !evalFloat("interpolation.aperture_in", apertureIn, theFrameOne) ||
        !evalFloat("interpolation.aperture_out", apertureOut, theFrameOne))
        return false;
    // 180 degrees becomes 0.5, and the desired aperture's upper limit of 720 becomes 2, so
    // apertureOut may exceed 1.
    apertureIn /= 360.0f;
    apertureOut /= 360.0f;
    return true;
}
