#ifndef NP_ParmChromaRange_h
#define NP_ParmChromaRange_h

#include "NP_StaticList.h"

class SI_HSLArc;

// A list of ranges shown as one HSL arc editor: the first two members'
// ranges are the editor's two ranges and the third its third input. Each
// member's range widget keeps its two-element vector and writes the
// editor's changes back to its members.
class NP_ParmChromaRange : public NP_StaticList
{
public:
    using NP_StaticList::NP_StaticList;
    ~NP_ParmChromaRange() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // Itself when it or any member matches.
    NP_Base *findWidget(const PRM_Id &parm) override;
    // The editor is enabled only while an edit would be written.
    void setEnabled(bool on) override;
    const char *getClassName() const override { return "NP_ParmChromaRange"; }

    SI_HSLArc *getArc() const { return myArc; }

private:
    SI_HSLArc *myArc = nullptr;
};

#endif
