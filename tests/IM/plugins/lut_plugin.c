/* A look-up-table plug-in for the tests of the plug-in look-up-table
 * filter: "lutinvert" maps every value v to 1 - v, and records its opens
 * and closes, and per apply call the context current then (through the
 * project name it answers) and the calling thread. */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "lut_test.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

/* The filter writes 1 - v for each sample and records how it was called in this one global record.
   Each open makes an Instance that remembers the project name current then, which lutApply
   compares with the name it finds. Calls may come from several threads, so the record is changed
   only under theLock. Nothing here resets it, so counts add up over all instances. */
CPI_EXPORT LutTestStats lutTestStats;

typedef struct Instance
{
    char context[64];
    /* Calls now inside lutApply on this instance. It is changed atomically because the decrement
       happens after theLock is released. */
    int running;
} Instance;

static pthread_mutex_t theLock = PTHREAD_MUTEX_INITIALIZER;

static void *
lutOpen(CPI_ImageDesc desc)
{
    Instance *instance = (Instance *)calloc(1, sizeof(Instance));
    if (!instance)
        return NULL;
    /* Copies at most 63 characters; the zeroed last byte ends the string. */
    strncpy(instance->context, fpiGetProjectName(), sizeof(instance->context) - 1);
    pthread_mutex_lock(&theLock);
    ++lutTestStats.opens;
    lutTestStats.openWidth = desc.width;
    lutTestStats.openHeight = desc.height;
    lutTestStats.openChannels = desc.channels;
    lutTestStats.openBits = desc.bitsPerChannel;
    lutTestStats.openDataKind = desc.dataKind;
    lutTestStats.openBacking0 = desc.backing[0];
    memcpy(lutTestStats.openContext, instance->context, sizeof(instance->context));
    pthread_mutex_unlock(&theLock);
    return instance;
}

static void
lutClose(void *data)
{
    pthread_mutex_lock(&theLock);
    ++lutTestStats.closes;
    pthread_mutex_unlock(&theLock);
    free(data);
}

static void
lutApply(void *data, float *dst, const float *src, int count, int channels)
{
    Instance *instance = (Instance *)data;
    /* Counted before waiting for the lock, so calls queued there count as running too. */
    int running = __atomic_add_fetch(&instance->running, 1, __ATOMIC_ACQ_REL);
    const char *context = fpiGetProjectName();
    unsigned long self = (unsigned long)pthread_self();

    pthread_mutex_lock(&theLock);
    ++lutTestStats.applies;
    if (strcmp(context, instance->context) != 0)
        ++lutTestStats.contextMismatches;
    if (running > lutTestStats.maxConcurrent)
        lutTestStats.maxConcurrent = running;
    /* A thread is stored once, however often it calls; when the table is full, further threads are
       not added. */
    int known = 0;
    for (int i = 0; i < lutTestStats.threadCount; ++i)
        known |= lutTestStats.threads[i] == self;
    if (!known && lutTestStats.threadCount < LUT_TEST_THREADS)
        lutTestStats.threads[lutTestStats.threadCount++] = self;
    pthread_mutex_unlock(&theLock);

    /* Runs outside the lock, so that calls can overlap. Widening count first makes the product a
       long. */
    for (long i = 0; i < (long)count * channels; ++i)
        dst[i] = 1.0f - src[i];
    __atomic_sub_fetch(&instance->running, 1, __ATOMIC_ACQ_REL);
}

static int
lutInitialize(void)
{
    return 1;
}

static void *
lutGetTable(void *data, int a, int b, int c, int d)
{
    (void)data;
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return NULL;
}

static const CPI_LUTInfo theLUT = {
    "lutinvert", "Invert", "Tests", "1.0", NULL, NULL, lutInitialize, NULL, lutOpen, lutClose,
    NULL,        NULL,     lutGetTable, NULL, lutApply};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterLUT(&theLUT);
}
