#ifndef MSG_WordList_h
#define MSG_WordList_h

#include <vector>

// The words handed to message creators, message loaders and path resolvers.
// The pointers point into a text owned by the caller and are valid only for
// the duration of the call.
typedef std::vector<const char *> MSG_WordList;

#endif
