/*
 * Runs OS_TCPStream over real loopback connections with both ends in this process. Listener
 * supplies a port, the client stream connects to it, and the accepted descriptor is wrapped in a
 * second stream as the server. One thread can connect first and accept afterwards, because the
 * system completes the connection in the listen queue. Only the large transfer needs a second
 * thread, which Sender feeds and reports back from.
 */
#include "OS_TCPStream.h"
#include "OS_Thread.h"

#include <chrono>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const uint32_t theLoopback = 0x7f000001;   // 127.0.0.1

// A listening socket on 127.0.0.1 with a port the system chose.
class Listener
{
public:
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back. If
    // bind or listen fails, the port stays 0, and that is what a test can check.
    Listener()
    {
        myFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(theLoopback);
        sa.sin_port = 0;
        if (bind(myFd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0 && listen(myFd, 4) == 0)
        {
            socklen_t len = sizeof sa;
            getsockname(myFd, reinterpret_cast<sockaddr *>(&sa), &len);
            myPort = ntohs(sa.sin_port);
        }
    }
    ~Listener() { if (myFd >= 0) close(myFd); }
    uint16_t port() const { return myPort; }
    int accept() { return ::accept(myFd, nullptr, nullptr); }

private:
    int myFd = -1;
    uint16_t myPort = 0;
};

// Carries the work into the thread and the result out of it; written may be read only after the
// join.
struct Sender
{
    OS_TCPStream *stream;
    std::string data;
    int64_t written = 0;
    bool closeAfter = false;
};

void
sendAll(void *arg)
{
    Sender *s = static_cast<Sender *>(arg);
    s->written = s->stream->write(s->data.data(), int64_t(s->data.size()));
    if (s->closeAfter)
        s->stream->close();
}

TEST(TCPStream, LoopbackRoundTrip)
{
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    OS_SocketAddress addr(OS_IPAddress(theLoopback), listener.port());

    OS_TCPStream client;
    ASSERT_TRUE(client.connect(addr)) << client.getError();
    EXPECT_TRUE(client.getAddress() == addr);
    EXPECT_EQ(client.getWaitable().getHandle(), client.getSocket());
    OS_TCPStream server(listener.accept(), OS_SocketAddress());
    ASSERT_GE(server.getSocket(), 0);

    // More than the socket buffers hold, so both loops must go round.
    Sender sender{&client, std::string(), 0, false};
    // The i * 31 part repeats every 256 bytes, so alone it would hide a lost block of that length.
    // Adding i >> 11 shifts the pattern every 2048 bytes.
    for (int i = 0; i < 3000000; ++i)
        sender.data += char(i * 31 + (i >> 11));
    // Writing here on the main thread would block once the buffers were full, with nobody left to
    // read.
    OS_Thread thread(sendAll, &sender);
    std::string got(sender.data.size(), '\0');
    EXPECT_EQ(server.read(&got[0], int64_t(got.size())), int64_t(got.size()));
    thread.join();
    EXPECT_EQ(sender.written, int64_t(sender.data.size()));
    EXPECT_TRUE(got == sender.data);

    // And back the other way, with the bytes waiting announced first.
    ASSERT_EQ(server.write("pong", 4), 4);
    char buf[4];
    int64_t avail = -1;
    // The bytes may take a moment to arrive, so the count is polled for up to 60 seconds; the
    // start value -1 gets the loop going.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         avail < 4 && std::chrono::steady_clock::now() < until;)
    {
        ASSERT_TRUE(client.getBytesAvailable(avail));
        if (avail < 4)
            usleep(1000);
    }
    EXPECT_EQ(avail, 4);
    EXPECT_EQ(client.read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "pong");
    EXPECT_EQ(client.getError(), nullptr);
}

TEST(TCPStream, PeerClosesHalfwayAndWritesToAGonePeer)
{
    Listener listener;
    OS_TCPStream client;
    ASSERT_TRUE(client.connect(OS_SocketAddress(OS_IPAddress(theLoopback), listener.port())));
    OS_TCPStream server(listener.accept(), OS_SocketAddress());

    ASSERT_EQ(server.write("abcde", 5), 5);
    server.close();
    char buf[10];
    // A read cut short by the close still returns the 5 bytes that came, and the error tells why
    // there are not 10.
    EXPECT_EQ(client.read(buf, 10), 5);
    EXPECT_STREQ(client.getError(), "Remote machine closed connection");

    // Writing to the closed peer fails with the system's text; it does not
    // end the process.
    std::string big(1 << 20, 'x');
    int64_t n = 0;
    // The system may accept early writes before it learns that the peer is gone, so up to 20 are
    // tried until one falls short.
    for (int i = 0; i < 20 && n == 0; ++i)
        if (client.write(big.data(), int64_t(big.size())) < int64_t(big.size()))
            n = 1;
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(std::strcmp(client.getError(), std::strerror(EPIPE)) == 0 ||
                std::strcmp(client.getError(), std::strerror(ECONNRESET)) == 0)
        << client.getError();
}

TEST(TCPStream, ConnectRefused)
{
    uint16_t port;
    {
        // Leaving this scope closes the listener, which leaves a port number that was valid a
        // moment ago but has no listener.
        Listener gone;
        port = gone.port();
    }
    OS_TCPStream s;
    EXPECT_FALSE(s.connect(OS_SocketAddress(OS_IPAddress(theLoopback), port)));
    EXPECT_STREQ(s.getError(), std::strerror(ECONNREFUSED));
    EXPECT_EQ(s.getSocket(), -1);
    int64_t avail;
    EXPECT_FALSE(s.getBytesAvailable(avail));
}

} // namespace
