/*
 * Implements the one setter of the text prompt that may have to raise a second, derived property.
 */
#include "MessageBox/Shared/TextInputViewModel.h"

namespace MessageBox::Shared {

TextInputViewModel::TextInputViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

void TextInputViewModel::SetValidationMessage(const QString& value)
{
    // Read before the write: "a" to "b" raises only the message, "" to "a" the flag too.
    const bool had = HasValidationMessage();
    if (SetProperty(m_validationMessage, value,
                    {&TextInputViewModel::validationMessageChanged, u"ValidationMessage"}) &&
        had != HasValidationMessage()) {
        RaisePropertyChanged({&TextInputViewModel::hasValidationMessageChanged, u"HasValidationMessage"});
    }
}

} // namespace MessageBox::Shared
