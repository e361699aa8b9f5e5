/*
 * Node plug-ins for the image-node tests. "copnode" (one or two inputs)
 * cooks through fpiAddImageOp as its record's mode asks, reports a full
 * size of 2048 x 1556, labels its ports and logs every callback into its
 * record. "copsource" has no inputs and a sequence range of frames 5 to 20;
 * "copgrow" and "copmulti" take any
 * number, from 0 and from 1. All four share the callbacks.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "node_record.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Appends after the text already in the log. The size given to snprintf is the space left, so when
   the log fills up the entry is cut short and the buffer still ends in a null. */
static void
logText(NodeRecord *record, const char *text)
{
    size_t used = strlen(record->log);
    snprintf(record->log + used, sizeof(record->log) - used, "%s;", text);
}

static void
logIndex(NodeRecord *record, const char *what, int index)
{
    char text[64];
    snprintf(text, sizeof(text), "%s %d", what, index);
    logText(record, text);
}

static void *
create(void)
{
    /* Zeroed memory gives an empty log, an empty extraOp and mode 0, which is NODE_BLUR, so a new
       node cooks a blur until the test changes the mode. */
    NodeRecord *record = (NodeRecord *)calloc(1, sizeof(NodeRecord));
    if (record)
        record->inputsOk = 1;
    return record;
}

static int
destroy(void *data)
{
    free(data);
    return 1;
}

static void
parmChanged(void *data, const char *name)
{
    char text[64];
    snprintf(text, sizeof(text), "parm %s", name ? name : "*");
    logText((NodeRecord *)data, text);
}

static void
inputAdded(void *data, int input)
{
    logIndex((NodeRecord *)data, "added", input);
}

static void
inputChanged(void *data, int input)
{
    logIndex((NodeRecord *)data, "changed", input);
}

static void
inputRemoved(void *data, int input)
{
    logIndex((NodeRecord *)data, "removed", input);
}

static int
getFullSize(void *data, int *width, int *height, float frame, int reference, int userDefined)
{
    NodeRecord *record = (NodeRecord *)data;
    /* createOp stores reference and userDefined in the same fields, so the record shows whichever
       of the two callbacks ran last. */
    record->sizeFrame = frame;
    record->reference = reference;
    record->userDefined = userDefined;
    *width = 2048;
    *height = 1556;
    return 1;
}

static int
getFrameRange(void *data, int *start, int *end, int reference, int userDefined)
{
    NodeRecord *record = (NodeRecord *)data;
    (void)reference;
    (void)userDefined;
    /* start and end carry values both ways: the incoming range must be saved before 10 and 30
       overwrite it. */
    record->rangeStart = *start;
    record->rangeEnd = *end;
    *start = 10;
    *end = 30;
    return 1;
}

static int
checkInputs(void *data, float time)
{
    (void)time;
    return ((NodeRecord *)data)->inputsOk;
}

static void *
createOp(void *data, float frame, int quality, int reference, int userDefined, float xScale,
         float yScale)
{
    NodeRecord *record = (NodeRecord *)data;
    /* Asked for ahead of the switch, so input 0 is requested once in every mode, at the cook's own
       frame, quality and scales. */
    void *in = fpiGetInputOp(0, frame, quality, xScale, yScale);
    /* The same step three times, which lets a mode offer one, two or three inputs while only input
       0 is connected. */
    void *ins[3] = {in, in, in};
    void *blur;
    /* Has a valid address that fpiCreatePrivateData did not return, for NODE_UNMADE_DATA. */
    static int notMadeHere;
    CPI_Image image;
    float start, end;

    record->frame = frame;
    record->quality = quality;
    record->reference = reference;
    record->userDefined = userDefined;
    record->xScale = xScale;
    record->yScale = yScale;
    /* Kept beside the xScale and yScale arguments so that a test can compare the two pairs. */
    record->currentXScale = fpiGetCurrentXScale();
    record->currentYScale = fpiGetCurrentYScale();
    record->input = in;
    /* Cleared so that a result from an earlier cook is not taken for this one's. The answers array
       is left alone and changes only in NODE_REFUSED. */
    record->results[0] = record->results[1] = NULL;

    switch (record->mode)
    {
    case NODE_BLUR:
        blur = fpiCreatePrivateData("blur");
        return fpiAddImageOp("blur", blur, ins, 1);
    case NODE_THREE_TO_ADD:
        return fpiAddImageOp("add", NULL, ins, 3);
    case NODE_ONE_TO_ADD:
        return fpiAddImageOp("add", NULL, ins, 1);
    case NODE_WRONG_DATA:
        blur = fpiCreatePrivateData("blur");
        /* The mismatched offer comes first and the same pointer then goes to the right operation,
           so results[1] shows whether the data can still be used after the first offer. */
        record->results[0] = fpiAddImageOp("add", blur, ins, 2);
        record->results[1] = fpiAddImageOp("blur", blur, ins, 1);
        return record->results[1];
    case NODE_UNMADE_DATA:
        record->results[0] = fpiAddImageOp("blur", &notMadeHere, ins, 1);
        /* The second offer names the right operation, but its data is destroyed beforehand. Both
           answers are stored, and the cook itself returns null. */
        blur = fpiCreatePrivateData("blur");
        fpiDestroyPrivateData(blur);
        record->results[1] = fpiAddImageOp("blur", blur, ins, 1);
        return NULL;
    case NODE_LEFTOVER:
        /* The pointer is dropped, so nothing in the plug-in can hand it on or destroy it later. A
           non-empty extraOp leaves a second piece of data the same way. */
        fpiCreatePrivateData("blur");
        if (record->extraOp[0])
            fpiCreatePrivateData(record->extraOp);
        return fpiAddImageOp("add", NULL, ins, 2);
    case NODE_REFUSED:
        /* Each answer has its own slot, so a test can tell which call replied what. The viewer
           time is a float and is kept in timeAnswer. image, start and end only give the calls
           somewhere to write and are not read. */
        record->answers[0] = fpiCreateNewExecList();
        record->answers[1] = fpiStartExecution(NULL, NULL, NULL);
        record->answers[2] = fpiGetSourceImage(1, &image);
        record->answers[3] = fpiGetConvertedImage(1, &image);
        record->answers[4] = fpiSetImageViewerTime(3.0f);
        record->timeAnswer = fpiGetImageViewerTime();
        record->answers[5] = fpiGetFlipbookRange(&start, &end);
        return NULL;
    case NODE_UNKNOWN_OP:
        return fpiAddImageOp("nosuchop", NULL, ins, 1);
    case NODE_EXTRA_OP:
        return fpiAddImageOp(record->extraOp, NULL, ins, 1);
    default:
        return NULL;
    }
}

static const char *
getInputLabel(void *data, int input)
{
    (void)data;
    return input == 0 ? "Front" : "Back";
}

static const char *
getOutputLabel(void *data, int output)
{
    (void)data;
    (void)output;
    return "Result";
}

static const char *
getViewerOutputLabel(void *data, int output)
{
    (void)data;
    (void)output;
    return "Matte";
}

static int
getExtraViewerOutputs(void *data)
{
    (void)data;
    return 1;
}

static void
pressGo(const char *nodeName, const char *buttonName, float frame, void *userData)
{
    char text[128];
    snprintf(text, sizeof(text), "go %s %s %g", nodeName, buttonName, frame);
    /* userData is cast without a check, so it has to be the record of the node whose button was
       pressed. */
    logText((NodeRecord *)userData, text);
}

static int
initNode(void)
{
    fpiAddInteger("size", "Size", 3, 0, 10, 0, "A size", "");
    fpiAddButton("go", "Go", pressGo, 0, "Logs the press", "");
    return 1;
}

static int
initSource(void)
{
    fpiAddSequenceRange(5, 20, 0, "The frames", "");
    return 1;
}

static int
initPlain(void)
{
    return 1;
}

/* The values are matched to the fields of CPI_NodeInfo by position, so their order must follow
   that struct. Only the first, the init function, differs between the four types. */
#define NODE_CALLBACKS(init)                                                              \
    init, NULL, create, destroy, parmChanged, inputAdded, inputChanged, inputRemoved, NULL, \
        getFullSize, getFrameRange, checkInputs, createOp, getInputLabel, getOutputLabel,   \
        getViewerOutputLabel, getExtraViewerOutputs

static const CPI_NodeInfo theNode = {
    "copnode", "Plug-in Node", "Tests", "1.0", NULL, NULL, NODE_CALLBACKS(initNode), 1, 2, 1, 1, 0};
static const CPI_NodeInfo theSource = {
    "copsource", "Plug-in Source", "Tests", "1.0", NULL, NULL, NODE_CALLBACKS(initSource),
    0, 0, 1, 1, 0};
static const CPI_NodeInfo theGrow = {
    "copgrow", "Plug-in Grow", "Tests", "1.0", NULL, NULL, NODE_CALLBACKS(initPlain),
    0, 4, 1, 1, 1};
static const CPI_NodeInfo theMulti = {
    "copmulti", "Plug-in Multi", "Tests", "1.0", NULL, NULL, NODE_CALLBACKS(initPlain),
    1, 4, 1, 1, 1};

CPI_EXPORT int
rpiPluginInit(void)
{
    /* && stops at the first registration that answers 0, so the types after it are not registered
       and the plug-in's init returns 0. */
    return fpiRegisterNode(&theNode) && fpiRegisterNode(&theSource) &&
           fpiRegisterNode(&theGrow) && fpiRegisterNode(&theMulti);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    /* Types are removed by name, so each string must equal the first field of its CPI_NodeInfo
       above. */
    fpiUnregisterNode("copnode");
    fpiUnregisterNode("copsource");
    fpiUnregisterNode("copgrow");
    fpiUnregisterNode("copmulti");
}
