#ifndef SI_ColorPaletteCache_h
#define SI_ColorPaletteCache_h

#include "PREF_Cache.h"
#include "PREF_Template.h"
#include "UT_CharString.h"
#include "UT_Color.h"

#include <vector>

class PREF_Group;
class PREF_Value;

// A short list of user-editable colours kept as colour preferences of the
// current project. Before any project is named the palette's group sits
// under "__tmpName/Current Colors"; setProjectName moves it to
// "<project>/Current Colors/<palette>". Callers index the entries freely:
// the index wraps by the number of entries. A palette without entries
// answers magenta.
class SI_ColorPaletteCache : public PREF_Cache
{
public:
    struct Entry
    {
        std::vector<float> myComponents;
        UT_Color myColor;    // RGB
        UT_Color myContrast; // HSV
    };

    SI_ColorPaletteCache(const PREF_Template &groupTemplate, bool growable, bool settable);
    ~SI_ColorPaletteCache() override;

    void setProjectName(const char *name);
    const char *getProjectName() const { return myProjectName.buffer() ? myProjectName.buffer() : ""; }
    // The group the palette reads; empty after an empty project name.
    const char *getPalettePath() const { return myPalettePath.buffer() ? myPalettePath.buffer() : ""; }
    const char *getPaletteName() const;

    // Rebuilds the entries from the group at the palette path.
    void prefChanged() override;

    unsigned getNumColors() const { return unsigned(myEntries.size()); }
    const Entry &getEntry(unsigned index) const;
    const UT_Color &getColor(unsigned index, bool contrast) const;

    // Write the item "Color<index + 1>" when it differs; an index beyond
    // the group's items is refused with a warning.
    void setColor(unsigned index, const std::vector<float> &components);
    void setColor(unsigned index, const UT_Color &color);
    // Append "Color<count + 1>" with the colour as its default.
    void addColor(const std::vector<float> &components);
    void addColor(const UT_Color &color);

    static void makeContrastColor(UT_Color &color);

    // The entry of a component list: the reduced RGB colour and its
    // contrast colour.
    static Entry makeEntry(const std::vector<float> &components);
    static const Entry &getDefaultEntry();
    // The numbers after the space name of a colour text, up to the first
    // unreadable one; false when there was one, or no text.
    static bool readComponents(const char *text, std::vector<float> &out);
    // "RGB" and each component with "%g".
    static void formatComponents(const std::vector<float> &components, UT_CharString &out);
    // A colour declaration of the palette group: type 6, flags 8.
    static PREF_Template colorTemplate(const char *name, const char *label, const char *def);

protected:
    PREF_Group *findPaletteGroup() const;
    std::vector<Entry> &entries() { return myEntries; }

private:
    void addColorText(const char *text);
    // The value of the item for setColor, or null (with the reason).
    PREF_Value *settableValue(unsigned index);

    UT_CharString myProjectName;
    UT_CharString myPalettePath;
    PREF_Template myTemplate;
    bool myGrowable;
    bool mySettable;
    std::vector<Entry> myEntries;
};

#endif
