#include "FRD_PrefReader.h"

#include "FRD_Value.h"

#include <cfloat>
#include <cstring>

FRD_PrefReader::~FRD_PrefReader() = default;

void
FRD_PrefReader::setWholeNumber(const char *name, const FRD_Value &value)
{
    int n = 0;
    if (value.toInt(n))
    {
        setInt(name, n);
        return;
    }
    const char *text = value.getCText() ? value.getCText() : "";
    const char *digits = text + (*text == '-' || *text == '+');
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits))
    {
        // Another form (a hexadecimal text, say) reads as 0, as before.
        setInt(name, 0);
        return;
    }
    float x = 0.0f;
    if (!value.toFloat(x))
        x = *text == '-' ? -FLT_MAX : FLT_MAX;
    setFloat(name, x);
}
