/*
 * What the node test plug-in keeps per node: the test sets the mode of the
 * next cook and reads back the callbacks the host made, what the host
 * functions answered and the arguments the cook received.
 */
#ifndef NODE_RECORD_H
#define NODE_RECORD_H

#include "vonk_plugin.h"

enum
{
    NODE_BLUR = 0,       /* a blur of input 0 with private data made for it */
    NODE_THREE_TO_ADD,   /* "add" given three input steps */
    NODE_ONE_TO_ADD,     /* "add" given one input step */
    NODE_WRONG_DATA,     /* data made for "blur" offered to "add", then to "blur" */
    NODE_UNMADE_DATA,    /* data never made here, then data already destroyed */
    NODE_LEFTOVER,       /* makes private data and never hands it on */
    NODE_REFUSED,        /* calls the seven host functions node plug-ins may not use */
    NODE_UNKNOWN_OP,     /* names an operation the registry does not know */
    NODE_EXTRA_OP        /* extraOp, without private data, over input 0 */
};

typedef struct NodeRecord
{
    int mode;
    /* For NODE_LEFTOVER a second operation to make private data for; for
     * NODE_EXTRA_OP the operation to add. */
    char extraOp[32];
    int inputsOk; /* what checkInputs answers; 1 after create */

    /* Callbacks, each appended as "added 1;", "parm size;", "parm *;" ... */
    char log[1024];

    /* The last cook's arguments and answers. */
    float frame;
    int quality;
    int reference;
    int userDefined;
    float xScale;
    float yScale;
    float currentXScale;
    float currentYScale;
    void *input;
    void *results[2];
    int answers[6];
    float timeAnswer;

    /* The last size and range questions. */
    float sizeFrame;
    int rangeStart;
    int rangeEnd;
} NodeRecord;

#endif
