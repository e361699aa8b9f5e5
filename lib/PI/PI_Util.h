#ifndef PI_Util_h
#define PI_Util_h

#include "vonk_plugin.h"

class UT_Color;

// Reports of the plug-in layer. Each appends an error of category "PI" with
// the code's format from the "PI" table and the printf arguments to the
// calling thread's current error list: an abort for PIaddError, a warning
// for PIaddWarning. Code 0 is "%s": the one argument is the message.
void PIaddError(int code, ...);
void PIaddWarning(int code, ...);

// Hooks through which other subsystems serve four host functions; each is
// empty until its subsystem installs it at start (null removes it).
// fpiDefineIcon: the icon name, six texts and the colour.
typedef void (*PI_DefineIconHook)(const char *name, const char *t1, const char *t2,
                                  const char *t3, const char *t4, const char *t5,
                                  const char *t6, const UT_Color &color);
// fpiRegisterIconData: the icon name, the colour, the pixel data, its size.
typedef void (*PI_IconDataHook)(const char *name, const UT_Color &color, const void *data,
                                int width, int height);
// fpiIsProcessingAborted: the image engine's abort flag.
typedef bool (*PI_AbortCheckHook)();
// fpiRunParallel: runs func over the items in bands on the image engine's
// worker pool; true when every band answered 1.
typedef bool (*PI_ParallelHook)(int count, CPI_ParallelFunc func, void *data);

void PIsetDefineIconHook(PI_DefineIconHook hook);
void PIsetIconDataHook(PI_IconDataHook hook);
void PIsetAbortCheckHook(PI_AbortCheckHook hook);
void PIsetParallelHook(PI_ParallelHook hook);

#endif
