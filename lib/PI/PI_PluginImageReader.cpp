/*
 * Keeps an image format's descriptor on strings of its own; both callbacks are required, and a
 * missing one counts as failure.
 */
#include "PI_PluginImageReader.h"

PI_PluginImageReader::PI_PluginImageReader(const CPI_ImageReaderInfo &info)
    : PI_Plugin(info),
      myInfo(info),
      myExtensions(info.extensions)
{
    pointTexts(myInfo);
    myInfo.extensions = myExtensions.getText();
}

PI_PluginImageReader::~PI_PluginImageReader() = default;

bool
PI_PluginImageReader::initialize(bool reading)
{
    // The manager calls this first with 1 for reading, then with 0 for writing.
    return myInfo.initialize && myInfo.initialize(reading ? 1 : 0) == 1;
}

bool
PI_PluginImageReader::shutdown()
{
    return myInfo.cleanup && myInfo.cleanup() == 1;
}
