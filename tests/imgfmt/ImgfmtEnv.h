#ifndef ImgfmtEnv_h
#define ImgfmtEnv_h

// The image-format plug-ins as the system loads them: a fresh plug-in
// manager with the two shared objects of the build tree, a scratch
// directory, the errors raised on the calling thread, and small helpers to
// write and read files through the plug-ins and to make test images.

#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "vonk_plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class PI_EvalContext;
class PI_ImageReader;

namespace imgfmt
{

// Bytes of one sample.
int sampleBytes(int bits);

// Pseudo-random samples for an image: any byte for 8 and 16 bits, floats
// from -10 to 10 with fractions for 32 bits.
std::vector<unsigned char> pattern(int width, int height, int channels, int bits,
                                   unsigned seed);

// An image record over `data`, top row first, rows of width + padding
// pixels.
CPI_Image record(int width, int height, int x, int y, int channels, int bits, void *data,
                 int padding = 0);

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &bytes);

// A file opened through a plug-in for reading or for writing, with the
// host's image-reader handle, as the image-reading and image-writing
// operations do.
class FormatFile
{
public:
    FormatFile();
    ~FormatFile();

    FormatFile(const FormatFile &) = delete;
    FormatFile &operator=(const FormatFile &) = delete;

    // Opens `path` with the named plug-in; the plug-in's description of
    // the image lands in info(). A device named here moves the bytes instead
    // of the built-in one.
    bool openRead(const char *format, const std::string &path, const char *device = nullptr);
    // Opens `path` for an image of that size, channels and depth; a
    // `premultiplied` of 0 or 1 is handed over in the image's metadata,
    // -1 hands nothing. The plug-in reads its parameters from `context`,
    // else from their defaults.
    bool openWrite(const char *format, const std::string &path, int width, int height,
                   int channels, int bits, int premultiplied = -1,
                   PI_EvalContext *context = nullptr);
    bool readRegion(CPI_Image &image);
    bool readLines(CPI_Image &image);
    bool writeRegion(CPI_Image &image);
    bool close();

    PI_Metadata *info() const { return myInfo; }

private:
    bool open(const char *format, const std::string &path, bool reading,
              PI_EvalContext *context, const char *device = nullptr);

    PI_Metadata *myFile = nullptr;
    PI_Metadata *myInfo = nullptr;
    PI_ImageReader *myReader = nullptr;
};

// Writes a whole image through a plug-in; true when every step succeeded.
bool writeImage(const char *format, const std::string &path, int width, int height,
                int channels, int bits, const std::vector<unsigned char> &pixels,
                int premultiplied = -1, PI_EvalContext *context = nullptr);

// Reads a whole image through a plug-in, in one region or one line at a
// time from the top, through the named device or the built-in one; empty
// when a step failed.
std::vector<unsigned char> readImage(const char *format, const std::string &path, bool lines,
                                     const char *device = nullptr);

// Per test: the plug-in manager with both plug-ins, a scratch directory
// and the calling thread's errors.
class Env : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The path of a file of that name in the scratch directory.
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    // The messages raised since the last call.
    std::vector<std::string> takeErrors();
    // Blocks allocated through the host and not yet freed.
    static int trackedBlocks();
    // Files the plug-ins hold open.
    static int openFiles();

    std::string myDir;
    UT_ErrorList myErrors;
};

} // namespace imgfmt

#endif
