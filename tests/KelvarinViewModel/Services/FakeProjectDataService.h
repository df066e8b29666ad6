#pragma once
// A project service that answers from the test: OpenProject hands out NextProject (a new empty
// project when none is set) or throws Failure, LoadProject makes a new empty project, and
// TakeSnapshot and SaveProject record what they were given. SaveProject throws
// SaveFailure when set; like the real one it may be called on any thread.

#include "KelvarinViewModel/Services/IProjectDataService.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace KelvarinTests {

class FakeProjectDataService : public Kelvarin::Services::IProjectDataService {
public:
    struct Save {
        Kelvarin::Json::ProjectStorage Storage;
        QString Path;
        bool Indented = false;
    };

    std::unique_ptr<Kelvarin::Project::ProjectViewModel> NextProject;
    std::int32_t SchemaVersion = 1;
    std::exception_ptr Failure;
    std::exception_ptr SaveFailure;
    QStringList OpenedPaths;
    std::vector<const Kelvarin::Project::ProjectViewModel*> BuiltFrom;

    std::unique_ptr<Kelvarin::Project::ProjectViewModel> LoadProject(Kelvarin::Json::ProjectStorage) override
    {
        return std::make_unique<Kelvarin::Project::ProjectViewModel>();
    }

    Kelvarin::Services::ProjectSnapshot TakeSnapshot(const Kelvarin::Project::ProjectViewModel& project,
                                                     const std::optional<QString>&) override
    {
        BuiltFrom.push_back(&project);
        return {};
    }

    Kelvarin::Services::OpenedProject OpenProject(const QString& path, std::stop_token = {}) override
    {
        OpenedPaths.append(path);
        if (Failure) {
            std::rethrow_exception(Failure);
        }
        Kelvarin::Services::OpenedProject opened;
        opened.Project = NextProject ? std::move(NextProject) : std::make_unique<Kelvarin::Project::ProjectViewModel>();
        opened.SchemaVersion = SchemaVersion;
        return opened;
    }

    void SaveProject(const Kelvarin::Json::ProjectStorage& storage, const QString& path, bool indented) const override
    {
        const std::lock_guard lock(m_mutex);
        if (SaveFailure) {
            std::rethrow_exception(SaveFailure);
        }
        m_saves.push_back({storage, path, indented});
    }

    std::vector<Save> Saves() const
    {
        const std::lock_guard lock(m_mutex);
        return m_saves;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::vector<Save> m_saves;
};

} // namespace KelvarinTests
