#include "MessageBox/Shared/ButtonBehavior.h"

#include "Quennick/CommonModule/ExceptionHandler.h"

namespace MessageBox::Shared {

ButtonBehavior::ButtonBehavior(QObject* parent)
    : ViewModelBase(parent)
{
}

void ButtonBehavior::click()
{
    if (!m_canExecute || !m_clickAction) {
        return;
    }
    // A copy: the action may replace itself or the button's dialog.
    const Action action = m_clickAction;
    try {
        action();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Dialog button action failed.");
    }
}

} // namespace MessageBox::Shared
