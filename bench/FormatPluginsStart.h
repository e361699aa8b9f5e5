// Starts the plug-in layer with the built-in devices and file managers and
// loads the image-format plug-ins named (`<name>.so` in the folder given),
// for the benchmarks that read and write image files through them.
// Answers whether all started and each format's image reader is there.

#pragma once

#include "IM_Op.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"

#include <initializer_list>
#include <string>

inline bool
startFormatPlugins(const char *folder, std::initializer_list<const char *> formats)
{
    if (!OS_Env::start() || !MSG_Name::start() || !MSG_Queue::start() || !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::IMAGEREADER,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start() || !IM_Op::start(1))
        return false;
    PI_PluginMgr::FileList files;
    for (const char *format : formats)
        files.emplace_back((std::string(folder) + "/" + format + ".so").c_str());
    if (!PI_PluginMgr::get()->initialize(files))
        return false;
    for (const char *format : formats)
        if (!PI_PluginMgr::get()->findImageReader(format))
            return false;
    return true;
}
