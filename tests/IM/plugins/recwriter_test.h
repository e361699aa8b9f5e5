/* The control block of the recording image-format plug-in, shared with the
 * tests of the image writing operation. The tests reach it through the
 * exported function recwriterControl of the loaded object. */
#ifndef RECWRITER_TEST_H
#define RECWRITER_TEST_H

#include "vonk_plugin.h"

#define RECW_MAX_CALLS 64
#define RECW_NAME_SIZE 1024

/* Kinds of calls. */
#define RECW_OPEN 1
#define RECW_WRITE 2
#define RECW_FRAME 3
#define RECW_CLOSE 4

typedef struct RecwCall
{
    int kind;
    /* RECW_OPEN: FILENAME of the file record, IMG_FORMAT and the words of
     * the image record: full width, full height, width, height, x, y,
     * channels, bits, range start, end, increment, premultiplied (-1 when
     * absent). */
    char file[RECW_NAME_SIZE];
    char format[64];
    int info[12];
    /* RECW_WRITE: the image record as handed over. */
    CPI_Image image;
    /* RECW_FRAME: the frame. */
    int frame;
} RecwCall;

typedef struct RecwControl
{
    /* The call (counted from 1 over every call since the count was reset)
     * that fails; 0 for none. */
    int failAt;
    int calls;
    RecwCall log[RECW_MAX_CALLS];
} RecwControl;

typedef RecwControl *(*RecwControlFunc)(void);

#endif
