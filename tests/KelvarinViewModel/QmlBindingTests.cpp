// The view models as a QML view sees them: the test view binds with typed required
// properties, and each binding, change handler, declaration assignment and invokable must
// follow the view model without a warning.

#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Support/QmlTestView.h"

#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>
#include <vector>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and the
// engine would not find its types. The macro must stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(KelvarinTests_ViewModelPlugin)

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Caldrevo::Core::Script::RPoint;

// Builds a track with one point per sample at X 0, 1, 2 and so on, so its point count equals the
// number asked for.
std::shared_ptr<DataTrack> TrackOf(Mvvm::EventAggregator& aggregator, int samples)
{
    auto track = std::make_shared<DataTrack>(aggregator);
    std::vector<RPoint> points;
    for (int i = 0; i < samples; ++i) {
        points.push_back({static_cast<double>(i), 0});
    }
    track->LoadDirectPoints(std::move(points));
    return track;
}

class QmlBindingTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef __SANITIZE_THREAD__
        // The engine starts and stops its loader thread inside Qt, which is not instrumented, so
        // ThreadSanitizer reports Qt's own hand-over as races.
        GTEST_SKIP() << "QQmlEngine's own thread is not instrumented";
#endif
        // Named before the view loads, so the view reads the name as its first value and its
        // change counter still stands at 0.
        track->SetDataName("Pitch track");
        project->DataTracks().Add(track);
        // The project must hold the track by now: the canvas taken from index 0 on the next line
        // exists only because applying the project made one for that track.
        tracks.ApplyProject(project);
        canvas = tracks.CurveCoreViewModelList().At(0);

        // These entries fill the view's required properties, so all four objects must exist before
        // loading. They are passed as plain pointers, and the fixture stays their owner.
        ASSERT_TRUE(qml.Load(QStringLiteral("qrc:/qt/qml/KelvarinTests/ViewModel/Qml/ViewModelBindings.qml"), {
            {"project", QVariant::fromValue(project.get())},
            {"track", QVariant::fromValue(track.get())},
            {"canvas", QVariant::fromValue(canvas.get())},
            {"tracks", QVariant::fromValue(&tracks)},
        }));
    }

    // Checked after each test body, so a warning from a binding that ran again during the test
    // counts as well as one from loading.
    void TearDown() override { EXPECT_TRUE(qml.NoWarnings()); }

    QVariant Read(const char* name) const { return qml.Root()->property(name); }

    Mvvm::EventAggregator aggregator;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    std::shared_ptr<DataTrack> track = TrackOf(aggregator, 200);
    DataTracksViewModel tracks{aggregator};
    std::shared_ptr<CurveCoreViewModel> canvas;
    // Declared last so that the view is destroyed first, while the objects its bindings point to
    // are still alive.
    KelvarinTests::QmlTestView qml;
};

TEST_F(QmlBindingTest, Loaded_ReadsEachViewModelThroughItsTypedProperty)
{
    EXPECT_EQ(Read("dataName").toString(), "Pitch track");
    EXPECT_FALSE(Read("isRoll").toBool());
    EXPECT_TRUE(Read("isDirect").toBool());
    EXPECT_FALSE(Read("isStrokePercent").toBool());
    EXPECT_EQ(Read("pointsCount").toInt(), 200);
    EXPECT_EQ(Read("scaleX").toDouble(), 1.0);
    EXPECT_TRUE(Read("rulerVisible").toBool());
    // Adding the track during SetUp was recorded as a step, so there is something to undo as soon
    // as the view loads.
    EXPECT_TRUE(Read("canUndo").toBool());
}

TEST_F(QmlBindingTest, DeclarationAssignments_ReachTheViewModels_AndFollowTheView)
{
    // Nothing in the test sets these two values; the view assigned them while it loaded.
    EXPECT_EQ(track->Description(), "written by the view");
    EXPECT_EQ(canvas->Width(), 640);

    // The assignment in the view is a live binding, so changing the view's own property must carry
    // the new text on to the track.
    qml.Root()->setProperty("note", "edited");

    EXPECT_EQ(track->Description(), "edited");
}

// The change takes the base fixture because the derived one, declared below, itself needs this
// type as its parameter.
struct ChangeCase {
    const char* name;
    std::function<void(QmlBindingTest&)> change;
    const char* viewProperty;
    QVariant expected;
};

// The table's lambdas stand outside the fixture and cannot reach its protected members, hence the
// public accessors. The downcast in Of is valid because the cases are run only by the test of this
// class, which passes itself.
class QmlBindingFollows : public QmlBindingTest, public testing::WithParamInterface<ChangeCase> {
public:
    // Reaches the fixture's members for the table below.
    static QmlBindingFollows& Of(QmlBindingTest& test) { return static_cast<QmlBindingFollows&>(test); }
    DataTrack& Track() { return *track; }
    Project::ProjectViewModel& Project() { return *project; }
    CurveCoreViewModel& Canvas() { return *canvas; }
    DataTracksViewModel& Tracks() { return tracks; }
    Mvvm::EventAggregator& Aggregator() { return aggregator; }
};

TEST_P(QmlBindingFollows, ChangeFromCpp)
{
    const ChangeCase& c = GetParam();
    c.change(*this);
    // Read straight after the change without running an event loop, so bindings and handlers have
    // to react within the setter call.
    EXPECT_EQ(Read(c.viewProperty), c.expected);
}

// Cases ending in Handler read a counter kept by the view instead of the value. It starts at 0
// after loading, so one real change gives 1, and setting the name it already has must leave it at
// 0.
const ChangeCase ChangeCases[] = {
    {"DataName", [](auto& t) { QmlBindingFollows::Of(t).Track().SetDataName("Roll track"); }, "dataName", "Roll track"},
    {"DataNameHandler", [](auto& t) { QmlBindingFollows::Of(t).Track().SetDataName("Roll track"); }, "dataNameChanges",
     1},
    {"EqualDataNameNotHandled", [](auto& t) { QmlBindingFollows::Of(t).Track().SetDataName("Pitch track"); },
     "dataNameChanges", 0},
    {"FunctionByName", [](auto& t) { QmlBindingFollows::Of(t).Track().SetFunction(Functions::Roll); }, "isRoll", true},
    {"EditModeByName", [](auto& t) { QmlBindingFollows::Of(t).Track().SetEditMode(EditModes::ControlPoints); },
     "isDirect", false},
    {"MotionModeByName", [](auto& t) { QmlBindingFollows::Of(t).Project().SetMotionMode(MotionModes::StrokePercent); },
     "isStrokePercent", true},
    // Adding the track marked the project as changed.
    {"AnyChangeHandler", [](auto& t) { QmlBindingFollows::Of(t).Project().SetAnyChange(false); }, "anyChangeChanges",
     1},
    {"PointsCount",
     [](auto& t) {
         auto& fixture = QmlBindingFollows::Of(t);
         // The project counts its longest track, so a second one of 300 samples raises the count
         // from 200 to 300.
         fixture.Project().DataTracks().Add(TrackOf(fixture.Aggregator(), 300));
     },
     "pointsCount", 300},
    {"UndoHistory", [](auto& t) { QmlBindingFollows::Of(t).Project().UndoHistory().Clear(); }, "canUndo", false},
    {"AudioPeaks",
     [](auto& t) {
         QmlBindingFollows::Of(t).Project().SetAudioPeaks(std::make_shared<const Audio::AudioPeaks>(std::vector<float>{0.5f}));
     },
     "hasAudioPeaks", true},
    {"ScaleX", [](auto& t) { QmlBindingFollows::Of(t).Canvas().SetScaleX(2); }, "scaleX", 2.0},
    {"TimePosHandler", [](auto& t) { QmlBindingFollows::Of(t).Tracks().SetTimePos(1.5); }, "timePosChanges", 1},
    {"RulerVisible", [](auto& t) { QmlBindingFollows::Of(t).Project().DataTracks().Clear(); }, "rulerVisible", false},
};

INSTANTIATE_TEST_SUITE_P(ViewModels, QmlBindingFollows, testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QmlBindingTest, Invokables_CalledFromTheView_ActOnTheViewModels)
{
    CurveCoreViewModel* requested = nullptr;
    // The subscription is tied to the tracks view model, and the lambda keeps the canvas that the
    // event carries for the check below.
    aggregator.GetEvent<OnRequestEditing>().Subscribe(&tracks, [&](CurveCoreViewModel* canvas) { requested = canvas; });

    // The functions are looked up by name on the view's root object. The call returns false if
    // there is none, which stops the test before the results are read.
    ASSERT_TRUE(QMetaObject::invokeMethod(qml.Root(), "zoomIn"));
    ASSERT_TRUE(QMetaObject::invokeMethod(qml.Root(), "requestEditing"));

    // One zoom step multiplies the starting scale of 1.0 by 1.2.
    EXPECT_DOUBLE_EQ(canvas->ScaleX(), 1.2);
    EXPECT_EQ(requested, canvas.get());
}

} // namespace
} // namespace Kelvarin
