#ifndef CE_BuiltIns_h
#define CE_BuiltIns_h

#include <cstdint>

// The curve editor's own plug-ins: "vonkcurve", the curve import and
// export plug-in of the files "*.vkc" and "*.vonkcurve". A file is the
// 24-byte header "// Vonk Curve Exporter\n\n" and then one line
// "name: text;\n" per curve; the curve texts travel unparsed.
class CE_BuiltIns
{
public:
    // Registers the plug-in with the plug-in manager; the manager's answer.
    static bool start();
    static void stop();

    // The header every curve file starts with, and its length.
    static const char *getHeader();
    static constexpr int HEADER_SIZE = 24;
    // The largest curve file read; a longer one is refused.
    static constexpr int64_t MAX_FILE_SIZE = int64_t(16) << 20;
};

#endif
