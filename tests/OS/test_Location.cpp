// Whether a location a browser is asked to show can be reached: files that
// can be read, web hosts that accept a connection on their port (here only
// ports of this machine), and the reason given when not.

#include "OS_Location.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on a free port of the loopback address.
struct Listener
{
    int fd = -1;
    int port = 0;
    explicit Listener(bool listening)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr *>(&at), &length) != 0 ||
            (listening && listen(fd, 1) != 0))
            return;
        port = ntohs(at.sin_port);
    }
    ~Listener()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

TEST(Location, ReachableOrWhyNot)
{
    char dirTemplate[] = "/tmp/vonk_location_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate, page = dir + "/index.html";
    std::ofstream(page) << "<html></html>\n";
    Listener open(true), shut(false);
    ASSERT_NE(open.port, 0);
    ASSERT_NE(shut.port, 0);
    const std::string openPort = std::to_string(open.port);
    const std::string shutPort = std::to_string(shut.port);

    const struct
    {
        std::string location;
        bool reached;
        std::string why;
    } cases[] = {
        {"file://" + page, true, ""},
        {"file://" + dir + "/missing.html", false,
         "the file '" + dir + "/missing.html' cannot be read (No such file or directory)"},
        {"http://127.0.0.1:" + openPort + "/vonk/2.2/manual/", true, ""},
        {"http://user@127.0.0.1:" + openPort, true, ""},
        // Bound but not listening: the connection is refused.
        {"http://127.0.0.1:" + shutPort + "/manual/", false,
         "nothing answers at 127.0.0.1 port " + shutPort + " (Connection refused)"},
        {"http://127.0.0.1:80x/", false, "'http://127.0.0.1:80x/' names no host and port"},
        {"http:///manual/", false, "'http:///manual/' names no host and port"},
        // Not checked.
        {"ftp://example.invalid/manual.html", true, ""},
    };
    for (const auto &c : cases)
    {
        std::string why;
        EXPECT_EQ(OSlocationReachable(c.location.c_str(), why), c.reached) << c.location;
        EXPECT_EQ(why, c.why) << c.location;
    }
    unlink(page.c_str());
    rmdir(dir.c_str());
}
