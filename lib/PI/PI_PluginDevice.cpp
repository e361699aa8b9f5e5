/*
 * Copies a device descriptor and redirects its texts to the record's strings.
 */
#include "PI_PluginDevice.h"

PI_PluginDevice::PI_PluginDevice(const CPI_DeviceInfo &info)
    : PI_Plugin(info),
      myInfo(info)
{
    pointTexts(myInfo);
}

PI_PluginDevice::~PI_PluginDevice() = default;
