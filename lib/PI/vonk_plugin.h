/*
 * The C plug-in interface, shared by the host and every plug-in.
 *
 * A plug-in is a shared object exporting three entry points:
 *
 *   void cpiInitFuncPtrs(const CPI_HostFunctions *table, int *version)
 *       called right after the object is opened: stores the interface
 *       version the plug-in was built for and copies the host's function
 *       table into the plug-in's own pointers (see VONK_PLUGIN_IMPLEMENT);
 *   int rpiPluginInit(void)
 *       registers what the plug-in offers; 1 means success;
 *   void upiPluginCleanup(void)            (optional)
 *       unregisters it again before the object is closed.
 *
 * The plug-in calls the host only through the host function table, whose
 * members are listed in vonk_plugin_functions.h.
 *
 * Plug-in side: every source of a plug-in includes this header and calls
 * the host functions by name (fpiRegisterOverlay(&info) ...). Exactly one
 * source defines VONK_PLUGIN_IMPLEMENT before including it; that source
 * then holds the function pointers and cpiInitFuncPtrs.
 *
 * The host defines VONK_PLUGIN_HOST and gets only the types.
 */
#ifndef VONK_PLUGIN_H
#define VONK_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version that plug-ins store through cpiInitFuncPtrs. */
#define CPI_INTERFACE_VERSION 2

/* ----------------------------------------------------------------------
 * Opaque objects of the host, reached only through host functions.
 */
#ifdef __cplusplus
class PI_Metadata;      /* typed name/value record of a file or image */
class PI_FileIDList;    /* list of file names */
class PI_FileIDSeqList; /* list of files and numbered sequences */
class PI_CurveIDList;   /* list of curve names */
class PI_OpenFile;      /* a file opened through a device */
#else
typedef struct PI_Metadata PI_Metadata;
typedef struct PI_FileIDList PI_FileIDList;
typedef struct PI_FileIDSeqList PI_FileIDSeqList;
typedef struct PI_CurveIDList PI_CurveIDList;
typedef struct PI_OpenFile PI_OpenFile;
#endif

/* ----------------------------------------------------------------------
 * Images. The description is 21 words of 32 bits; the image record is the
 * same 21 words followed by the address of the pixel data.
 */
#define CPI_IMAGE_DESC_MEMBERS                                                 \
    int width;          /* 0: width of the data window */                     \
    int height;         /* 1: height of the data window */                    \
    int x;              /* 2: x origin of the data window */                  \
    int y;              /* 3: y origin of the data window */                  \
    int channels;       /* 4: channel count */                                \
    int rowPadding;     /* 5: pixels after each row of the window (images) */ \
    int bitsPerChannel; /* 6: 8, 16, 32 (float); 0 when unknown */            \
    float pixelRatio;   /* 7: pixel aspect ratio */                           \
    int dataKind;       /* 8: 0 linear, 1 logarithmic, 2 video, -1 other */   \
    float referenceBlack; /* 9-14: the film and video conversion values */    \
    float referenceWhite;                                                     \
    float linearWhite;                                                        \
    float displayGamma;                                                       \
    float filmGamma;                                                          \
    float videoGamma;                                                         \
    int premultiplied;  /* 15: non-zero for premultiplied pixels */           \
    float backing[5];   /* 16-20: backing colour of the first channels */

typedef struct CPI_ImageDesc
{
    CPI_IMAGE_DESC_MEMBERS
} CPI_ImageDesc;

/* Samples are interleaved by channel, bitsPerChannel / 8 bytes each; row r
 * of the window starts (r - y) * (width + rowPadding) * channels samples
 * after data. */
typedef struct CPI_Image
{
    CPI_IMAGE_DESC_MEMBERS
    void *data; /* 21: the first sample of the window's first row */
} CPI_Image;

/* ----------------------------------------------------------------------
 * Functions that plug-ins hand to the host.
 */
/* A button press: the node (or toolbar) name, the button name, the frame
 * rounded to a whole number, and the instance data of the node. */
typedef void (*CPI_ButtonFunc)(const char *nodeName, const char *buttonName, float frame,
                               void *userData);
typedef void (*CPI_DeclareFunc)(void);
typedef void (*CPI_NewProjectFunc)(const char *projectName);
typedef int (*CPI_CompareFunc)(const char *a, const char *b);
typedef int (*CPI_FileFilterFunc)(const char *name, const char *extension);
/* The end of an execution started with fpiStartExecution: the result image,
 * the user data given when it started, the instance data of each operation
 * of the execution (count entries) and the current frame. */
/* One band of the items of fpiRunParallel: items first to first + count - 1.
 * Bands of one run are called at the same time on different threads of the
 * host's worker pool; a band touches only what its items own and calls no
 * host function (a worker's reports are not its caller's). 1 means
 * success. */
typedef int (*CPI_ParallelFunc)(void *data, int first, int count);
typedef void (*CPI_ExecutionDoneFunc)(CPI_Image *image, void *userData, void **handles,
                                      int count, float frame);

/* ----------------------------------------------------------------------
 * Registration descriptors. Every kind starts with the same six texts;
 * name is the key of the kind's table and must be an identifier.
 */
#define CPI_PLUGIN_HEADER                                                      \
    const char *name;                                                         \
    const char *label;                                                        \
    const char *vendor;                                                       \
    const char *version;                                                      \
    const char *helpFile;                                                     \
    const char *extra;

/* Devices move the bytes of files described by metadata. */
typedef struct CPI_DeviceInfo
{
    CPI_PLUGIN_HEADER
    void *(*open)(PI_Metadata *metadata);                       /* required */
    void (*close)(void *handle);                                /* required */
    int (*isOpen)(void *handle);                                /* required */
    int (*sync)(void *handle);
    int64_t (*getPosition)(void *handle);
    /* whence: 0 from the start, 1 from the current position, 2 from the end */
    int64_t (*setPosition)(void *handle, int64_t offset, unsigned char whence);
    int (*length)(void *handle, int64_t *size);
    int64_t (*read)(void *handle, void *buffer, int64_t count);
    int64_t (*write)(void *handle, const void *data, int64_t count);
    /* The whole file, mapped read-only, and its size; the bytes stay valid
     * until the file is closed. Null when the device cannot map this file
     * (a device without it is read with read alone). */
    const void *(*map)(void *handle, int64_t *size);
} CPI_DeviceInfo;

/* File managers name files. Texts they return are allocated with
 * fpiInternalAlloc and released by the host with fpiFree. */
typedef struct CPI_FileManagerInfo
{
    CPI_PLUGIN_HEADER
    void *(*initialize)(void);
    void (*cleanup)(void *data);
    int (*listDirectory)(void *data, PI_FileIDList *directories, PI_FileIDList *files,
                         const char *path, int flags, CPI_FileFilterFunc filter); /* required */
    PI_Metadata *(*getMetadata)(void *data, const char *name, float time);       /* required */
    int (*findSequences)(void *data, PI_FileIDSeqList *sequences, PI_FileIDList *files);
    char *(*cleanPath)(void *data, const char *path);
    char *(*makePath)(void *data, const char *directory, const char *name);
    int (*splitPath)(void *data, char **directory, char **file, const char *path);
    int (*getExtension)(void *data, char **extension, const char *path);
    int (*setExtension)(void *data, char **result, const char *path, const char *extension,
                        int replace);
    PI_Metadata *(*getFileInfo)(void *data, const char *path);
    const char *(*getDeviceName)(void);
    int (*makeDirectory)(void *data, const char *path, int createParents);
    int (*removeDirectory)(void *data, const char *path);
    int (*removeFile)(void *data, const char *path);
    int (*rename)(void *data, const char *oldPath, const char *newPath);
    char *(*makeTempName)(void *data, const char *path);
    char *(*getCurrentDirectory)(void);
} CPI_FileManagerInfo;

/* The bits of an image reader's capabilities word. Their values are part of
   the interface: plug-ins built against any version set the same bits. */
enum
{
    CPI_CAP_SEQUENCE_FILE = 1u << 7,    /* one file holds a sequence of frames */
    CPI_CAP_READS_REGIONS = 1u << 8,    /* reads whole regions (readRegion) */
    CPI_CAP_WRITES_REGIONS = 1u << 9,   /* writes whole regions (writeRegion) */
    CPI_CAP_LOG = 1u << 11,             /* stores film-log data */
    CPI_CAP_VIDEO = 1u << 13,           /* stores video data */
    CPI_CAP_TRY_LATER = 1u << 15,       /* tried after the readers without it */
    CPI_CAP_TRY_LAST = 1u << 16,        /* tried after every other reader */
    /* The format stores straight (unassociated) alpha: the host hands it
     * straight colours, dividing those of a premultiplied image of two or
     * four channels by their alpha on the way out, and marks the image it
     * describes as not premultiplied. A writer without the bit is handed
     * the image as it is, with its premultiplied flag. */
    CPI_CAP_STRAIGHT_ALPHA = 1u << 17
};

/* Image readers read and write image files. */
typedef struct CPI_ImageReaderInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(int reading);     /* required; declares the parameters */
    int (*cleanup)(void);               /* required */
    void (*textCallback)(const char *text);
    void *(*openRead)(PI_Metadata *file, PI_Metadata *info);
    int (*readRegion)(void *handle, CPI_Image *image);
    int (*readLines)(void *handle, CPI_Image *image);
    void *(*openWrite)(PI_Metadata *file, PI_Metadata *info);
    int (*writeRegion)(void *handle, CPI_Image *image);
    int (*writeMore)(void *handle, int value);
    int (*close)(void *handle);
    int (*setFrame)(void *handle, int frame);
    unsigned int capabilities;          /* required: not 0; CPI_CAP_ bits */
    const char *extensions;             /* ";"-separated, such as "tif;tiff" */
} CPI_ImageReaderInfo;

/* Image operations process images on behalf of node plug-ins. */
typedef struct CPI_ImageOpInfo
{
    CPI_PLUGIN_HEADER
    void *(*create)(void);
    int (*destroy)(void *data);
    int (*processLines)(void *data, CPI_Image *result, CPI_Image *inputs, int count); /* required */
    int (*computeInputDesc)(void *data, CPI_ImageDesc *needed, CPI_ImageDesc wanted, int input);
    int (*computeResultDesc)(void *data, CPI_ImageDesc *result, CPI_ImageDesc *inputs, int count);
    int (*execute)(void *data, CPI_Image *result, CPI_Image *inputs, int count);
    int (*prepare)(void *data);
    int (*finish)(void *data, int flag);
    int numInputs;
    int multiThreaded;
    int processFlag;
} CPI_ImageOpInfo;

/* Look-up tables. */
typedef struct CPI_LUTInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required; declares the parameters */
    int (*cleanup)(void);
    void *(*open)(CPI_ImageDesc desc);
    void (*close)(void *data);
    int (*rate)(void *data, CPI_ImageDesc desc);
    void (*parmChanged)(void *data, const char *name);
    void *(*getTable)(void *data, int a, int b, int c, int d); /* required */
    void (*process)(void *data, CPI_ImageDesc desc);
    /* Maps count pixels of channels interleaved floats from src into dst
     * (which may be src); every dst value is written. The image engine's
     * workers call it at the same time on different lines with the same
     * instance data, so it must allow that. */
    void (*apply)(void *data, float *dst, const float *src, int count, int channels);
} CPI_LUTInfo;

/* Nodes. */
typedef struct CPI_NodeInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required; declares parameters and buttons */
    int (*cleanup)(void);
    void *(*create)(void);
    int (*destroy)(void *data);
    void (*parmChanged)(void *data, const char *name);
    void (*inputAdded)(void *data, int input);
    void (*inputChanged)(void *data, int input);
    void (*inputRemoved)(void *data, int input);
    int (*getInputDesc)(void *data, CPI_ImageDesc *desc, float frame, int reference,
                        int userDefined);
    int (*getFullSize)(void *data, int *width, int *height, float frame, int reference,
                       int userDefined);
    int (*getFrameRange)(void *data, int *start, int *end, int reference, int userDefined);
    int (*checkInputs)(void *data, float time);
    void *(*createOp)(void *data, float frame, int quality, int reference, int userDefined,
                      float xScale, float yScale); /* required */
    const char *(*getInputLabel)(void *data, int input);
    const char *(*getOutputLabel)(void *data, int output);
    const char *(*getViewerOutputLabel)(void *data, int output);
    int (*getExtraViewerOutputs)(void *data);
    int minInputs;
    int maxInputs;
    int minOutputs;
    int maxOutputs;
    int variableInputs;
} CPI_NodeInfo;

/* Viewer overlays. The image-changed, size-changed and view-changed
 * callbacks receive the image's description and the time. */
typedef struct CPI_OverlayInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* declares toolbars */
    int (*cleanup)(void);
    void *(*create)(void);
    void (*destroy)(void *data);
    void (*imageChanged)(void *data, CPI_ImageDesc desc, float time);
    void (*sizeChanged)(void *data, CPI_ImageDesc desc, float time);
    void (*parmChanged)(void *data, const char *name);
    void (*viewChanged)(void *data, CPI_ImageDesc desc, float time);
    void (*draw)(void *data, int id); /* required */
    void (*leftPress)(void *data, int id, float x, float y, int flags);
    void (*leftDrag)(void *data, int id, float x, float y, int flags, int value);
    void (*leftRelease)(void *data, int id, float x, float y, int flags);
    void (*pointerEnter)(void *data, int id, float x, float y);
    void (*pointerMove)(void *data, float x, float y);
    void (*pointerLeave)(void *data, float x, float y);
    const char *text;
    int value;
} CPI_OverlayInfo;

/* File importers turn foreign project files into nodes. */
typedef struct CPI_FileImporterInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required */
    int (*cleanup)(void);
    int (*canImport)(void *value, PI_OpenFile *file); /* required */
    int (*import)(void *value, PI_OpenFile *file);    /* required */
    const char *extensions;
} CPI_FileImporterInfo;

/* Curve file formats. */
typedef struct CPI_CurveIOInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required */
    int (*cleanup)(void);               /* required */
    void *(*openImport)(PI_Metadata *file, PI_CurveIDList *ids);
    char *(*importCurve)(void *handle, const char *id);
    void *(*openExport)(PI_Metadata *file, PI_CurveIDList *ids);
    int (*exportCurve)(void *handle, const char *id, const char *curve);
    int (*close)(void *handle);
    const char *extensions;
} CPI_CurveIOInfo;

/* Expression functions. */
typedef struct CPI_ExpressionInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required */
    int (*cleanup)(void);
    int (*evaluate)(const float *arguments, int count, float *result); /* required */
    const char *help;
    int minArgs;
    int maxArgs;
} CPI_ExpressionInfo;

/* Script options of the command-line front end. */
typedef struct CPI_ScriptOptionInfo
{
    CPI_PLUGIN_HEADER
    int (*initialize)(void);            /* required */
    int (*cleanup)(void);
    int (*command)(PI_OpenFile *file, const char *previousNode, unsigned count,
                   const char *const *arguments, char **newNode); /* required */
    const char *usage;
    int output;
} CPI_ScriptOptionInfo;

/* ----------------------------------------------------------------------
 * The host function table: one member per host function, in the order of
 * vonk_plugin_functions.h.
 */
typedef struct CPI_HostFunctions
{
#define VONK_PI_FN(result, name, arguments) result (*name) arguments;
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
} CPI_HostFunctions;

enum
{
    CPI_HOST_FUNCTION_COUNT = 0
#define VONK_PI_FN(result, name, arguments) + 1
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
};

/* The entry points as the host finds them. */
typedef void (*CPI_InitFuncPtrsFunc)(const CPI_HostFunctions *table, int *version);
typedef int (*CPI_PluginInitFunc)(void);
typedef void (*CPI_PluginCleanupFunc)(void);

/* ----------------------------------------------------------------------
 * Plug-in side.
 */
#ifndef VONK_PLUGIN_HOST

#if defined(__GNUC__)
#define CPI_EXPORT __attribute__((visibility("default")))
#else
#define CPI_EXPORT
#endif

CPI_EXPORT void cpiInitFuncPtrs(const CPI_HostFunctions *table, int *version);
CPI_EXPORT int rpiPluginInit(void);
CPI_EXPORT void upiPluginCleanup(void);

#define VONK_PI_FN(result, name, arguments) extern result (*name) arguments;
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN

#ifdef VONK_PLUGIN_IMPLEMENT
#define VONK_PI_FN(result, name, arguments) result (*name) arguments = 0;
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN

CPI_EXPORT void cpiInitFuncPtrs(const CPI_HostFunctions *table, int *version)
{
    *version = CPI_INTERFACE_VERSION;
#define VONK_PI_FN(result, name, arguments) name = table->name;
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
}
#endif /* VONK_PLUGIN_IMPLEMENT */

#endif /* VONK_PLUGIN_HOST */

#ifdef __cplusplus
}
#endif

#endif /* VONK_PLUGIN_H */
