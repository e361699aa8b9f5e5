// Host functions of file-importer plug-ins: each passes its arguments on to
// the importer context the project reader made current around the import,
// and prints its message when there is none.

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_ImporterContext.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"

#include <cstring>

namespace
{
// A null message means that a missing context is passed over in silence. fpiAddStringKeypoint and
// fpiSetExpressionInterp ask for that; the other functions here each give a text naming what could
// not be done.
PI_ImporterContext *
importer(const char *message)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_ImporterContext *ctx = mgr ? mgr->getImporterContext() : nullptr;
    if (!ctx && message)
        OSprintf("%s", message);
    return ctx;
}
} // namespace

// Copies the node's name into the plug-in's buffer, cut to fit and always ended when the result is
// 1. With size 5 the name "Blur12" is stored as "Blur" plus the end, and the result is still 1, so
// a cut name is not reported. On 0 the buffer is left as it was.
int
fpiGetNodeName(char *buffer, int size)
{
    // The lookup comes before the buffer test, so a missing context is reported even when the
    // buffer is unusable too.
    PI_ImporterContext *ctx = importer("Cannot get node name because no context provided");
    UT_CharString name;
    // A buffer without room for the end gets nothing.
    if (!ctx || !buffer || size < 1 || !ctx->getNodeName(name))
        return 0;
    // The string object can hold no buffer at all, and strlen must not be given null; such a name
    // is copied as empty text.
    const char *text = name.buffer() ? name.buffer() : "";
    // The cast relies on the size test above: with size 0, size - 1 would turn into a huge
    // unsigned length and the copy would run past the buffer. It also gives std::min two arguments
    // of the same type.
    size_t length = std::min(strlen(text), size_t(size - 1));
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    return 1;
}

// The extra array is passed on whole, with no count. Nothing here reads it, so how it must end is
// a matter between the plug-in and the context.
void
fpiStartNode(const char *name, const char *type, const char *const *extra)
{
    if (PI_ImporterContext *ctx = importer("Cannot start node because no context provided"))
        ctx->startNode(name, type, extra);
}

// Takes no name, so which node is ended depends on what the context holds. The pairing with
// fpiStartNode is not checked in this layer.
void
fpiEndNode(void)
{
    if (PI_ImporterContext *ctx = importer("Cannot end node because no context provided"))
        ctx->endNode();
}

void
fpiDisableNode(void)
{
    if (PI_ImporterContext *ctx = importer("Cannot disable node because no context provided"))
        ctx->disableNode();
}

void
fpiCloneNode(const char *name)
{
    if (PI_ImporterContext *ctx = importer("Cannot clone node because no context provided"))
        ctx->cloneNode(name);
}

// Names the node by text and the input by index; neither is checked here, and the void result
// gives a plug-in no sign of whether the export worked.
void
fpiExportInput(const char *node, int index)
{
    if (PI_ImporterContext *ctx = importer("Cannot export input because no context provided"))
        ctx->exportInput(node, index);
}

void
fpiExportOutput(const char *node, int index)
{
    if (PI_ImporterContext *ctx = importer("Cannot export output because no context provided"))
        ctx->exportOutput(node, index);
}

void
fpiImportParm(const char *node, const char *path, const char *name)
{
    if (PI_ImporterContext *ctx = importer("Cannot import parm because no context provided"))
        ctx->importParm(node, path, name);
}

void
fpiSetNodeLocation(float x, float y)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node location because no context provided"))
        ctx->setNodeLocation(x, y);
}

void
fpiSetNodeSize(float width, float height)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node size because no context provided"))
        ctx->setNodeSize(width, height);
}

// This and the next three switches accept any non-zero int as on, so 2 or -1 turns the setting on
// just as 1 does.
void
fpiSetNodeThumbnail(int on)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node thumbnail because no context set"))
        ctx->setNodeThumbnail(on != 0);
}

void
fpiSetNodeIcon(int on)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node icon because no context provided"))
        ctx->setNodeIcon(on != 0);
}

void
fpiSetNodeVisibleInTimeline(int on)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node in timeline because no context provided"))
        ctx->setNodeVisibleInTimeline(on != 0);
}

void
fpiSetNodeAutoKeyState(int on)
{
    if (PI_ImporterContext *ctx = importer("Cannot set node auto key because no context provided"))
        ctx->setNodeAutoKeyState(on != 0);
}

// The default is not compared with the limits here: a call with def 20, min 0 and max 10 reaches
// the context exactly so. The same holds for the float form below.
void
fpiCreateSpareInt(const char *name, int def, int min, int max)
{
    if (PI_ImporterContext *ctx = importer("Cannot create spare int because no context provided"))
        ctx->createSpareInt(name, def, min, max);
}

void
fpiCreateSpareFloat(const char *name, float def, float min, float max)
{
    if (PI_ImporterContext *ctx = importer("Cannot create spare float because no context provided"))
        ctx->createSpareFloat(name, def, min, max);
}

void
fpiCreateSpareString(const char *name, const char *def)
{
    if (PI_ImporterContext *ctx = importer("Cannot create spare string because no context provided"))
        ctx->createSpareString(name, def);
}

// The value, flag, keypoint and interpolation calls below carry no parameter name. Which parameter
// they change is therefore decided by the context, not by their arguments.
void
fpiStartParm(const char *name)
{
    if (PI_ImporterContext *ctx = importer("Cannot start parm because no context provided"))
        ctx->startParm(name);
}

void
fpiEndParm(void)
{
    if (PI_ImporterContext *ctx = importer("Cannot end parm because no context provided"))
        ctx->endParm();
}

void
fpiEnableParmFlag(const char *flag)
{
    if (PI_ImporterContext *ctx = importer("Cannot enable parm flag because no context provided"))
        ctx->enableParmFlag(flag);
}

void
fpiDisableParmFlag(const char *flag)
{
    if (PI_ImporterContext *ctx = importer("Cannot disable parm flag because no context provided"))
        ctx->disableParmFlag(flag);
}

// The plug-in chooses the type by the function it calls. No conversion happens here, so the int 3
// and the float 3.0 arrive through different context methods.
void
fpiSetParmInt(int value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set parm int because no context provided"))
        ctx->setParmInt(value);
}

void
fpiSetParmFloat(float value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set parm float because no context provided"))
        ctx->setParmFloat(value);
}

void
fpiSetParmString(const char *value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set parm string because no context provided"))
        ctx->setParmString(value);
}

// The data is untyped and its size is not passed, so count is the only measure of how much there
// is. Neither is checked here, and a count that does not fit the data goes through unnoticed.
void
fpiSetParmShape(int count, const void *data)
{
    if (PI_ImporterContext *ctx = importer("Cannot set parm shape because no context provided"))
        ctx->setParmShape(count, data);
}

// The time goes on as a plain float and is not wrapped in a UT_Frame, unlike the times of the
// parameter functions in PI_HostValues.cpp.
void
fpiAddIntKeypoint(float time, int value)
{
    if (PI_ImporterContext *ctx = importer("Cannot add int keypoint because no context provided"))
        ctx->addIntKeypoint(time, value);
}

void
fpiAddFloatKeypoint(float time, float value)
{
    if (PI_ImporterContext *ctx = importer("Cannot add float keypoint because no context provided"))
        ctx->addFloatKeypoint(time, value);
}

// Does nothing and prints nothing without a context, unlike the int, float and shape forms.
void
fpiAddStringKeypoint(float time, const char *value)
{
    if (PI_ImporterContext *ctx = importer(nullptr))
        ctx->addStringKeypoint(time, value);
}

void
fpiAddShapeKeypoint(float time, int count, const void *data)
{
    if (PI_ImporterContext *ctx = importer("Cannot add shape keypoint because no context provided"))
        ctx->addShapeKeypoint(time, count, data);
}

// Each interpolation call names its segment by index, which is not checked against the number of
// keypoints here. The kinds differ in what they carry besides it: four numbers for bezier and
// quintic, two for cubic, an expression text for one, and nothing more for the rest.
void
fpiSetBezierInterp(int segment, float a, float b, float c, float d)
{
    if (PI_ImporterContext *ctx = importer("Cannot set bezier interp because no context provided"))
        ctx->setBezierInterp(segment, a, b, c, d);
}

void
fpiSetConstantInterp(int segment)
{
    if (PI_ImporterContext *ctx = importer("Cannot set constant interp because no context provided"))
        ctx->setConstantInterp(segment);
}

void
fpiSetCubicInterp(int segment, float a, float b)
{
    if (PI_ImporterContext *ctx = importer("Cannot set cubic interp because no context provided"))
        ctx->setCubicInterp(segment, a, b);
}

void
fpiSetEaseInterp(int segment)
{
    if (PI_ImporterContext *ctx = importer("Cannot set ease interp because no context provided"))
        ctx->setEaseInterp(segment);
}

void
fpiSetEaseInInterp(int segment)
{
    if (PI_ImporterContext *ctx = importer("Cannot set easein interp because no context provided"))
        ctx->setEaseInInterp(segment);
}

void
fpiSetEaseOutInterp(int segment)
{
    if (PI_ImporterContext *ctx = importer("Cannot set easeout interp because no context provided"))
        ctx->setEaseOutInterp(segment);
}

// Silent without a context, like fpiAddStringKeypoint. The expression text is passed on unread, so
// a mistake in it cannot show up here.
void
fpiSetExpressionInterp(int segment, const char *expression)
{
    if (PI_ImporterContext *ctx = importer(nullptr))
        ctx->setExpressionInterp(segment, expression);
}

void
fpiSetLinearInterp(int segment)
{
    if (PI_ImporterContext *ctx = importer("Cannot set linear interp because no context provided"))
        ctx->setLinearInterp(segment);
}

void
fpiSetQuinticInterp(int segment, float a, float b, float c, float d)
{
    if (PI_ImporterContext *ctx = importer("Cannot set quintic interp because no context provided"))
        ctx->setQuinticInterp(segment, a, b, c, d);
}

// Start and end are neither ordered nor rounded here; a range given backwards reaches the context
// backwards.
void
fpiSetTimeRange(float start, float end)
{
    if (PI_ImporterContext *ctx = importer("Cannot set time range because no context provided"))
        ctx->setTimeRange(start, end);
}

void
fpiSetCurrentTime(float time)
{
    if (PI_ImporterContext *ctx = importer("Cannot set current time because no context provided"))
        ctx->setCurrentTime(time);
}

// The three preference setters here go to the importer context. They do not touch PREF_Manager
// directly, as the fpiSetPreference functions in PI_HostPrefs.cpp do, so the two families must not
// be swapped for each other.
void
fpiSetPrefInt(const char *name, int value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set pref int because no context provided"))
        ctx->setPrefInt(name, value);
}

void
fpiSetPrefFloat(const char *name, float value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set pref float because no context provided"))
        ctx->setPrefFloat(name, value);
}

void
fpiSetPrefString(const char *name, const char *value)
{
    if (PI_ImporterContext *ctx = importer("Cannot set pref string because no context provided"))
        ctx->setPrefString(name, value);
}

// The five ints go on in the order given, without a range check; swapping two of them would still
// compile.
void
fpiStartView(const char *name, const char *type, int a, int b, int c, int d, int e)
{
    if (PI_ImporterContext *ctx = importer("Cannot start view because no context provided"))
        ctx->startView(name, type, a, b, c, d, e);
}

void
fpiEndView(void)
{
    if (PI_ImporterContext *ctx = importer("Cannot end view because no context provided"))
        ctx->endView();
}

void
fpiCreateMenuBar(const char *name, const char *type, const char *side)
{
    if (PI_ImporterContext *ctx = importer("Cannot create menu bar because no context provided"))
        ctx->createMenuBar(name, type, side);
}
