#pragma once
// A file picker that answers from the test: with the path set in Answer (none: cancelled), or
// with the failure set in Failure; with Hold set it keeps the request open until Complete.

#include "KelvarinViewModel/Services/IFilePickerService.h"

#include <QPromise>

#include <exception>
#include <memory>
#include <optional>

namespace KelvarinTests {

class FakeFilePickerService : public Kelvarin::Services::IFilePickerService {
public:
    struct Request {
        QString Title;
        QList<Kelvarin::Services::FilePickerFileType> FileTypes;
        QString SuggestedName; // empty for an open-file request
    };

    std::optional<QString> Answer;
    std::exception_ptr Failure;
    bool Hold = false;
    std::vector<Request> Requests;

    QFuture<std::optional<QString>> OpenFileAsync(const QString& title,
                                                  const QList<Kelvarin::Services::FilePickerFileType>& fileTypes) override
    {
        Requests.push_back({title, fileTypes, {}});
        return Start();
    }

    QFuture<std::optional<QString>> SaveFileAsync(const QString& title,
                                                  const QList<Kelvarin::Services::FilePickerFileType>& fileTypes,
                                                  const QString& suggestedName) override
    {
        Requests.push_back({title, fileTypes, suggestedName});
        return Start();
    }

    void Complete()
    {
        if (Failure) {
            m_promise->setException(Failure);
        } else {
            m_promise->addResult(Answer);
        }
        m_promise->finish();
    }

private:
    QFuture<std::optional<QString>> Start()
    {
        m_promise = std::make_unique<QPromise<std::optional<QString>>>();
        m_promise->start();
        QFuture<std::optional<QString>> future = m_promise->future();
        if (!Hold) {
            Complete();
        }
        return future;
    }

    std::unique_ptr<QPromise<std::optional<QString>>> m_promise;
};

} // namespace KelvarinTests
