#pragma once
// Custom dialog content as the container knows a view: its QML file and its view model. The
// dialog's layer builds the view each time the dialog is shown and destroys it at the close,
// so one CustomView can be shown again and again. UI thread.

#include <QObject>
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
    QObject* ViewModelObject() const { return m_viewModel.get(); }

private:
    QUrl m_source;
    std::shared_ptr<QObject> m_viewModel;
};

} // namespace MessageBox::Views
