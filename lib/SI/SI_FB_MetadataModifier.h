#ifndef SI_FB_MetadataModifier_h
#define SI_FB_MetadataModifier_h

class PI_FileMgr;
class PI_Metadata;

// Lets a caller of the file browser add to the metadata of the chosen file
// (an image's size and format, say) before the browser shows it or hands
// it out. The browser never owns the modifier.
class SI_FB_MetadataModifier
{
public:
    SI_FB_MetadataModifier() = default;
    virtual ~SI_FB_MetadataModifier() = default;

    SI_FB_MetadataModifier(const SI_FB_MetadataModifier &) = delete;
    SI_FB_MetadataModifier &operator=(const SI_FB_MetadataModifier &) = delete;

    virtual void modifyMetadata(const char *fullPath, PI_Metadata *metadata,
                                PI_FileMgr *fileManager) = 0;
};

#endif
