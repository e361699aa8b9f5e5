#ifndef UT_Assert_h
#define UT_Assert_h

#include "OS_Printf.h"

// Checks of preconditions that only a bug in the calling code can break.
// In a build without NDEBUG a false condition prints
//   "Assertion Failure in file %s, line %d\n\tStatement( %s )\n\n\t%s\n"
// (the source path, the line, the condition as written and the message,
// or the enclosing function for UT_ASSERT) and aborts the process. Under
// NDEBUG the condition is not evaluated and nothing is left of the check.
//
// Not for anything input or the system can make false (report those as
// errors), and not inside pixel loops.
#ifdef NDEBUG
#define UT_ASSERT(expr) ((void)sizeof(!(expr)))
#define UT_ASSERT_MSG(expr, message) ((void)sizeof(!(expr)))
#else
#define UT_ASSERT(expr)                                                      \
    ((expr) ? (void)0 : OSassertFailed(__FILE__, __LINE__, #expr, __func__))
#define UT_ASSERT_MSG(expr, message)                                         \
    ((expr) ? (void)0 : OSassertFailed(__FILE__, __LINE__, #expr, message))
#endif

#endif
