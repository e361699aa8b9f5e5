// The built-in curve file reader "vonkcurve": the input is written to a
// scratch file, opened for import through the plug-in host, and every
// curve it names is read back, with one name the file does not hold.
// Whatever the input, every block the plug-in allocates is freed again.

#include "CE_BuiltIns.h"
#include "FuzzSupport.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_HostFunctions.h"
#include "PI_MemoryTracker.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool
startUp()
{
    if (!OS_Env::start() || !MSG_Name::start() || !MSG_Queue::start() || !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::CURVEIO,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start() || !CE_BuiltIns::start())
        abort();
    return true;
}
} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startUp();
    (void)started;
    static const fuzz::ScratchFile file("fuzz_curves");
    fuzz::ErrorScope errors;
    file.put(data, size);
    const int blocks = PI_MemoryTracker::get().countRecords();
    {
        PI_Metadata md;
        md.setString("FILENAME", file.path());
        fpiSetRead(&md, 1);
        PI_CurveIDList ids;
        PI_CurveIO io("vonkcurve");
        if (io.openImport(&md, &ids))
        {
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
        }
    }
    if (PI_MemoryTracker::get().countRecords() != blocks)
        abort();
    return 0;
}
