#ifndef COP_Table_h
#define COP_Table_h

#include "OP_CreatorTable.h"

#include <vector>

// The one table of image node types, made and filled with the built-in
// types when the image-node layer starts; node plug-ins add theirs after.
class COP_Table : public OP_CreatorTable
{
public:
    COP_Table() = default;
    ~COP_Table() override;

    // Null before create and after destroy.
    static COP_Table *get() { return theTable; }
    // Makes the table and registers the built-in types in their fixed
    // order; false when the table cannot be made.
    static bool create();
    static void destroy();

    // One type's registration: makes its creator and adds it to the table.
    typedef void (*Registration)();
    // The built-in registrations in their order.
    static const std::vector<Registration> &getRegistrations();

private:
    static COP_Table *theTable;
};

#endif
