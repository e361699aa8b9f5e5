#ifndef IV_ConverterTypeMenu_h
#define IV_ConverterTypeMenu_h

#include "SI_DynMenuList.h"

// The display-converter type menu: one item per registered converter type
// name, labelled with the label of the look-up-table plug-in of that name
// (null when none is loaded). The names are one process-wide list that
// the display-converter module fills. Main thread only.
class IV_ConverterTypeMenu : public SI_DynMenuList
{
public:
    IV_ConverterTypeMenu() = default;
    ~IV_ConverterTypeMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // Null past the names.
    static const char *getItemName(int index);

    static void addConverterType(const char *name);
    static void clearConverterTypes();
    static int getNumConverterTypes();
};

#endif
