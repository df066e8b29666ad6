#pragma once
// One open or save request of the file pickers: its dialog answers through accept or reject,
// which complete the request's future once with the chosen local path or with none; deleted
// unanswered, it completes with none. UI thread.

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <optional>

namespace Kelvarin::Services {

class FilePickerRequest : public QObject {
    Q_OBJECT

public:
    explicit FilePickerRequest(QObject* parent = nullptr);
    ~FilePickerRequest() override;

    QFuture<std::optional<QString>> Future() { return m_promise.future(); }

    // The chosen file; none when it is empty or has no local path.
    void accept(const QUrl& file);
    void reject();

private:
    void Complete(std::optional<QString> path);

    QPromise<std::optional<QString>> m_promise;
    bool m_completed = false;
};

} // namespace Kelvarin::Services
