/*
 * What the callback test plug-in writes when the host calls its button and
 * its execution-done function; the host hands it over as the user data.
 */
#ifndef CALLBACK_RECORD_H
#define CALLBACK_RECORD_H

#include "vonk_plugin.h"

typedef struct CallbackRecord
{
    /* Set by the caller: the operation the button starts an execution of. */
    void *op;

    int buttonCalls;
    char nodeName[32];
    char buttonName[32];
    float buttonFrame;
    int started; /* what fpiStartExecution answered */

    int doneCalls;
    CPI_Image *image;
    int imageWidth;
    void **handles;
    int count;
    void *lastHandle;
    float doneFrame;
} CallbackRecord;

#endif
