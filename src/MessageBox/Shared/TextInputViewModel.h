#pragma once
// Custom content for a one-line text prompt: the prompt, the typed text, a placeholder and a
// validation message shown under the box while it is not empty.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QString>

namespace MessageBox::Shared {

class TextInputViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT

public:
    explicit TextInputViewModel(QObject* parent = nullptr);

    Q_PROPERTY(QString prompt READ Prompt WRITE SetPrompt NOTIFY promptChanged)
    const QString& Prompt() const { return m_prompt; }
    void SetPrompt(const QString& value) { SetProperty(m_prompt, value, {&TextInputViewModel::promptChanged, u"Prompt"}); }

    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    const QString& Text() const { return m_text; }
    void SetText(const QString& value) { SetProperty(m_text, value, {&TextInputViewModel::textChanged, u"Text"}); }

    Q_PROPERTY(QString placeholder READ Placeholder WRITE SetPlaceholder NOTIFY placeholderChanged)
    const QString& Placeholder() const { return m_placeholder; }
    void SetPlaceholder(const QString& value)
    {
        SetProperty(m_placeholder, value, {&TextInputViewModel::placeholderChanged, u"Placeholder"});
    }

    Q_PROPERTY(QString validationMessage READ ValidationMessage WRITE SetValidationMessage NOTIFY
                   validationMessageChanged)
    const QString& ValidationMessage() const { return m_validationMessage; }
    // Raises HasValidationMessage only when the message turns empty or non-empty.
    void SetValidationMessage(const QString& value);

    Q_PROPERTY(bool hasValidationMessage READ HasValidationMessage NOTIFY hasValidationMessageChanged)
    bool HasValidationMessage() const { return !m_validationMessage.isEmpty(); }

signals:
    void promptChanged();
    void textChanged();
    void placeholderChanged();
    void validationMessageChanged();
    void hasValidationMessageChanged();

private:
    QString m_prompt;
    QString m_text;
    QString m_placeholder;
    QString m_validationMessage;
};

} // namespace MessageBox::Shared
