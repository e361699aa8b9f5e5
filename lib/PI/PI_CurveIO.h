#ifndef PI_CurveIO_h
#define PI_CurveIO_h

#include "UT_CharString.h"

class PI_CurveIDList;
class PI_Metadata;
class PI_PluginCurveIO;

// A handle on a curve-file plug-in: its registration record, its callbacks
// and the handle the plug-in returned for the file it opened. Callers close
// it before they destroy it.
class PI_CurveIO
{
public:
    // Prints "Curve IO Plugin '%s' doesn't exist or is invalid\n" for a
    // name no curve plug-in has.
    explicit PI_CurveIO(const char *name);
    explicit PI_CurveIO(PI_PluginCurveIO *record);
    virtual ~PI_CurveIO();

    PI_CurveIO(const PI_CurveIO &) = delete;
    PI_CurveIO &operator=(const PI_CurveIO &) = delete;

    bool isValid() const { return myRecord != nullptr; }
    bool isOpen() const { return myHandle != nullptr; }
    PI_PluginCurveIO *getRecord() const { return myRecord; }

    // The plug-in fills the list with the ids of the curves in the file.
    bool openImport(PI_Metadata *file, PI_CurveIDList *ids);
    // The curve's text form; "No import function provided!" is reported
    // when the plug-in cannot import.
    bool importCurve(const char *id, UT_CharString &result);
    // The list names the curves to be written.
    bool openExport(PI_Metadata *file, PI_CurveIDList *ids);
    bool exportCurve(const char *id, const char *curve);
    bool close();

private:
    PI_PluginCurveIO *myRecord = nullptr;
    void *myHandle = nullptr;
};

#endif
