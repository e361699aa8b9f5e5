#ifndef SI_FB_ExtensionList_h
#define SI_FB_ExtensionList_h

// What a caller of the file browser puts in its extension menu: the
// entries, each with a label, its patterns ("*.vonk, *.cvonk"; null for
// none), the format behind it (null when it stands for no single format)
// and the filter that decides which files it lists. The extension is the
// text after the name's last ".", null when there is none. The browser owns
// the list it is given.
class SI_FB_ExtensionList
{
public:
    SI_FB_ExtensionList() = default;
    virtual ~SI_FB_ExtensionList() = default;

    SI_FB_ExtensionList(const SI_FB_ExtensionList &) = delete;
    SI_FB_ExtensionList &operator=(const SI_FB_ExtensionList &) = delete;

    virtual int getNumExtensions() = 0;
    virtual const char *getLabel(int entry) = 0;
    virtual const char *getExtensionPatterns(int entry) = 0;
    virtual const char *getFormatName(int entry) = 0;
    virtual bool accepts(int entry, const char *fileName, const char *extension) = 0;
};

#endif
