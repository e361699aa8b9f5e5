#ifndef SI_EyeDropperMenuButton_h
#define SI_EyeDropperMenuButton_h

#include "SI_OptionMenuButton.h"

// The option menu beside an eye dropper that chooses how it samples: the
// area kind, the statistic, or both (see si_EyeDropperMenu). It owns its
// menu, which is its value.
class SI_EyeDropperMenuButton : public SI_OptionMenuButton
{
public:
    SI_EyeDropperMenuButton(int lookKind, bool offerArea, bool offerStatistic);
    ~SI_EyeDropperMenuButton() override;

    // 2 and 4 when the value is not the sampling menu.
    int areaKind() const;
    int statistic() const;
    // 0 when the value is not the sampling menu.
    int itemCount() const;
    // The value's int; 0 without a value.
    int selectedIndex() const;
    // Chooses the item and announces it (reason 1, no source); choosing the
    // item already chosen tells nobody.
    void select(int index);
};

#endif
