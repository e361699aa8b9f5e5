#ifndef PI_Plugin_h
#define PI_Plugin_h

#include "UT_CharString.h"
#include "vonk_plugin.h"

class PI_PluginSO;

// The registration record of one plug-in: the six texts of its descriptor
// in strings of its own, the library it came from, and in each subclass a
// mirror of the descriptor whose texts point at those strings, so that the
// host calls the plug-in's callbacks through the mirror.
//
// Records are made by the registration host functions (or by built-ins from
// descriptors of their own), owned by the plug-in manager's tables and never
// copied.
class PI_Plugin
{
public:
    virtual ~PI_Plugin();

    PI_Plugin(const PI_Plugin &) = delete;
    PI_Plugin &operator=(const PI_Plugin &) = delete;

    // The address of the hook through which this kind's buttons reach their
    // commands; null for kinds without buttons.
    virtual void **getButtonHook();
    virtual bool addButton(const UT_CharString &name, CPI_ButtonFunc command);
    virtual CPI_ButtonFunc findButton(const UT_CharString &name);
    // Called when the record is registered and when it is removed.
    virtual bool initialize(bool reading);
    virtual bool shutdown();

    // The texts; null where the descriptor had none.
    const char *getName() const { return myName.buffer(); }
    const char *getLabel() const { return myLabel.buffer(); }
    const char *getVendor() const { return myVendor.buffer(); }
    const char *getVersion() const { return myVersion.buffer(); }
    const char *getHelpFile() const { return myHelpFile.buffer(); }
    const char *getExtra() const { return myExtra.buffer(); }

    // Links the record to the library it came from (null: none); the
    // library counts its live records.
    void setLibrary(PI_PluginSO *library);
    PI_PluginSO *getLibrary() const { return myLibrary; }
    // The interface version of the library, 0 without one.
    int getInterfaceVersion() const;

protected:
    // Copies the six texts of the descriptor.
    template <typename Info>
    explicit PI_Plugin(const Info &info)
        : PI_Plugin(info.name, info.label, info.vendor, info.version, info.helpFile, info.extra)
    {
    }
    // Points the texts of a subclass's descriptor mirror at the copies.
    template <typename Info>
    void pointTexts(Info &mirror) const
    {
        mirror.name = getName();
        mirror.label = getLabel();
        mirror.vendor = getVendor();
        mirror.version = getVersion();
        mirror.helpFile = getHelpFile();
        mirror.extra = getExtra();
    }

private:
    PI_Plugin(const char *name, const char *label, const char *vendor, const char *version,
              const char *helpFile, const char *extra);

    UT_CharString myName;
    UT_CharString myLabel;
    UT_CharString myVendor;
    UT_CharString myVersion;
    UT_CharString myHelpFile;
    UT_CharString myExtra;
    PI_PluginSO *myLibrary = nullptr;
};

#endif
