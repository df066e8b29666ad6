#pragma once
// Custom dialog content as the container knows a view: its QML file and its view model. The
// dialog's layer builds the view each time the dialog is shown and destroys it at the close,
// so one CustomView can be shown again and again. UI thread.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace MessageBox::Views {

class CustomView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the code that shows the dialog.")
    Q_PROPERTY(QUrl source READ Source CONSTANT)
    Q_PROPERTY(QObject* viewModel READ ViewModelObject CONSTANT)

public:
    // The view gets the view model (none for a view without one) as its `viewModel`.
    CustomView(QUrl source, std::shared_ptr<QObject> viewModel, QObject* parent = nullptr);

    const QUrl& Source() const { return m_source; }
    const std::shared_ptr<QObject>& ViewModel() const { return m_viewModel; }
    // The view model the view is built with: the owned one, else the data context.
    QObject* ViewModelObject() const { return m_viewModel ? m_viewModel.get() : m_dataContext.data(); }
    // A view model that the dialog's owner keeps for the dialog's life; set before the dialog
    // is shown. An owned view model takes precedence.
    void SetDataContext(QObject* dataContext);

private:
    QUrl m_source;
    std::shared_ptr<QObject> m_viewModel;
    QPointer<QObject> m_dataContext;
};

} // namespace MessageBox::Views
