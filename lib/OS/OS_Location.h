#ifndef OS_Location_h
#define OS_Location_h

#include <string>

// Whether a location a browser is asked to show can be reached from here:
// a "file://" location names a file this process can read; an "http://" or
// "https://" location names a host that accepts a connection on its port
// (80 or 443 unless given) within a few seconds. Other locations are not
// checked and count as reachable. False with the reason in why.
bool OSlocationReachable(const char *location, std::string &why);

#endif
