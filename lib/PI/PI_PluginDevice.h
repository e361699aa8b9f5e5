#ifndef PI_PluginDevice_h
#define PI_PluginDevice_h

#include "PI_Plugin.h"

// The registration record of a device that opens, reads and writes files.
class PI_PluginDevice : public PI_Plugin
{
public:
    explicit PI_PluginDevice(const CPI_DeviceInfo &info);
    ~PI_PluginDevice() override;

    const CPI_DeviceInfo &getInfo() const { return myInfo; }

private:
    CPI_DeviceInfo myInfo;
};

#endif
