#ifndef NP_ParmNumVector_h
#define NP_ParmNumVector_h

#include "NP_ParmMulti.h"

class NP_ParmMatrix;

// A numeric vector shown member by member: a list's members in the
// static-list layout, or, for a vector-valued parameter, one row of
// number fields (one per component) sent as one vector.
class NP_ParmNumVector : public NP_ParmMulti
{
public:
    using NP_ParmMulti::NP_ParmMulti;
    ~NP_ParmNumVector() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    void update(const OP_Notify *note) override;
    void showFlags(const OP_NotifyParmFlag &note) override;
    bool isInError() const override;
    const char *getClassName() const override { return "NP_ParmNumVector"; }

    // The fields of a vector-valued parameter; none for a list.
    NP_ParmMatrix *getFields() const { return myFields; }

private:
    NP_ParmMatrix *myFields = nullptr;
};

#endif
