// The command-line option parser: the input is a list of words separated by
// NUL bytes. The selector byte sets the parser's flags, whether a second
// table of long options is added, and whether the first word is taken as
// the string of short option letters instead of a fixed one.

#include "FuzzSupport.h"
#include "UT_GetOpt.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

const UT_GetOptEntry theOptions[] = {
    {"tag", UT_GetOptBase::REQUIRED_ARG, 1000},
    {"tags", UT_GetOptBase::NO_ARG, 1001},
    {"processors", UT_GetOptBase::REQUIRED_ARG, 1002},
    {"help", UT_GetOptBase::NO_ARG, 1003},
    {"level", UT_GetOptBase::OPTIONAL_ARG, 1004},
    {"v", UT_GetOptBase::NO_ARG, 1005},
    {"", UT_GetOptBase::OPTIONAL_ARG, 1006},
    {nullptr, 0, 0}};
const UT_GetOptEntry theMore[] = {
    {"tally", UT_GetOptBase::NO_ARG, 1010},
    {"level", UT_GetOptBase::NO_ARG, 1011},
    {"verbose", UT_GetOptBase::OPTIONAL_ARG, 1012},
    {nullptr, 0, 0}};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    // Every word its own block, so that reading past one shows.
    std::vector<std::vector<char>> blocks;
    for (size_t at = 0; at <= in.text.size();)
    {
        size_t end = in.text.find('\0', at);
        if (end == std::string::npos)
            end = in.text.size();
        blocks.emplace_back(in.text.begin() + long(at), in.text.begin() + long(end));
        blocks.back().push_back('\0');
        at = end + 1;
    }
    std::vector<const char *> words;
    for (const std::vector<char> &b : blocks)
        words.push_back(b.data());

    const char *shortOptions = "ab:hvt:";
    size_t first = 0;
    if ((in.selector & 8) && !words.empty())
        shortOptions = words[first++];

    UT_GetOpt opt(theOptions, shortOptions, in.selector % 3);
    if (in.selector & 4)
        opt.addOptions(theMore, "q:");
    const int count = int(words.size() - first);
    opt.setArgs(count, words.data() + first);

    // Every option takes at least one letter of the words, so a parse that
    // goes on longer than that has stopped moving.
    const size_t bound = in.text.size() + words.size() + 2;
    size_t steps = 0;
    for (int r; (r = opt.getNextOption()) != -1 && r != -2;)
    {
        if (++steps > bound || opt.getIndex() < 0 || opt.getIndex() > count)
            abort();
        if (const char *arg = opt.getArgument())
            (void)strlen(arg);
    }
    while (const char *word = opt.getNextArgument())
        (void)strlen(word);
    return 0;
}
