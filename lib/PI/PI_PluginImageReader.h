#ifndef PI_PluginImageReader_h
#define PI_PluginImageReader_h

#include "PI_ExtensionList.h"
#include "PI_Plugin.h"
#include "PRM_DeclList.h"

// The registration record of an image file format: its descriptor, its
// extensions and the two parameter sets it declares, one for reading and
// one for writing (its initialisation runs once for each).
class PI_PluginImageReader : public PI_Plugin
{
public:
    explicit PI_PluginImageReader(const CPI_ImageReaderInfo &info);
    ~PI_PluginImageReader() override;

    // Calls the plug-in's initialisation for the reading (true) or the
    // writing (false) parameters; true when it answers 1.
    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_ImageReaderInfo &getInfo() const { return myInfo; }
    PRM_DeclList &getInputDeclarations() { return myInputDeclarations; }
    const PRM_DeclList &getInputDeclarations() const { return myInputDeclarations; }
    PRM_DeclList &getOutputDeclarations() { return myOutputDeclarations; }
    const PRM_DeclList &getOutputDeclarations() const { return myOutputDeclarations; }

    const char *getExtensionText() const { return myExtensions.getText(); }
    int countExtensions() const { return myExtensions.count(); }
    const char *getExtension(int index) const { return myExtensions.get(index); }
    bool matchesExtension(const char *ext) const { return myExtensions.matches(ext); }

private:
    CPI_ImageReaderInfo myInfo;
    PI_ExtensionList myExtensions;
    PRM_DeclList myInputDeclarations;
    PRM_DeclList myOutputDeclarations;
};

#endif
