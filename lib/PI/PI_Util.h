#ifndef PI_Util_h
#define PI_Util_h

// Reports of the plug-in layer. Each appends an error of category "PI" with
// the code's format from the "PI" table and the printf arguments to the
// calling thread's current error list: an abort for PIaddError, a warning
// for PIaddWarning. Code 0 is "%s": the one argument is the message.
void PIaddError(int code, ...);
void PIaddWarning(int code, ...);

#endif
