/*
 * Pairs a QML file with an optional view model and marks the objects it is given as owned by C++.
 */
#include "MessageBox/Views/CustomView.h"

#include <QQmlEngine>

namespace MessageBox::Views {

CustomView::CustomView(QUrl source, std::shared_ptr<QObject> viewModel, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_viewModel(std::move(viewModel))
{
    // QML must never collect what the dialog's owner keeps.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    if (m_viewModel) {
        QQmlEngine::setObjectOwnership(m_viewModel.get(), QQmlEngine::CppOwnership);
    }
}

void CustomView::SetDataContext(QObject* dataContext)
{
    // Null clears the context. The QPointer does not keep the object alive; it reads null after
    // destruction.
    if (dataContext) {
        QQmlEngine::setObjectOwnership(dataContext, QQmlEngine::CppOwnership);
    }
    m_dataContext = dataContext;
}

} // namespace MessageBox::Views
