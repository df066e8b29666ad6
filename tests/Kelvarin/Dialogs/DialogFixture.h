/*
 * Gives each dialog test a fresh project, editor and started application, and cleans up what would
 * otherwise reach the next test. SetUp fills the project and leaves the pitch track open; a test
 * then runs an editor command, works the dialog through the kit and compares snapshots of the
 * tracks. TearDown closes dialogs that are still open and resets the help opener, language, theme
 * and locale, which are shared by the whole process. It also fails the test if the application has
 * collected QML messages.
 */
#pragma once
// The application started with its main window, a small project of three tracks (two in
// direct mode, one by control points) open in a curve editor that resolves its dialogs from
// the application's container, and a dialog test kit on the main window. The help button
// reaches a recording opener instead of the browser.

#include "Kelvarin/Dialogs/DialogTestKit.h"
#include "Kelvarin/StartedApp.h"

#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Services/DialogHelp.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Services/UserManual.h"
#include "Kelvarin/Themes/ThemeResources.h"

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace KelvarinTests {

class DialogFixture : public testing::Test {
protected:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using Functions = Caldrevo::Core::Script::Functions;
    using TrackPtr = std::shared_ptr<Kelvarin::DataTrack>;

    // What a tool may change and one undo must bring back.
    struct TrackState {
        std::vector<RPoint> Samples;
        std::vector<RPoint> ControlPoints;
        Caldrevo::Core::Script::EditModes Mode{};
        // Compares member by member, so a change of mode alone already makes two states differ.
        friend bool operator==(const TrackState&, const TrackState&) = default;
    };

    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
        SetLanguage(QStringLiteral("en"));
        // The function holds this fixture's address, so TearDown has to replace it before the
        // fixture is destroyed.
        Kelvarin::Services::DialogHelp::SetOpener([this](const std::optional<QString>& section) {
            const Kelvarin::Services::UserManual manual(QCoreApplication::applicationDirPath());
            // Keeps the file name and section only, joined by '#'. With no section the entry ends
            // in '#'.
            opened << QFileInfo(manual.ManualPath()).fileName() + u'#' + section.value_or(QString());
        });
        pitch = AddDirectTrack(Functions::Pitch, 400, [](double x) { return 10 * std::sin(x / 30); });
        // A straight ramp from 0 to 19.95, so the expected value of a sample can be worked out
        // from its index.
        heave = AddDirectTrack(Functions::Heave, 400, [](double x) { return x / 20; });
        // The points reach from 0 to 399, the same span as the 400 samples of the direct tracks.
        roll = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        roll->SetFunction(Functions::Roll);
        roll->LoadControlPoints({std::make_shared<Kelvarin::Interpolation::BezierControlPoint>(0, 1),
                                 std::make_shared<Kelvarin::Interpolation::BezierControlPoint>(150, 6),
                                 std::make_shared<Kelvarin::Interpolation::BezierControlPoint>(399, -2)});
        project.DataTracks().Add(roll);
        OpenTrack(pitch);
    }

    void TearDown() override
    {
        // No dialog stays open for the next test.
        for (int attempt = 0; attempt < 5 && kit.TopLayer(); ++attempt) {
            // One Escape may close only the topmost of several dialogs, so it is repeated, with up
            // to a second of waiting after each. Five attempts keep a dialog that refuses to close
            // from hanging the run.
            kit.Key(Qt::Key_Escape);
            ProcessEventsUntil([this] { return kit.TopLayer() == nullptr; }, 1000);
        }
        Kelvarin::Services::DialogHelp::SetOpener({});
        SetLanguage(QStringLiteral("en"));
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(
            Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
        QLocale::setDefault(QLocale::c());
        // Checked last, so messages caused by closing the dialogs and switching language and theme
        // count as well.
        EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString();
    }

    template <typename Shape>
    TrackPtr AddDirectTrack(Functions function, std::size_t samples, Shape shape)
    {
        // Calls `shape` with each sample's index as x and stores the result as Y. The track joins
        // the project and is also returned, so that the fixture can keep it.
        auto track = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        std::vector<RPoint> points(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            points[i] = {static_cast<double>(i), shape(static_cast<double>(i))};
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(function);
        project.DataTracks().Add(track);
        return track;
    }

    // The editor gets the project's address, so the project must outlive it.
    void OpenTrack(const TrackPtr& track) { editor.ApplyEditContext(track, &project, 1, 0); }

    static void SetLanguage(const QString& language)
    {
        // The setting and the service are changed together, so that neither is left on the old
        // language.
        Kelvarin::Settings::Default().Language = language;
        Kelvarin::Services::LocalizationService::Instance().Initialize(language);
    }

    static TrackState StateOf(const Kelvarin::DataTrack& track)
    {
        TrackState state{track.Points(), {}, track.EditMode()};
        for (const auto& point : track.ControlPoints()) {
            // Copies the positions, not the shared pointers; otherwise a snapshot would change
            // along with the track and always compare equal.
            state.ControlPoints.push_back(point->Position());
        }
        return state;
    }

    // The order is pitch, heave, roll, the order in which SetUp adds them to the project.
    std::vector<TrackState> States() const { return {StateOf(*pitch), StateOf(*heave), StateOf(*roll)}; }
    std::size_t UndoSteps() const { return project.UndoHistory().UndoStack().size(); }

    // The view model of the open dialog's view.
    QObject* ViewModel() const
    {
        QQuickItem* content = kit.Content();
        // Null when no dialog is open or its content has no such property, so callers check it
        // before use.
        return content ? content->property("viewModel").value<QObject*>() : nullptr;
    }

    // Declared first because the members below are initialised from its container and window, in
    // this order. They are destroyed in reverse, so the application goes last.
    StartedApp app;
    std::shared_ptr<Kelvarin::Mvvm::EventAggregator> aggregator =
        app.Application.Container().Resolve<Kelvarin::Mvvm::EventAggregator>();
    std::shared_ptr<Kelvarin::Services::IFilePickerService> filePicker =
        app.Application.Container().Resolve<Kelvarin::Services::IFilePickerService>();
    std::shared_ptr<Kelvarin::Services::INotificationService> notifications =
        app.Application.Container().Resolve<Kelvarin::Services::INotificationService>();
    Kelvarin::Project::ProjectViewModel project;
    Kelvarin::CurveEditorViewModel editor{*aggregator, *filePicker, *notifications, app.Application.Container()};
    DialogTestKit kit{*app.Window, QStringLiteral(KELVARIN_DIALOG_ARTEFACTS)};
    TrackPtr pitch;
    TrackPtr heave;
    TrackPtr roll;
    // Help pages asked for during the test, in order, as written by the opener from SetUp.
    QStringList opened;
};

} // namespace KelvarinTests
