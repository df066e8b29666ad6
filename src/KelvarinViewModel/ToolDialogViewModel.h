#pragma once
// Common ground of the tool dialogs' view models: the radio flags that a dialog binds instead
// of an enumeration. A dialog sets the flags of one group independently, so each setter must
// cope with being told "false" for a member that is still selected.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

namespace Kelvarin {

class ToolDialogViewModel : public Caldrevo::Core::ViewModelBase {
public:
    using ViewModelBase::ViewModelBase;

protected:
    // A flag that tells whether the enumeration holds one member. True selects the member
    // (with every notification of the enumeration's setter) and raises the flag; false only
    // raises the flag, leaving some member selected; the state the flag shows already changes
    // nothing.
    template <typename Select>
    void SetChoiceFlag(bool isSelected, bool value, const Change& flag, Select&& selectMember)
    {
        if (value == isSelected) {
            return;
        }
        if (value) {
            selectMember();
        }
        RaisePropertyChanged(flag);
    }

    // A flag of a two-member enumeration: true selects its member, false the other one, each
    // followed by the flag; the state the flag shows already changes nothing.
    template <typename Select>
    void SetToggleFlag(bool isSelected, bool value, const Change& flag, Select&& selectMemberOrOther)
    {
        if (value == isSelected) {
            return;
        }
        selectMemberOrOther(value);
        RaisePropertyChanged(flag);
    }
};

} // namespace Kelvarin
