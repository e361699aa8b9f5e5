#ifndef PJ_Settings_h
#define PJ_Settings_h

#include "PJ_ScaleFactor.h"
#include "PREF_Cache.h"
#include "UT_CharString.h"
#include "UT_UserTime.h"

#include <vector>

class PREF_Group;

// The settings of one project that are not node parameters: time display,
// default full size, thumbnail size, proxy and thumbnail scale factors and
// the preview defaults. They are the preference group "<project>/Settings";
// the cache keeps typed copies and posts PJ_Notify messages to its
// listeners when values that views show change.
class PJ_Settings : public PREF_Cache
{
public:
    explicit PJ_Settings(const char *projectName);
    ~PJ_Settings() override;

    // Re-reads the group; see the class comment.
    void prefChanged() override;

    const UT_UserTime &getUserTime() const { return myUserTime; }
    void getDefaultFullSize(int &w, int &h) const { w = myFullW; h = myFullH; }
    void getThumbnailSize(int &w, int &h) const { w = myThumbW; h = myThumbH; }
    int getPreviewQuality() const { return myPreviewQuality; }
    unsigned getPreviewSizeIndex() const { return myPreviewSize; }
    // 1 and "Full" for index 0, else the proxy scale factor index - 1.
    float getPreviewScale() const;
    const char *getPreviewSizeName() const;

    // Proxy scale factors, largest first; 0 or null outside the list.
    unsigned getNumScaleFactors() const { return unsigned(myScales.size()); }
    float getScaleFactor(unsigned i) const;
    const char *getScaleFactorName(unsigned i) const;
    // Thumbnail scale factors in group order; 0 or null outside the list.
    unsigned getNumThumbnailScaleFactors() const { return unsigned(myThumbScales.size()); }
    float getThumbnailScaleFactor(unsigned i) const;
    const char *getThumbnailScaleFactorName(unsigned i) const;
    // 0 for "Full", a null name or a name of no proxy factor; else 1 + the
    // position of the first proxy factor of that name.
    unsigned findPreviewSize(const char *name) const;

    // These write the preference group, so that the change is saved.
    void setUserTime(const UT_UserTime &time);
    void setDefaultFullSize(int w, int h);
    void setThumbnailSize(int w, int h);

    // These change only the cached value, until the next read of the group.
    void setPreviewQuality(int quality);
    // False (nothing changed) for an index above the number of factors.
    bool setPreviewSize(unsigned index);
    bool setPreviewSize(const char *name);

private:
    PREF_Group *findGroup() const;
    void notify(int code);
    void setPair(int w, int h, int &cw, int &ch, const char *xName, const char *yName,
                 int code);

    UT_CharString myProjectName;
    UT_CharString myPath;
    int myFullW = -1;   // -1: not read yet, so the first read stores it
    int myFullH = -1;
    int myThumbW = -1;
    int myThumbH = -1;
    std::vector<PJ_ScaleFactor> myScales;
    std::vector<PJ_ScaleFactor> myThumbScales;
    UT_UserTime myUserTime;
    int myPreviewQuality = 2;
    unsigned myPreviewSize = 0;
};

#endif
