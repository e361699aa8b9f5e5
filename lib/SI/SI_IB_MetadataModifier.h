#ifndef SI_IB_MetadataModifier_h
#define SI_IB_MetadataModifier_h

#include "SI_FB_MetadataModifier.h"
#include "UT_CharString.h"

class IS_ImgSource;
class IS_ImgSourceDisk;

// Opens the file the browser chose with an image source and adds what
// only the image can tell (format, size, depth, the reader's own entries)
// to its metadata. Errors of the reading are collected privately and
// dropped. The source stays open for the information panel, which takes
// it over for the thumbnails.
class SI_IB_MetadataModifier : public SI_FB_MetadataModifier
{
public:
    SI_IB_MetadataModifier();
    ~SI_IB_MetadataModifier() override;

    void modifyMetadata(const char *fullPath, PI_Metadata *metadata,
                        PI_FileMgr *fileManager) override;
    // The format the caller's node chose (null for automatic); kept only.
    void setFormatName(const char *name) { myFormatName = name ? name : ""; }
    const char *getFormatName() const { return myFormatName.buffer() ? myFormatName.buffer() : ""; }

    IS_ImgSourceDisk *getSource() const { return mySource; }
    // Hands the source over (null when none); the modifier then holds none.
    IS_ImgSource *takeSource();

private:
    IS_ImgSourceDisk *mySource = nullptr;
    UT_CharString myFormatName;
};

#endif
