/*
 * A plug-in for the front-end tests: two image formats, a script option
 * that writes its node into the project through the open file it is given
 * and hands out the node's name, and an attempt to take the name of a
 * built-in command.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <string.h>

/* Supplies fixed callbacks and registers them as two image formats and three script options.
   rpiPluginInit fills one reader and one option structure and reuses each, changing only some
   members between registrations. handOut checks its arguments, writes a node to the open file and
   returns the node's name in newly allocated memory; oddName only returns a name, and never just
   fails. */
static int
succeed(void)
{
    return 1;
}

static int
initReader(int reading)
{
    (void)reading;
    return 1;
}

static int
handOut(PI_OpenFile *file, const char *previous, unsigned count, const char *const *arguments,
        char **newNode)
{
    static const char name[] = "pluginnode";
    static const char node[] = "pluginnode = invert( node1 )\n{\n}\n\n";
    if (!file)
    {
        fpiError("testopt got no file");
        return 0;
    }
    /* The count is tested first, so arguments[0] is read only when it exists, and previous is
       checked for null before it is compared. */
    if (count != 1 || strcmp(arguments[0], "-1") != 0 || !previous ||
        strcmp(previous, "node1") != 0)
    {
        fpiError("testopt got the wrong arguments");
        return 0;
    }
    /* sizeof counts the terminating null, so 1 is subtracted to keep it out of the file. */
    if (fpiWrite(file, node, (int64_t)(sizeof(node) - 1)) != (int64_t)(sizeof(node) - 1))
    {
        fpiError("testopt could not write its node");
        return 0;
    }
    *newNode = (char *)fpiInternalAlloc(sizeof(name), __FILE__, __LINE__);
    /* Copies the terminator too: 11 bytes for the 10 letters of the name. */
    memcpy(*newNode, name, sizeof(name));
    return 1;
}

/* Hands out a name that is no identifier. */
static int
oddName(PI_OpenFile *file, const char *previous, unsigned count, const char *const *arguments,
        char **newNode)
{
    static const char name[] = "odd name; }";
    (void)file, (void)previous, (void)count, (void)arguments;
    *newNode = (char *)fpiInternalAlloc(sizeof(name), __FILE__, __LINE__);
    memcpy(*newNode, name, sizeof(name));
    return 1;
}

static int
never(PI_OpenFile *file, const char *previous, unsigned count, const char *const *arguments,
      char **newNode)
{
    (void)file, (void)previous, (void)count, (void)arguments, (void)newNode;
    /* Leaves newNode untouched and records no message. */
    return 0;
}

CPI_EXPORT int
rpiPluginInit(void)
{
    CPI_ImageReaderInfo reader;
    CPI_ScriptOptionInfo option;

    /* Members not assigned below stay zero or null. */
    memset(&reader, 0, sizeof(reader));
    reader.name = "testfmt";
    reader.label = "Test Format";
    reader.initialize = initReader;
    reader.cleanup = succeed;
    reader.capabilities = 1;
    reader.extensions = "tst";
    fpiRegisterImageReader(&reader);
    /* Callbacks, capabilities and the extension "tst" carry over, so both formats claim the same
       files. */
    reader.name = "another";
    reader.label = "Another Format";
    fpiRegisterImageReader(&reader);

    memset(&option, 0, sizeof(option));
    option.name = "testopt";
    option.label = "Test Option";
    option.initialize = succeed;
    option.cleanup = succeed;
    option.command = handOut;
    option.usage = "--testopt <minus_one>";
    fpiRegisterScriptOption(&option);

    /* The label and the two succeed callbacks stay as set for "testopt". */
    option.name = "oddname";
    option.command = oddName;
    option.usage = "--oddname";
    fpiRegisterScriptOption(&option);

    option.name = "blur";
    option.command = never;
    option.usage = "--blur from a plug-in";
    fpiRegisterScriptOption(&option);
    /* Reports success whatever the registrations returned, so a refused "blur" does not make the
       plug-in itself fail. */
    return 1;
}
