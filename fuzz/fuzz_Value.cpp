// The typed value's text forms: the display form with and without the type
// name, the (type, value) word pair, and the file form of what was read.

#include "FuzzSupport.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <cstdlib>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    const bool withType = in.selector & 1;

    UT_Value value;
    if (in.selector & 2)
    {
        // Start from a defined value: reading replaces its type.
        static const UT_Value::Type types[] = {UT_Value::FLOAT, UT_Value::INT,
                                               UT_Value::STRING, UT_Value::BOOL,
                                               UT_Value::FLOATVEC, UT_Value::INTVEC};
        value = UT_Value(types[(in.selector >> 2) % 6]);
    }
    if (value.fromString(in.text.c_str(), withType))
    {
        // What was read shows, saves and reads back as a value of its type
        // (a vector without a block shows as nothing, which does not read).
        UT_CharString shown;
        value.toString(shown, true);
        UT_Value again;
        const bool blockless = (value.getType() == UT_Value::FLOATVEC ||
                                value.getType() == UT_Value::INTVEC) &&
                               value.getVectorSize() == 0;
        if (!again.fromString(shown.buffer() ? shown.buffer() : "", true) && !blockless)
            abort();
        if (again.getType() != value.getType())
            abort();
        UT_StrStream file;
        value.save(file, true);
        UT_Value copy(value);
        copy = value;
    }

    // The same text as the (type, value) pair of the file forms.
    std::vector<char> words(in.text.begin(), in.text.end());
    words.push_back('\0');
    std::vector<char *> split;
    UTsplitWords(words.data(), split);
    UT_Value pair;
    pair.fromStrings(split);
    return 0;
}
