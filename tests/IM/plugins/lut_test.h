/* What the look-up-table test plug-in records, shared with the tests that
 * read it (by its symbol "lutTestStats"). */
#ifndef LUT_TEST_H
#define LUT_TEST_H

#define LUT_TEST_THREADS 64

typedef struct LutTestStats
{
    int opens;
    int closes;
    int applies;
    /* Apply calls that found another context current than the one that
     * was current when their instance was opened. */
    int contextMismatches;
    /* Apply calls running at once on one instance, at most. */
    int maxConcurrent;
    /* The distinct threads that called apply (up to LUT_TEST_THREADS). */
    int threadCount;
    unsigned long threads[LUT_TEST_THREADS];
    /* The description of the last open. */
    int openWidth, openHeight, openChannels, openBits, openDataKind;
    float openBacking0;
    /* The project name current at the last open. */
    char openContext[64];
} LutTestStats;

#endif
