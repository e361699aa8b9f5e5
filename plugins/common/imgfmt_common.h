/*
 * Helpers shared by the image-format plug-ins: limits on what a file may
 * ask for, error reports through the host, tracked allocations, and the
 * checks of a read or write request against the open image.
 *
 * Every plug-in that uses them defines VONK_PLUGIN_IMPLEMENT in its own
 * main source; this file only uses the host function pointers.
 */
#ifndef IMGFMT_COMMON_H
#define IMGFMT_COMMON_H

#include "vonk_plugin.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest width or height accepted from a file or for writing. */
#define IMGFMT_MAX_DIMENSION (1 << 20)
/* Largest single buffer a plug-in allocates on a file's word (a strip, a
 * tile row, a decoded interlaced image). */
#define IMGFMT_MAX_BUFFER ((uint64_t)1 << 30)
/* Room for a file name in messages, as the host's file-name buffers. */
#define IMGFMT_NAME_SIZE 2048
/* Room for one message. */
#define IMGFMT_MESSAGE_SIZE 512

/* Formats a message and reports it with fpiError. */
void imgfmt_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* The same as a warning, for a sound file of a kind the plug-in does not
 * read: the host tells such a refusal from that of a damaged file by it. */
void imgfmt_unsupported(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* The same as a warning about a file that is read all the same. */
void imgfmt_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* Tracked allocation through the host; null for a size of 0 or on failure. */
void *imgfmt_alloc(uint64_t size);
/* The same, with every byte 0. */
void *imgfmt_calloc(uint64_t size);
void imgfmt_free(void *block);

/* Bytes per sample for 8, 16 and 32 bits; 0 for anything else. */
int imgfmt_sample_bytes(int bits);

/* a * b * c * d as 64 bits, or UINT64_MAX when that overflows. */
uint64_t imgfmt_product(uint64_t a, uint64_t b, uint64_t c, uint64_t d);

/* Reads the time at which parameters are evaluated from the file record
 * (0 when it has none) and the integer parameter `name` at that time;
 * `fallback` when the host has no value for it. */
int imgfmt_get_int_parm(PI_Metadata *file, const char *name, int fallback);

/* The request of a read or write against an open image of
 * width x height pixels with `channels` samples of `bits`:
 * the window must lie inside the image, the channel count and depth must be
 * the image's, the padding not negative and the pixels present. On success
 * the row stride in bytes is stored; otherwise the reason is written into
 * `reason` (IMGFMT_MESSAGE_SIZE bytes) and 0 is answered. */
int imgfmt_check_request(const CPI_Image *image, int width, int height, int channels,
                         int bits, size_t *stride, char *reason);

/* Reads up to `count` bytes, looping over short device reads; answers the
 * number of bytes read. */
int64_t imgfmt_read_fully(PI_OpenFile *file, void *buffer, int64_t count);

/* Reads a file through a buffer of its own, so that a format read in many
 * small pieces (a chunk's header, its check sum) costs a device call per
 * buffer, not per piece. While one is in use the file is read and
 * positioned through it only. */
typedef struct imgfmt_reader
{
    PI_OpenFile *file;
    unsigned char *buffer;
    size_t capacity;
    int64_t base;  /* the file offset of buffer[0] */
    int known;     /* base is known: the device told where it stands */
    size_t filled; /* bytes of the buffer that hold the file */
    size_t at;     /* the next byte of the buffer to read */
} imgfmt_reader;

/* Starts reading `file` from its current position through a buffer of
 * `capacity` bytes; 0 when the buffer cannot be had. */
int imgfmt_reader_start(imgfmt_reader *reader, PI_OpenFile *file, size_t capacity);
/* Releases the buffer (a reader never started, or zeroed, is allowed). */
void imgfmt_reader_end(imgfmt_reader *reader);
/* Reads up to `count` bytes, looping over short device reads; answers the
 * number of bytes read. */
int64_t imgfmt_reader_read(imgfmt_reader *reader, void *target, int64_t count);
/* Moves to the byte `offset` from the file's start: within the bytes
 * buffered without a device call. 0 when the device cannot move there. */
int imgfmt_reader_seek(imgfmt_reader *reader, int64_t offset);

#ifdef __cplusplus
}
#endif

#endif /* IMGFMT_COMMON_H */
