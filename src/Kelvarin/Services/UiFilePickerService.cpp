#include "Kelvarin/Services/UiFilePickerService.h"

#include "Kelvarin/App.h"
#include "Kelvarin/Services/FilePickerRequest.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace Kelvarin::Services {
namespace {

// The values of FileDialog.fileMode.
constexpr int OpenFileMode = 0;
constexpr int SaveFileMode = 2;

QFuture<std::optional<QString>> Finished(std::optional<QString> path)
{
    return QtFuture::makeReadyFuture(std::move(path));
}

} // namespace

QFuture<std::optional<QString>> UiFilePickerService::OpenFileAsync(const QString& title,
                                                                   const QList<FilePickerFileType>& fileTypes)
{
    return Pick(Mode::Open, title, fileTypes, {});
}

QFuture<std::optional<QString>> UiFilePickerService::SaveFileAsync(const QString& title,
                                                                   const QList<FilePickerFileType>& fileTypes,
                                                                   const QString& suggestedName)
{
    return Pick(Mode::Save, title, fileTypes, suggestedName);
}

QStringList UiFilePickerService::NameFilters(const QList<FilePickerFileType>& fileTypes)
{
    QStringList filters;
    for (const FilePickerFileType& fileType : fileTypes) {
        const QString patterns = fileType.Patterns.join(QLatin1Char(' '));
        filters << (fileType.Name.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                            : QStringLiteral("%1 (%2)").arg(fileType.Name, patterns));
    }
    return filters;
}

QFuture<std::optional<QString>> UiFilePickerService::Pick(Mode mode, const QString& title,
                                                          const QList<FilePickerFileType>& fileTypes,
                                                          const QString& suggestedName)
{
    QQuickWindow* window = App::TopLevel();
    QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
    if (!engine) {
        return Finished(std::nullopt);
    }
    auto* request = new FilePickerRequest;
    QFuture<std::optional<QString>> future = request->Future();
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Dialogs/FilePickerDialog.qml")));
    QObject* dialog = component.isReady()
        ? component.createWithInitialProperties({{QStringLiteral("request"), QVariant::fromValue(request)},
                                                 {QStringLiteral("title"), title},
                                                 {QStringLiteral("nameFilters"), NameFilters(fileTypes)},
                                                 {QStringLiteral("fileMode"), mode == Mode::Open ? OpenFileMode : SaveFileMode},
                                                 {QStringLiteral("suggestedName"), suggestedName},
                                                 {QStringLiteral("parentWindow"), QVariant::fromValue(window)}})
        : nullptr;
    if (!dialog) {
        delete request;
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(
            std::make_exception_ptr(Quennick::CommonModule::InvalidOperationException(
                "The file dialog could not be created: " + component.errorString().toStdString())));
    }
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    dialog->setParent(window);
    request->setParent(dialog);
    QObject::connect(request, &FilePickerRequest::finished, dialog, &QObject::deleteLater);
    QMetaObject::invokeMethod(dialog, "open");
    return future;
}

} // namespace Kelvarin::Services
