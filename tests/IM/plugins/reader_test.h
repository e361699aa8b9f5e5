/* The control record of the recording image reader of the tests: the
 * test puts its address into the file record ("TEST_READER", 64 bits);
 * the reader describes the file from it, logs every read request and fails
 * the read call asked for. */
#ifndef READER_TEST_H
#define READER_TEST_H

#define READER_TEST_LOG 512

/* The sample of channel c at frame column x and line t (lines counted from
 * the top of the full frame), as a level of 0 to 250. */
#define READER_TEST_LEVEL(x, t, c) ((((x) + 1000) * 7 + ((t) + 1000) * 13 + (c) * 29) % 251)

typedef struct ReaderTestRequest
{
    int lines; /* 1 for the line reader, 0 for the region reader */
    int words[7]; /* width, height, x, y, channels, padding, bits */
} ReaderTestRequest;

typedef struct ReaderTest
{
    /* What the reader reports; a 0 in a has-flag leaves the entry out. */
    int hasSize, fullWidth, fullHeight, width, height, x, y;
    int hasChannels, channels;
    int hasBits, bits;
    int premultiplied;
    int subSupport;
    /* The read call (counted from 1 over both readers) that fails; 0 none. */
    int failCall;
    int calls;
    int opens;
    int closes;
    ReaderTestRequest log[READER_TEST_LOG];
} ReaderTest;

#endif
