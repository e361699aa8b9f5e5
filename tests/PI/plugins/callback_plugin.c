/*
 * A node plug-in whose button starts an execution: the host calls the
 * button and the execution-done function with the arguments their types
 * give, and both write what they received into the record they are handed
 * as user data.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "callback_record.h"

#include <string.h>

static void
copyText(char *to, size_t size, const char *text)
{
    strncpy(to, text ? text : "", size - 1);
    to[size - 1] = '\0';
}

static void
executionDone(CPI_Image *image, void *userData, void **handles, int count, float frame)
{
    CallbackRecord *record = (CallbackRecord *)userData;
    ++record->doneCalls;
    record->image = image;
    record->imageWidth = image ? image->width : -1;
    record->handles = handles;
    record->count = count;
    record->lastHandle = handles && count > 0 ? handles[count - 1] : NULL;
    record->doneFrame = frame;
}

static void
pressGo(const char *nodeName, const char *buttonName, float frame, void *userData)
{
    CallbackRecord *record = (CallbackRecord *)userData;
    ++record->buttonCalls;
    copyText(record->nodeName, sizeof(record->nodeName), nodeName);
    copyText(record->buttonName, sizeof(record->buttonName), buttonName);
    record->buttonFrame = frame;
    record->started = fpiStartExecution(executionDone, record, record->op);
}

static int
initNode(void)
{
    fpiAddButton("go", "Go", pressGo, 0, "Starts an execution", "");
    return 1;
}

static void *
createOp(void *data, float frame, int quality, int reference, int userDefined, float xScale,
         float yScale)
{
    (void)data;
    (void)frame;
    (void)quality;
    (void)reference;
    (void)userDefined;
    (void)xScale;
    (void)yScale;
    return NULL;
}

static const CPI_NodeInfo theNode = {
    "cbnode", "Callback Node", "Tests", "1.0", NULL, NULL,
    initNode, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
    NULL, NULL, NULL, NULL,
    createOp,
    NULL, NULL, NULL, NULL,
    1, 1, 1, 1, 0};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterNode(&theNode);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    fpiUnregisterNode("cbnode");
}
