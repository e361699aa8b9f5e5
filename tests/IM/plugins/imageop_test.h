/* The private data of the "imexec" operation of the image-operation test
 * plug-in, shared with the tests that read it. */
#ifndef IMAGEOP_TEST_H
#define IMAGEOP_TEST_H

/* What the execute callback does. */
#define IMEXEC_COMPUTE 1         /* fpiCompute */
#define IMEXEC_COPY 2            /* fpiCopyRegion from the 8-bit buffer */
#define IMEXEC_COPY_OUTSIDE 4    /* fpiCopyOutsideRegion from the buffer */
#define IMEXEC_FILL_INSIDE 8     /* fpiSetColorInsideRegion, 0.5 grey */
#define IMEXEC_FILL_OUTSIDE 16   /* fpiSetColorOutsideRegion, 0.75 grey */
#define IMEXEC_INTERSECT 32      /* fpiIntersectRegions of two windows */
#define IMEXEC_RESULT_DESC 64    /* computeResultDesc fills a 4 x 2 window */

#define IMEXEC_BUFFER_SIZE 4

typedef struct ImExecData
{
    int actions;
    /* The answers of the host functions, in the order of the bits above. */
    int answers[6];
    /* The region of the copies and fills: width, height, x, y. */
    int region[4];
    /* Windows for fpiIntersectRegions: width, height, x, y each. */
    int windowA[4];
    int windowB[4];
    /* The result description of the intersection. */
    int intersection[4];
    /* An 8-bit RGBA image of 4 x 4 pixels at bufferX, bufferY. */
    int bufferX;
    int bufferY;
    unsigned char buffer[IMEXEC_BUFFER_SIZE * IMEXEC_BUFFER_SIZE * 4];
    /* Lines run by the line callback. */
    int linesRun;
} ImExecData;

#endif
