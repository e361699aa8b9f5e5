#ifndef PI_PluginFileImporter_h
#define PI_PluginFileImporter_h

#include "PI_ExtensionList.h"
#include "PI_Plugin.h"

// The registration record of a file importer. Registration calls the
// plug-in's initialisation (success: 1); removal calls its clean-up, which
// succeeds when it answers non-zero, and counts as failed when the plug-in
// has none.
class PI_PluginFileImporter : public PI_Plugin
{
public:
    explicit PI_PluginFileImporter(const CPI_FileImporterInfo &info);
    ~PI_PluginFileImporter() override;

    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_FileImporterInfo &getInfo() const { return myInfo; }

    const char *getExtensionText() const { return myExtensions.getText(); }
    int countExtensions() const { return myExtensions.count(); }
    const char *getExtension(int index) const { return myExtensions.get(index); }
    bool matchesExtension(const char *ext) const { return myExtensions.matches(ext); }

private:
    CPI_FileImporterInfo myInfo;
    PI_ExtensionList myExtensions;
};

#endif
