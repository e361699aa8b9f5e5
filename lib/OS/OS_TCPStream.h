#ifndef OS_TCPStream_h
#define OS_TCPStream_h

#include "OS_SocketAddress.h"
#include "OS_Stream.h"
#include "OS_Waitable.h"
#include "UT_CharString.h"

#include <cstdint>

// A stream over a connected IPv4 TCP socket, which it owns. Reads and writes
// loop until the whole count has moved, the peer closes or a call fails.
class OS_TCPStream : public OS_Stream
{
public:
    OS_TCPStream();
    // Takes over an already connected socket.
    OS_TCPStream(int socket, const OS_SocketAddress &peer);
    ~OS_TCPStream() override;

    OS_TCPStream(const OS_TCPStream &) = delete;
    OS_TCPStream &operator=(const OS_TCPStream &) = delete;

    // Connects a new socket to the address (host byte order); a socket
    // already held is closed first.
    bool connect(const OS_SocketAddress &address);
    void close();

    const OS_SocketAddress &getAddress() const { return myPeer; }
    int getSocket() const { return mySocket; }
    OS_Waitable getWaitable() const { return OS_Waitable(mySocket); }
    // The number of bytes that can be read without blocking.
    bool getBytesAvailable(int64_t &count);

    int64_t read(void *buffer, int64_t count) override;
    int64_t write(const void *data, int64_t count) override;
    const char *getError() const override;

private:
    void setSystemError(int err);

    int mySocket = -1;
    OS_SocketAddress myPeer;
    UT_CharString myError;
};

#endif
