#ifndef DC_TestSupport_h
#define DC_TestSupport_h

// What the display-converter tests share: the message system with the
// toolkit's types, the shared looks and the plug-in manager with the
// look-up-table kind and the built-in file manager; look-up-table records
// registered in the process; a pump; and a listener that counts the
// value_change events it hears.

#include "MSG_Address.h"
#include "UI_Object.h"
#include "vonk_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DC_Converter;
class MSG_Message;
class UI_ActionSetValue;
class UI_ActionToggleValue;

// Counts the value_change events delivered to it, with their senders.
class DC_EventCounter : public UI_Object
{
public:
    MSG_Message *handleMessage(MSG_Message *msg) override;
    int count() const { return int(mySenders.size()); }
    std::vector<MSG_Address> mySenders;
};

class DC_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Plug-in files the manager loads at its start.
    virtual std::vector<std::string> pluginFiles() const { return {}; }

    // Registers the record in the process; false when the manager refused.
    static bool addLUT(const CPI_LUTInfo &info);
    // Delivers every posted message.
    static void pump();
    // The lines a panel writes at the indentation.
    static std::string saved(const DC_Converter &panel, int indent = 0);
    // A saved line read back as the layout reader does: a toggle_value for
    // "on"/"off", else a set_value of the words.
    static bool apply(DC_Converter &panel, const std::string &text);
};

// The test's look-up-table plug-in "dctest", labelled "Test": an integer
// "count" (1, 0..10), a float "gamma" (0.5, 0..4), a menu "mode" of lin,
// log, video and raw (default item 2, "video"), a file "table", and a
// toggle "flip", a string "note", a binary "blob" and a sequence range,
// which a panel cannot show. Its setup sets "count" to DCtestSetCount,
// "gamma" to 3 and "mode" to 0 when DCtestSetCount is not negative.
extern int DCtestSetCount;
extern int DCtestProcessRuns;
const CPI_LUTInfo &DCtestLUT();

#endif
