// The built-in curve file reader "vonkcurve": the input is written to a
// scratch file, opened for import through the plug-in host, and every
// curve it names is read back, with one name the file does not hold.

#include "CE_BuiltIns.h"
#include "FuzzSupport.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string theFile;

void
removeFile()
{
    unlink(theFile.c_str());
}

bool
startUp()
{
    if (!OS_Env::start() || !MSG_Name::start() || !MSG_Queue::start() || !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::CURVEIO,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start() || !CE_BuiltIns::start())
        abort();
    char name[] = "/tmp/fuzz_curvesXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        abort();
    close(fd);
    theFile = name;
    atexit(removeFile);
    return true;
}
} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startUp();
    (void)started;
    fuzz::ErrorScope errors;
    FILE *out = fopen(theFile.c_str(), "wb");
    if (!out)
        abort();
    if (size && fwrite(data, 1, size, out) != size)
        abort();
    fclose(out);

    PI_Metadata file;
    file.setString("FILENAME", theFile.c_str());
    fpiSetRead(&file, 1);
    PI_CurveIDList ids;
    PI_CurveIO io("vonkcurve");
    if (!io.openImport(&file, &ids))
        return 0;
    for (int i = 0; i < ids.size(); ++i)
    {
        UT_CharString text;
        if (!io.importCurve(ids.get(i), text))
            abort();
        // Every text is the rest of one line: no line feed inside.
        if (text.buffer() && std::strchr(text.buffer(), '\n'))
            abort();
    }
    UT_CharString missing;
    io.importCurve("\n", missing);
    io.close();
    return 0;
}
