#pragma once
// Shapes every track of the project to its velocity and acceleration limits after the user
// confirmed how many tracks have limits; the shaping is one undo step. Does nothing while the
// script plays. An exception that escapes the flow is reported and shown as an error toast.
// UI thread only.

#include <QFuture>

#include <functional>
#include <memory>

class QObject;

namespace MessageBox::Shared {
class MessageBoxViewModel;
}

namespace Kelvarin {

namespace Project {
class ProjectViewModel;
}
namespace Services {
class INotificationService;
}

class KinematicFixFlow {
public:
    using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;

    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 4;

    // Both references outlive the flow; `owner` ends its continuation when it goes.
    KinematicFixFlow(QObject& owner, Services::INotificationService& notifications, std::function<bool()> isPlaying);

    // How many of the project's tracks have a velocity or an acceleration limit.
    static int CountLimitedTracks(const Project::ProjectViewModel& project);
    static DialogPtr BuildConfirmDialog(int count);

    QFuture<void> FixKinematicWarningsAsync(const ProjectPtr& project);

private:
    void Shape(Project::ProjectViewModel& project);
    void ReportFailure();

    QObject& m_owner;
    Services::INotificationService& m_notifications;
    std::function<bool()> m_isPlaying;
};

} // namespace Kelvarin
