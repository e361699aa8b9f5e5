#ifndef PI_PluginCurveIO_h
#define PI_PluginCurveIO_h

#include "PI_ExtensionList.h"
#include "PI_Plugin.h"

// The registration record of a curve file format. Registration calls the
// plug-in's initialisation, removal its clean-up; each succeeds when it
// answers 1.
class PI_PluginCurveIO : public PI_Plugin
{
public:
    explicit PI_PluginCurveIO(const CPI_CurveIOInfo &info);
    ~PI_PluginCurveIO() override;

    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_CurveIOInfo &getInfo() const { return myInfo; }

    const char *getExtensionText() const { return myExtensions.getText(); }
    int countExtensions() const { return myExtensions.count(); }
    const char *getExtension(int index) const { return myExtensions.get(index); }
    bool matchesExtension(const char *ext) const { return myExtensions.matches(ext); }

private:
    CPI_CurveIOInfo myInfo;
    PI_ExtensionList myExtensions;
};

#endif
