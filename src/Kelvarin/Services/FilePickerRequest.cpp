/*
 * Turns a dialog's answer into a future: accept and reject both end in Complete, where the first
 * answer wins and later ones are ignored.
 */
#include "Kelvarin/Services/FilePickerRequest.h"

namespace Kelvarin::Services {

FilePickerRequest::FilePickerRequest(QObject* parent) : QObject(parent)
{
    m_promise.start();
}

FilePickerRequest::~FilePickerRequest()
{
    // A dialog that went away without an answer counts as cancelled.
    if (!m_completed) {
        // A promise destroyed unfinished cancels its future, which would leave the reader without
        // a result.
        m_promise.addResult(std::nullopt);
        m_promise.finish();
    }
}

void FilePickerRequest::accept(const QUrl& file)
{
    Complete(file.isLocalFile() ? std::optional<QString>(file.toLocalFile()) : std::nullopt);
}

void FilePickerRequest::reject()
{
    Complete(std::nullopt);
}

void FilePickerRequest::Complete(std::optional<QString> path)
{
    if (m_completed) {
        return;
    }
    m_completed = true;
    m_promise.addResult(std::move(path));
    m_promise.finish();
}

} // namespace Kelvarin::Services
