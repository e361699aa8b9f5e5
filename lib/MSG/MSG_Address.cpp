#include "MSG_Address.h"

#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

MSG_Address::NameResolver MSG_Address::nameResolver = nullptr;
MSG_Address::AddressNamer MSG_Address::addressNamer = nullptr;

// Leading white space, then decimal digits only, with a value that fits in
// 32 bits. A longer number is not an address: it must not wrap onto a small
// one that some interface holds.
static bool
msgParseAddressNumber(const char *text, uint32_t &out)
{
    while (std::isspace((unsigned char)*text))
        ++text;
    if (!std::isdigit((unsigned char)*text))
        return false;
    uint64_t value = 0;
    for (; *text; ++text)
    {
        if (!std::isdigit((unsigned char)*text))
            return false;
        value = value * 10 + uint64_t(*text - '0');
        if (value > UINT32_MAX)
            return false;
    }
    out = uint32_t(value);
    return true;
}

bool
MSG_Address::fromName(const char *text)
{
    myValue = 0;
    if (!text)
        return false;

    uint32_t number;
    if (msgParseAddressNumber(text, number))
    {
        myValue = number;
        return true;
    }

    if (nameResolver)
    {
        // Split a copy at "/", dropping the empty parts, so that leading,
        // trailing and doubled slashes do not matter.
        std::vector<char> copy(text, text + std::char_traits<char>::length(text) + 1);
        MSG_WordList parts;
        char *start = copy.data();
        for (char *p = copy.data();; ++p)
        {
            if (*p == '/' || *p == '\0')
            {
                bool last = (*p == '\0');
                *p = '\0';
                if (*start)
                    parts.push_back(start);
                if (last)
                    break;
                start = p + 1;
            }
        }
        MSG_Address resolved;
        if (!parts.empty() && nameResolver(parts, resolved))
        {
            myValue = resolved.myValue;
            return true;
        }
    }
    myValue = 0;
    return false;
}

void
MSG_Address::getName(UT_CharString &out) const
{
    if (addressNamer)
    {
        UT_CharString name;
        if (addressNamer(*this, name))
        {
            out.append(name);
            return;
        }
    }
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%u", myValue);
    out.append(digits);
}

void
MSG_Address::print(int level) const
{
    OSprintfIndented(level, "%d", int(myValue));
    if (addressNamer)
    {
        UT_CharString name;
        if (addressNamer(*this, name) && name.buffer())
            OSprintf(" (%s)", name.buffer());
    }
}
