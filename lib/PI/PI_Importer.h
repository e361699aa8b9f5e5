#ifndef PI_Importer_h
#define PI_Importer_h

class PI_OpenFile;
class PI_PluginFileImporter;

// A handle on a file-importer plug-in: asks whether it can import an open
// file and runs the import. Neither call gets private data; the caller
// makes its importer context current around the import.
class PI_Importer
{
public:
    // Prints "File Importer Plugin '%s' doesn't exist or is invalid\n" for
    // a name no file importer has.
    explicit PI_Importer(const char *name);
    explicit PI_Importer(PI_PluginFileImporter *record);
    virtual ~PI_Importer();

    PI_Importer(const PI_Importer &) = delete;
    PI_Importer &operator=(const PI_Importer &) = delete;

    bool isValid() const { return myRecord != nullptr; }
    PI_PluginFileImporter *getRecord() const { return myRecord; }

    // False without the plug-in's callback.
    bool canImport(void *value, PI_OpenFile *file);
    bool import(void *value, PI_OpenFile *file);

private:
    PI_PluginFileImporter *myRecord = nullptr;
};

#endif
