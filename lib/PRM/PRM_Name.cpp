/*
 * Builds name pairs and compares them part by part, label included.
 */
#include "PRM_Name.h"

PRM_Name::PRM_Name(const char *name, const char *label)
    : myName(name), myLabel(label)
{
}

bool
PRM_Name::operator==(const PRM_Name &other) const
{
    return myName.compare(other.myName) == 0 && myLabel.compare(other.myLabel) == 0;
}
