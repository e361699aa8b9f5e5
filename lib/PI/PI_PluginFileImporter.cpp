/*
 * Keeps a file importer's descriptor on strings of its own and runs its callbacks, each with its
 * own rule for success.
 */
#include "PI_PluginFileImporter.h"

PI_PluginFileImporter::PI_PluginFileImporter(const CPI_FileImporterInfo &info)
    : PI_Plugin(info),
      myInfo(info),
      myExtensions(info.extensions)
{
    pointTexts(myInfo);
    myInfo.extensions = myExtensions.getText();
}

PI_PluginFileImporter::~PI_PluginFileImporter() = default;

bool
PI_PluginFileImporter::initialize(bool)
{
    return !myInfo.initialize || myInfo.initialize() == 1;
}

bool
PI_PluginFileImporter::shutdown()
{
    // An answer of 2 passes here but would fail initialize(), which wants exactly 1.
    return myInfo.cleanup && myInfo.cleanup() != 0;
}
