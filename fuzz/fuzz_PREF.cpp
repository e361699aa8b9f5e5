// The preference-file reader: a text read through the sectioned-text
// grammar into a fresh preference tree. Odd selector bytes first declare a
// few groups and values of every type; bit 1 makes the reader's names
// relative to "User Interface" instead of full paths. What was read is then
// announced (the queue is drained) and written in the preference file form.

#include "FRD_Reader.h"
#include "FuzzSupport.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "UT_StrStream.h"

#include <cstdlib>

namespace
{

PREF_Template
value(const char *name, int type, const PRM_DeclDefault &def)
{
    return PREF_Template(name, "", type, def, PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

PREF_Template
group(const char *name, const PREF_Template::List &children = PREF_Template::List())
{
    return PREF_Template(name, "", PREF_Template::GROUP, children, PREF_Template::FLAGS_NONE);
}

void
declare()
{
    PREF_Template::List sheet = {
        value("Grid Size", PREF_Template::INT, PRM_DeclDefault(10)),
        value("Zoom", PREF_Template::FLOAT, PRM_DeclDefault(1.0f)),
        value("Straight Lines", PREF_Template::TOGGLE, PRM_DeclDefault(false)),
        value("Icon File", PREF_Template::PATH, PRM_DeclDefault(UT_Value("a.png"))),
        value("Names", PREF_Template::STRING_LIST, PRM_DeclDefault(UT_Value("a b"))),
        value("Colour", PREF_Template::COLOR, PRM_DeclDefault(UT_Value("RGB 1 0 0"))),
        value("Other", PREF_Template::OTHER, PRM_DeclDefault(UT_Value("x"))),
        value("Title", PREF_Template::STRING, PRM_DeclDefault(UT_Value("t"))),
    };
    PREF_Template::List ui = {group("Worksheet", sheet), group("Paths")};
    PREF_Manager::get()->addRootGroup(group("User Interface", ui));
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool named = MSG_Name::start();
    (void)named;
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    if (!MSG_Queue::start() || !PREF_Manager::start())
        abort();
    if (in.selector & 1)
        declare();

    UT_StrStream stream;
    stream.setData(in.text.data(), int64_t(in.text.size()));
    {
        PREF_Reader full;
        PREF_Reader relative("User Interface");
        FRD_Reader::readSection(stream, nullptr, (in.selector & 2) ? &relative : &full,
                                nullptr);
    }
    MSG_Queue::get()->dispatch(0);

    UT_StrStream out;
    PREF_Manager::get()->saveGroup("User Interface", false, false, 0, out);
    PREF_Manager::get()->saveGroup("User Interface", true, true, 1, out);
    PREF_Manager::stop();
    MSG_Queue::stop();
    return 0;
}
