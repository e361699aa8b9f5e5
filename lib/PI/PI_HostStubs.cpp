// Host functions whose work belongs to parts of the plug-in layer that are
// not built yet. Each does what the real one does when the host has no
// context for it: it prints the function's message and answers 0 (or the
// stated neutral value), or does nothing. Each is removed from here when its
// real implementation arrives.

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"









void
fpiAddFloatKeypoint(float, float)
{
    OSprintf("Cannot add float keypoint because no context provided");
}







void *
fpiAddImageOp(const char *, void *, void **, int)
{
    OSprintf("cpiAddImageOp called when not able to call\n");
    return nullptr;
}

int
fpiAddInput()
{
    return 0;
}

void
fpiAddIntKeypoint(float, int)
{
    OSprintf("Cannot add int keypoint because no context provided");
}





void
fpiAddPreferenceGroup(const char *)
{
}

void
fpiAddPreferenceValue(const char *, const char *, const char *, const char *, int, int)
{
}


void
fpiAddShapeKeypoint(float, int, const void *)
{
    OSprintf("Cannot add shape keypoint because no context provided");
}


void
fpiAddStringKeypoint(float, const char *)
{
}


int
fpiAddVarListGroup(const char *, const char *)
{
    return 0;
}

void
fpiBeginBezier()
{
}

void
fpiBeginFilledPoly()
{
}

void
fpiBeginLine()
{
}

void
fpiBeginPoly()
{
}

void
fpiBezierVertex(float, float)
{
}

int
fpiCanSetParameter(const char *, float)
{
    OSprintf("cpiCanSetParameter called when not able to call!");
    return 0;
}

void
fpiCloneNode(const char *)
{
    OSprintf("Cannot clone node because no context provided");
}

int
fpiCompute(int)
{
    OSprintf("cpiCompute called when not able to call!\n");
    return 0;
}

int
fpiCopyOutsideRegion(const int *, CPI_Image *)
{
    OSprintf("cpiCopyOutsideRegion called when not able to call!\n");
    return 0;
}

int
fpiCopyRegion(const int *, CPI_Image *)
{
    OSprintf("cpiCopyRegion called when not able to call!\n");
    return 0;
}

void
fpiCreateMenuBar(int, int, int)
{
    OSprintf("Cannot create menu bar because no context provided");
}

int
fpiCreateNewExecList()
{
    OSprintf("cpiCreateNewExecList called when not able to call\n");
    return 0;
}

void *
fpiCreatePrivateData(const char *)
{
    OSprintf("cpiCreatePrivateData called when not able to call\n");
    return nullptr;
}

void
fpiCreateSpareFloat(const char *, float, float, float)
{
    OSprintf("Cannot create spare float because no context provided");
}

void
fpiCreateSpareInt(const char *, int, int, int)
{
    OSprintf("Cannot create spare int because no context provided");
}

void
fpiCreateSpareString(const char *, const char *)
{
    OSprintf("Cannot create spare string because no context provided");
}


int
fpiDestroyPrivateData(void *)
{
    OSprintf("cpiDestroyPrivateData called when not able to call\n");
    return 0;
}

void
fpiDisableNode()
{
    OSprintf("Cannot disable node because no context provided");
}

void
fpiDisableParmFlag(const char *)
{
    OSprintf("Cannot disable parm flag because no context provided");
}

void
fpiDoRedraw()
{
}

void
fpiDrawArc(float, float, float, float, float)
{
}

void
fpiDrawCircle(float, float, float)
{
}

void
fpiDrawEllipse(float, float, float, float)
{
}

void
fpiDrawFilledArc(float, float, float, float, float)
{
}

void
fpiDrawFilledCircle(float, float, float)
{
}

void
fpiDrawFilledEllipse(float, float, float, float)
{
}

void
fpiDrawFilledRect(float, float, float, float)
{
}

void
fpiDrawLine(float, float, float, float)
{
}

void
fpiDrawRect(float, float, float, float)
{
}

void
fpiDrawText(int, float, float, float, float, const char *)
{
}

void
fpiEnableParameter(const char *, int)
{
    OSprintf("cpiEnableParameter called when not able to call\n");
    OSprintf("Invalid parms passed to cpiEnableParameter!\n");
}

void
fpiEnableParmFlag(const char *)
{
    OSprintf("Cannot enable parm flag because no context provided");
}

void
fpiEndBezier()
{
}


void
fpiEndLine()
{
}

void
fpiEndLineStyle()
{
}

void
fpiEndNode()
{
    OSprintf("Cannot end node because no context provided");
}

void
fpiEndParm()
{
    OSprintf("Cannot end parm because no context provided");
}

void
fpiEndPoly()
{
}



void
fpiEndView()
{
    OSprintf("Cannot end view because no context provided");
}

void
fpiExportInput(const char *, int)
{
    OSprintf("Cannot export input because no context provided");
}

void
fpiExportOutput(const char *, int)
{
    OSprintf("Cannot export output because no context provided");
}

int
fpiGetBinary(void **, int64_t *, unsigned char *, const char *)
{
    OSprintf("cpiGetBinary called when not able to call\n");
    return 0;
}

int
fpiGetChannelSelect(int *)
{
    OSprintf("cpiGetInteger called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

int
fpiGetConvertedImage(int, CPI_Image *)
{
    OSprintf("cpiGetConvertedImage called when not able to call\n");
    return 0;
}

float
fpiGetCurrentXScale()
{
    OSprintf("cpiGetCurrentXScale called when not able to call\n");
    return 1.0f;
}

float
fpiGetCurrentYScale()
{
    OSprintf("cpiGetCurrentYScale called when not able to call\n");
    return 1.0f;
}

int
fpiGetFlipbookRange(float *, float *)
{
    OSprintf("cpiGetFlipbookRange called when not able to call\n");
    return 0;
}

int
fpiGetFloat(float *, const char *, float)
{
    OSprintf("cpiGetFloat called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

int
fpiGetGlobalFrameRange(int *, int *)
{
    return 0;
}

float
fpiGetImageViewerTime()
{
    OSprintf("cpiGetCurrentTime called when not able to call\n");
    return 0.0f;
}

int
fpiGetInputContext(CPI_ImageDesc *, int, float)
{
    OSprintf("Trying to use a NULL input context!\n");
    return 0;
}

int
fpiGetInputFullSize(int *, int *, int, float)
{
    OSprintf("Trying to use a NULL x or y value!\n");
    return 0;
}

void *
fpiGetInputOp(int, float, int, float, float)
{
    OSprintf("cpiGetInputOp called when not able to call\n");
    return nullptr;
}

int
fpiGetInputRange(int *, int *, int)
{
    OSprintf("Trying to use a NULL start or end value!\n");
    return 0;
}

int
fpiGetInteger(int *, const char *, float)
{
    OSprintf("cpiGetInteger called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

int
fpiGetNodeName(char *, int)
{
    OSprintf("Cannot get node name because no context provided");
    return 0;
}

int
fpiGetNumInputs(int *)
{
    return 1;
}

int
fpiGetPreferenceBool(int *, const char *)
{
    return 0;
}

int
fpiGetPreferenceColor(float *, float *, float *, const char *)
{
    return 0;
}

int
fpiGetPreferenceFile(char *, int, char *, int, const char *)
{
    return 0;
}

int
fpiGetPreferenceFloat(float *, const char *)
{
    return 0;
}

int
fpiGetPreferenceInt(int *, const char *)
{
    return 0;
}

int
fpiGetPreferenceString(char *, int, const char *)
{
    return 0;
}

int
fpiGetSequenceParmRange(int *, int *)
{
    OSprintf("cpiGetSequenceParmRange called when not able to call\n");
    return 0;
}

int
fpiGetSourceImage(int, CPI_Image *)
{
    OSprintf("cpiGetSourceImage called when not able to call\n");
    return 0;
}

int
fpiGetString(char *, int, const char *, float)
{
    OSprintf("cpiGetString called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

int
fpiGetVarListSize(const char *, int *)
{
    return 0;
}

void
fpiImportParm(const char *, const char *, const char *)
{
    OSprintf("Cannot import parm because no context provided");
}

int
fpiIntersectRegions(CPI_ImageDesc, CPI_ImageDesc, CPI_ImageDesc *)
{
    OSprintf("cpiIntersectRegions called when not able to call!\n");
    return 0;
}

int
fpiIsInputConnected(int)
{
    return 0;
}

int
fpiIsParmUserSet(const char *)
{
    OSprintf("cpiIsParmUserSet called when not able to call\n");
    OSprintf("Invalid parms passed to cpiIsParmUserSet!\n");
    return 0;
}

void
fpiLineVertex(float, float)
{
}

int
fpiMergeRegions(CPI_ImageDesc, CPI_ImageDesc, CPI_ImageDesc *)
{
    OSprintf("cpiMergeRegions called when not able to call!\n");
    return 0;
}

int
fpiMoveVarListGroup(const char *, int, int)
{
    return 0;
}

void
fpiPolyVertex(float, float)
{
}

int
fpiRemoveInput(int)
{
    return 0;
}

int
fpiRemoveVarListGroup(const char *, int)
{
    return 0;
}

void
fpiSetBezierInterp(int, float, float, float, float)
{
    OSprintf("Cannot set bezier interp because no context provided");
}

int
fpiSetBinary(const void *, int64_t, int, const char *)
{
    return 0;
}

void
fpiSetColor(float, float, float)
{
}

int
fpiSetColorInsideRegion(const int *, float, float, float, float)
{
    OSprintf("cpiSetColorInsideRegion called when not able to call!\n");
    return 0;
}

int
fpiSetColorOutsideRegion(const int *, float, float, float, float)
{
    OSprintf("cpiSetColorOutsideRegion called when not able to call!\n");
    return 0;
}

void
fpiSetConstantInterp(int)
{
    OSprintf("Cannot set constant interp because no context provided");
}

void
fpiSetCubicInterp(int, float, float)
{
    OSprintf("Cannot set cubic interp because no context provided");
}

void
fpiSetCurrentTime(float)
{
    OSprintf("Cannot set current time because no context provided");
}

void
fpiSetEaseInInterp(int)
{
    OSprintf("Cannot set easein interp because no context provided");
}

void
fpiSetEaseInterp(int)
{
    OSprintf("Cannot set ease interp because no context provided");
}

void
fpiSetEaseOutInterp(int)
{
    OSprintf("Cannot set easeout interp because no context provided");
}

void
fpiSetExpressionInterp(int, const char *)
{
}

int
fpiSetFloat(float, const char *, float, int)
{
    OSprintf("cpiSetFloat called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

int
fpiSetImageViewerTime(float)
{
    OSprintf("cpiSetCurrentTime called when not able to call\n");
    return 0;
}

int
fpiSetInteger(int, const char *, float, int)
{
    OSprintf("cpiSetInteger called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

void
fpiSetLinearInterp(int)
{
    OSprintf("Cannot set linear interp because no context provided");
}

void
fpiSetNodeAutoKeyState(int)
{
    OSprintf("Cannot set node auto key because no context provided");
}

void
fpiSetNodeIcon(int)
{
    OSprintf("Cannot set node icon because no context provided");
}

void
fpiSetNodeLocation(float, float)
{
    OSprintf("Cannot set node location because no context provided");
}

void
fpiSetNodeSize(float, float)
{
    OSprintf("Cannot set node size because no context provided");
}

void
fpiSetNodeThumbnail(int)
{
    OSprintf("Cannot set node thumbnail because no context set");
}

void
fpiSetNodeVisibleInTimeline(int)
{
    OSprintf("Cannot set node in timeline because no context provided");
}

void
fpiSetParmFloat(float)
{
    OSprintf("Cannot set parm float because no context provided");
}

void
fpiSetParmInt(int)
{
    OSprintf("Cannot set parm int because no context provided");
}

void
fpiSetParmShape(int, const void *)
{
    OSprintf("Cannot set parm shape because no context provided");
}

void
fpiSetParmString(const char *)
{
    OSprintf("Cannot set parm string because no context provided");
}

void
fpiSetPrefFloat(const char *, float)
{
    OSprintf("Cannot set pref float because no context provided");
}

void
fpiSetPrefInt(const char *, int)
{
    OSprintf("Cannot set pref int because no context provided");
}

void
fpiSetPrefString(const char *, const char *)
{
    OSprintf("Cannot set pref string because no context provided");
}

int
fpiSetPreferenceBool(const char *, int)
{
    return 0;
}

int
fpiSetPreferenceColor(const char *, float, float, float)
{
    return 0;
}

int
fpiSetPreferenceFile(const char *, const char *, const char *)
{
    return 0;
}

int
fpiSetPreferenceFloat(const char *, float)
{
    return 0;
}

int
fpiSetPreferenceInt(const char *, int)
{
    return 0;
}

int
fpiSetPreferenceString(const char *, const char *)
{
    return 0;
}

void
fpiSetQuinticInterp(int, float, float, float, float)
{
    OSprintf("Cannot set quintic interp because no context provided");
}

void
fpiSetSelectLock(int)
{
}

int
fpiSetSequenceParmRange(int, int)
{
    return 0;
}

int
fpiSetString(const char *, const char *, float, int)
{
    OSprintf("cpiSetString called when not able to call\n");
    OSprintf("Invalid parms passed\n");
    return 0;
}

void
fpiSetTimeRange(float, float)
{
    OSprintf("Cannot set time range because no context provided");
}

int
fpiStartExecution(CPI_ExecutionDoneFunc, void *, void *)
{
    OSprintf("cpiStartExecution called when not able to call\n");
    return 0;
}


void
fpiStartLineStyle(int)
{
}

void
fpiStartNewObject(int)
{
}

void
fpiStartNode(const char *, const char *, const char *const *)
{
    OSprintf("Cannot start node because no context provided");
}

void
fpiStartParm(const char *)
{
    OSprintf("Cannot start parm because no context provided");
}



void
fpiStartView(int, int, int, int, int, int, int)
{
    OSprintf("Cannot start view because no context provided");
}