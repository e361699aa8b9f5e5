/*
 * Runs an importer plug-in on a file that a stream already holds open, and passes what the plug-in
 * builds on to the text-file reader's context. importFile wraps that context in an adapter, makes
 * it the manager's current importer context, opens and runs an importer, and clears the context
 * again. The adapter keeps only a reference to its target and no state of its own, so the target
 * must outlive it.
 */
#include "PI_FRDImporterContext.h"

#include "FRD_ImporterContext.h"
#include "PI_Device.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PI_HostFunctions.h"
#include "PI_Importer.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"

PI_FRDImporterContext::PI_FRDImporterContext(FRD_ImporterContext &target)
    : myTarget(target)
{
}

PI_FRDImporterContext::~PI_FRDImporterContext() = default;

bool
PI_FRDImporterContext::importFile(const char *path, const char *fileManager, OS_Stream &stream,
                                  FRD_ImporterContext &context)
{
    // The cast gives null for any other kind of stream, which then leaves device null and ends in
    // the refusal below.
    PI_FileStream *fileStream = dynamic_cast<PI_FileStream *>(&stream);
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Device *device = fileStream ? fileStream->getDevice() : nullptr;
    // These checks come before the context is set, so this early return has nothing to clear.
    if (!mgr || !device || !device->isOpen())
        return false;
    PI_OpenFile *file = device->getOpenFile();

    UT_CharString extension;
    PI_FileMgr manager(fileManager);
    bool hasExtension = manager.getExtension(extension, path);

    PI_FRDImporterContext adapter(context);
    // Set before the importer is opened, so the context is current while an importer is being
    // chosen as well as during the import. The adapter lives on this stack frame, so every way out
    // from here on has to pass clearImporterContext().
    mgr->setImporterContext(&adapter);
    bool ok = false;
    // A path without an extension is passed as null, not as an empty text. The importer that comes
    // back is owned here, while the file stays with the device.
    PI_Importer *importer =
        mgr->openFileImporter(device, file, hasExtension ? extension.buffer() : nullptr, nullptr);
    if (importer && importer->isValid())
    {
        // The importer was opened with this same file and may have read from it, so the position
        // goes back to the start before the import.
        fpiSetPosition(file, 0, 0);
        ok = importer->import(device, file);
    }
    // Deleted before the context is cleared, so that the importer's destructor still runs with the
    // context current. Deleting null, when no importer was found, does nothing.
    delete importer;
    // The manager must drop its pointer before the adapter goes out of scope at the return.
    mgr->clearImporterContext();
    return ok;
}

// The forwarders from here on pass their arguments to the target at once, without checking or
// storing them, so the target sees the plug-in's calls in their original order.
void PI_FRDImporterContext::startNode(const char *name, const char *type, const char *const *inputs) { myTarget.startNode(name, type, inputs); }
void PI_FRDImporterContext::endNode() { myTarget.endNode(); }
// The one forwarder with a result: both the name and the truth value come from the target.
bool PI_FRDImporterContext::getNodeName(UT_CharString &out) { return myTarget.getNodeName(out); }
void PI_FRDImporterContext::disableNode() { myTarget.disableNode(); }
void PI_FRDImporterContext::cloneNode(const char *name) { myTarget.cloneNode(name); }
void PI_FRDImporterContext::exportInput(const char *name, int index) { myTarget.exportInput(name, index); }
void PI_FRDImporterContext::exportOutput(const char *name, int index) { myTarget.exportOutput(name, index); }
void PI_FRDImporterContext::importParm(const char *node, const char *parm, const char *asName) { myTarget.importParm(node, parm, asName); }
// This call and the node setters after it name no node, so the target has to know from earlier
// calls which one is meant; delaying or reordering them would change the outcome.
void PI_FRDImporterContext::setNodeLocation(float x, float y) { myTarget.setNodeLocation(x, y); }
void PI_FRDImporterContext::setNodeSize(float width, float height) { myTarget.setNodeSize(width, height); }
void PI_FRDImporterContext::setNodeThumbnail(bool on) { myTarget.setNodeThumbnail(on); }
void PI_FRDImporterContext::setNodeIcon(bool on) { myTarget.setNodeIcon(on); }
void PI_FRDImporterContext::setNodeVisibleInTimeline(bool on) { myTarget.setNodeVisibleInTimeline(on); }
void PI_FRDImporterContext::setNodeAutoKeyState(bool on) { myTarget.setNodeAutoKeyState(on); }
// Default, minimum and maximum share one type, so a swapped pair would still build; keep the order
// the same on both sides.
void PI_FRDImporterContext::createSpareInt(const char *name, int def, int min, int max) { myTarget.createSpareInt(name, def, min, max); }
void PI_FRDImporterContext::createSpareFloat(const char *name, float def, float min, float max) { myTarget.createSpareFloat(name, def, min, max); }
void PI_FRDImporterContext::createSpareString(const char *name, const char *def) { myTarget.createSpareString(name, def); }
void PI_FRDImporterContext::startParm(const char *name) { myTarget.startParm(name); }
void PI_FRDImporterContext::endParm() { myTarget.endParm(); }
void PI_FRDImporterContext::enableParmFlag(const char *flag) { myTarget.enableParmFlag(flag); }
void PI_FRDImporterContext::disableParmFlag(const char *flag) { myTarget.disableParmFlag(flag); }
// The value setters carry no parameter name either, and rely on the startParm() that went before.
void PI_FRDImporterContext::setParmInt(int value) { myTarget.setParmInt(value); }
void PI_FRDImporterContext::setParmFloat(float value) { myTarget.setParmFloat(value); }
void PI_FRDImporterContext::setParmString(const char *value) { myTarget.setParmString(value); }
void PI_FRDImporterContext::setParmShape(int count, const void *data) { myTarget.setParmShape(count, data); }
void PI_FRDImporterContext::addIntKeypoint(float time, int value) { myTarget.addIntKeypoint(time, value); }
void PI_FRDImporterContext::addFloatKeypoint(float time, float value) { myTarget.addFloatKeypoint(time, value); }
void PI_FRDImporterContext::addStringKeypoint(float time, const char *value) { myTarget.addStringKeypoint(time, value); }
// Unlike setParmShape(), the target takes the data before the count here, and as floats. The
// arguments are therefore turned round and the pointer cast, so data must point to floats.
void PI_FRDImporterContext::addShapeKeypoint(float time, int count, const void *data) { myTarget.addShapeKeypoint(time, static_cast<const float *>(data), count); }
// The index reaches the target unchanged in all the interpolation setters; no offset is applied
// here.
void PI_FRDImporterContext::setBezierInterp(int index, float a, float b, float c, float d) { myTarget.setBezierInterp(index, a, b, c, d); }
void PI_FRDImporterContext::setConstantInterp(int index) { myTarget.setConstantInterp(index); }
void PI_FRDImporterContext::setCubicInterp(int index, float a, float b) { myTarget.setCubicInterp(index, a, b); }
void PI_FRDImporterContext::setEaseInterp(int index) { myTarget.setEaseInterp(index); }
void PI_FRDImporterContext::setEaseInInterp(int index) { myTarget.setEaseInInterp(index); }
void PI_FRDImporterContext::setEaseOutInterp(int index) { myTarget.setEaseOutInterp(index); }
void PI_FRDImporterContext::setExpressionInterp(int index, const char *expression) { myTarget.setExpressionInterp(index, expression); }
void PI_FRDImporterContext::setLinearInterp(int index) { myTarget.setLinearInterp(index); }
void PI_FRDImporterContext::setQuinticInterp(int index, float a, float b, float c, float d) { myTarget.setQuinticInterp(index, a, b, c, d); }
void PI_FRDImporterContext::setTimeRange(float start, float end) { myTarget.setTimeRange(start, end); }
void PI_FRDImporterContext::setCurrentTime(float time) { myTarget.setCurrentTime(time); }
// Preferences carry their own name, so unlike the parameter values they need no start call before
// them.
void PI_FRDImporterContext::setPrefInt(const char *name, int value) { myTarget.setPrefInt(name, value); }
void PI_FRDImporterContext::setPrefFloat(const char *name, float value) { myTarget.setPrefFloat(name, value); }
void PI_FRDImporterContext::setPrefString(const char *name, const char *value) { myTarget.setPrefString(name, value); }
// The five integers are passed by position only, so their order must match the target's.
void PI_FRDImporterContext::startView(const char *name, const char *type, int a, int b, int c, int d, int e) { myTarget.startView(name, type, a, b, c, d, e); }
void PI_FRDImporterContext::endView() { myTarget.endView(); }
void PI_FRDImporterContext::createMenuBar(const char *name, const char *type, const char *side) { myTarget.createMenuBar(name, type, side); }
