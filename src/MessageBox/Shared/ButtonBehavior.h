#pragma once
// One dialog button: its caption, the action a click runs, and the flags that pick its look
// and its keys. A button without an action is not shown, whatever IsVisible says. The library
// never closes a dialog on a click; the action does, as a rule after storing a result code.
// UI thread, like the dialog it belongs to.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QVariant>

#include <functional>

namespace MessageBox::Shared {

class ButtonBehavior : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit ButtonBehavior(QObject* parent = nullptr);

    // As a rule a localized caption.
    Q_PROPERTY(QVariant buttonContent READ ButtonContent WRITE SetButtonContent NOTIFY buttonContentChanged)
    const QVariant& ButtonContent() const { return m_buttonContent; }
    void SetButtonContent(const QVariant& value)
    {
        SetProperty(m_buttonContent, value, {&ButtonBehavior::buttonContentChanged, u"ButtonContent"});
    }

    const Action& ClickAction() const { return m_clickAction; }
    void SetClickAction(Action value)
    {
        SetProperty(m_clickAction, std::move(value), {&ButtonBehavior::clickActionChanged, u"ClickAction"});
    }
    // Views cannot look into a C++ function; they follow whether there is one.
    Q_PROPERTY(bool hasClickAction READ HasClickAction NOTIFY clickActionChanged)
    bool HasClickAction() const { return static_cast<bool>(m_clickAction); }

    Q_PROPERTY(bool canExecute READ CanExecute WRITE SetCanExecute NOTIFY canExecuteChanged)
    bool CanExecute() const { return m_canExecute; }
    void SetCanExecute(bool value)
    {
        SetProperty(m_canExecute, value, {&ButtonBehavior::canExecuteChanged, u"CanExecute"});
    }

    Q_PROPERTY(bool isVisible READ IsVisible WRITE SetIsVisible NOTIFY isVisibleChanged)
    bool IsVisible() const { return m_isVisible; }
    void SetIsVisible(bool value) { SetProperty(m_isVisible, value, {&ButtonBehavior::isVisibleChanged, u"IsVisible"}); }

    // Enter clicks the default button, Escape the cancel button.
    Q_PROPERTY(bool isDefault READ IsDefault WRITE SetIsDefault NOTIFY isDefaultChanged)
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool value) { SetProperty(m_isDefault, value, {&ButtonBehavior::isDefaultChanged, u"IsDefault"}); }

    Q_PROPERTY(bool isCancel READ IsCancel WRITE SetIsCancel NOTIFY isCancelChanged)
    bool IsCancel() const { return m_isCancel; }
    void SetIsCancel(bool value) { SetProperty(m_isCancel, value, {&ButtonBehavior::isCancelChanged, u"IsCancel"}); }

    // Style flags, one style class each.
    Q_PROPERTY(bool isDanger READ IsDanger WRITE SetIsDanger NOTIFY isDangerChanged)
    bool IsDanger() const { return m_isDanger; }
    void SetIsDanger(bool value) { SetProperty(m_isDanger, value, {&ButtonBehavior::isDangerChanged, u"IsDanger"}); }

    Q_PROPERTY(bool isSecondary READ IsSecondary WRITE SetIsSecondary NOTIFY isSecondaryChanged)
    bool IsSecondary() const { return m_isSecondary; }
    void SetIsSecondary(bool value)
    {
        SetProperty(m_isSecondary, value, {&ButtonBehavior::isSecondaryChanged, u"IsSecondary"});
    }

    Q_PROPERTY(bool isSuccess READ IsSuccess WRITE SetIsSuccess NOTIFY isSuccessChanged)
    bool IsSuccess() const { return m_isSuccess; }
    void SetIsSuccess(bool value) { SetProperty(m_isSuccess, value, {&ButtonBehavior::isSuccessChanged, u"IsSuccess"}); }

    Q_PROPERTY(bool isTertiary READ IsTertiary WRITE SetIsTertiary NOTIFY isTertiaryChanged)
    bool IsTertiary() const { return m_isTertiary; }
    void SetIsTertiary(bool value)
    {
        SetProperty(m_isTertiary, value, {&ButtonBehavior::isTertiaryChanged, u"IsTertiary"});
    }

    Q_PROPERTY(bool isWarning READ IsWarning WRITE SetIsWarning NOTIFY isWarningChanged)
    bool IsWarning() const { return m_isWarning; }
    void SetIsWarning(bool value) { SetProperty(m_isWarning, value, {&ButtonBehavior::isWarningChanged, u"IsWarning"}); }

    // What a click does: runs the action when there is one and CanExecute is true. An error
    // of the action is reported to the process's error hook, never thrown into the view.
    Q_INVOKABLE void click();

signals:
    void buttonContentChanged();
    void clickActionChanged();
    void canExecuteChanged();
    void isVisibleChanged();
    void isDefaultChanged();
    void isCancelChanged();
    void isDangerChanged();
    void isSecondaryChanged();
    void isSuccessChanged();
    void isTertiaryChanged();
    void isWarningChanged();

private:
    QVariant m_buttonContent;
    Action m_clickAction;
    bool m_canExecute = true;
    bool m_isVisible = true;
    bool m_isDefault = false;
    bool m_isCancel = false;
    bool m_isDanger = false;
    bool m_isSecondary = false;
    bool m_isSuccess = false;
    bool m_isTertiary = false;
    bool m_isWarning = false;
};

} // namespace MessageBox::Shared
