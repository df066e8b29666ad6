#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/MarkListViewModel.h"

#include <gmock/gmock.h>

#include <QPromise>

#include <map>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::IAudioWaveformService;

class EditorEntryTests : public MainViewModelFixture {
protected:
    // The project's tracks that may be edited.
    std::vector<int> WritableTracks() const
    {
        std::vector<int> writable;
        const auto& tracks = Model->CurrentProjectVM()->DataTracks().Items();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (!tracks[i]->IsReadonly()) {
                writable.push_back(static_cast<int>(i));
            }
        }
        return writable;
    }

    int EditedTrack() const
    {
        const auto& tracks = Model->CurrentProjectVM()->DataTracks().Items();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (tracks[i].get() == Model->EditorDataTrackViewModel()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

struct PageCase {
    const char* Name;
    int Tracks;
    int From;
    int Delta;
    int To;
};

class PageTests : public EditorEntryTests, public testing::WithParamInterface<PageCase> {};

TEST_P(PageTests, OpensTheNeighbour_WrappingAround_AndOnlyItIsWritable)
{
    const PageCase& c = GetParam();
    auto project = ActivateNewProject(1);
    while (project->DataTracks().Count() > c.Tracks) {
        project->DataTracks().RemoveAt(project->DataTracks().Count() - 1);
    }
    Dispatcher.RunPending();
    ASSERT_EQ(Tracks.CurveCoreViewModelList().Count(), c.Tracks);
    Model->EnterEditor(c.From);

    Model->SwitchToAdjacentDataTrack(Model->EditorDataTrackViewModel(), c.Delta);

    EXPECT_EQ(EditedTrack(), c.To);
    EXPECT_EQ(WritableTracks(), std::vector<int>{c.To});
}

INSTANTIATE_TEST_SUITE_P(Tracks, PageTests,
                         testing::Values(PageCase{"DownFromTheLast_OpensTheFirst", 6, 5, 1, 0},
                                         PageCase{"UpFromTheFirst_OpensTheLast", 6, 0, -1, 5},
                                         PageCase{"Down_OpensTheNext", 6, 2, 1, 3},
                                         PageCase{"DownWithOneTrack_ReopensIt", 1, 0, 1, 0},
                                         PageCase{"UpWithOneTrack_ReopensIt", 1, 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorEntryTests, Leaving_MakesTheTrackReadOnly_AndTheRowsTakeTheEditorsZoomAndScroll)
{
    ActivateNewProject(60);
    Model->EnterEditor(1);
    Kelvarin::CurveCoreViewModel* editor = Editor.CurveCoreViewModelObject();
    ASSERT_NE(editor, nullptr);
    editor->SetScaleX(4);
    editor->SetHScrollValue(250);

    Model->ClosePopupOut();

    EXPECT_EQ(Model->EditorDataTrackViewModel(), nullptr);
    EXPECT_TRUE(WritableTracks().empty());
    EXPECT_DOUBLE_EQ(Tracks.CurveCoreViewModelList().At(0)->ScaleX(), 4);
    EXPECT_DOUBLE_EQ(Tracks.CurveCoreViewModelList().At(0)->HScrollValue(), editor->HScrollValue());
}

TEST_F(EditorEntryTests, EnterEditor_BeyondTheRows_IsAnOutOfRangeError)
{
    ActivateNewProject(1);

    EXPECT_THROW(Model->EnterEditor(Tracks.CurveCoreViewModelList().Count()),
                 Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(Model->EnterEditor(-1), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_EQ(Model->EditorDataTrackViewModel(), nullptr);
}

TEST_F(EditorEntryTests, DeleteMark_RemovesItFromTheProject)
{
    auto project = ActivateNewProject(1);
    auto mark = std::make_shared<Kelvarin::Mark>();
    project->Marks().Add(mark);

    Model->DeleteMark(mark.get());

    EXPECT_TRUE(project->Marks().IsEmpty());
}

class MarkListTests : public EditorEntryTests {
protected:
    MarkListTests()
    {
        Container.Views.Register(QStringLiteral("MarkListView"));
        KelvarinViewModel::CurrentPlatform::SetSetDataContext([](QObject* view, QObject* dataContext) {
            view->setProperty("viewModel", QVariant::fromValue(dataContext));
        });
    }

    // Opens the list on a 20 s project with a mark at `x` samples.
    QFuture<void> OpenListWithMarkAt(double x)
    {
        auto project = ActivateNewProject(20);
        auto mark = std::make_shared<Kelvarin::Mark>();
        mark->SetX(x);
        project->Marks().Add(mark);
        return Model->MarkListAsync();
    }

    Kelvarin::MarkListViewModel* List() const
    {
        return qobject_cast<Kelvarin::MarkListViewModel*>(
            CurrentDialog()->CustomizeContent()->property("viewModel").value<QObject*>());
    }

    double Cursor() const { return Model->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond(); }
};

TEST_F(MarkListTests, GoTo_IsEnabledOnlyWithASelection_AndSeeksToTheMarksTime)
{
    QFuture<void> shown = OpenListWithMarkAt(1234);
    auto gotoButton = CurrentDialog()->ButtonBehaviors()->At(0);
    EXPECT_FALSE(gotoButton->CanExecute());

    List()->SetSelectedMark(Model->CurrentProjectVM()->Marks().At(0));
    EXPECT_TRUE(gotoButton->CanExecute());
    Presenter.ClickButton(0);
    Await(shown);

    EXPECT_DOUBLE_EQ(Cursor(), 12.34);
}

TEST_F(MarkListTests, GoToWhilePlaying_ClosesWithoutSeeking)
{
    QFuture<void> shown = OpenListWithMarkAt(1234);
    List()->SetSelectedMark(Model->CurrentProjectVM()->Marks().At(0));
    Model->SetIsPlaying(true);
    ASSERT_TRUE(Model->IsPlaying());

    Presenter.ClickButton(0);
    Await(shown);
    Model->SetIsPlaying(false);

    EXPECT_TRUE(Presenter.Open().empty());
    EXPECT_LT(Cursor(), 1.0);
}

// Peaks requests answered by the test, one per video path.
class HeldAudioWaveformService : public IAudioWaveformService {
public:
    QFuture<AudioPeaksPtr> GetPeaksAsync(const QString& videoPath, std::stop_token) override
    {
        auto& promise = Requests[videoPath];
        promise = std::make_shared<QPromise<AudioPeaksPtr>>();
        promise->start();
        return promise->future();
    }

    void Answer(const QString& videoPath, AudioPeaksPtr peaks)
    {
        Requests.at(videoPath)->addResult(std::move(peaks));
        Requests.at(videoPath)->finish();
    }

    std::map<QString, std::shared_ptr<QPromise<AudioPeaksPtr>>> Requests;
};

TEST_F(EditorEntryTests, TwoQuickVideoChanges_KeepOnlyTheSecondsPeaks)
{
    HeldAudioWaveformService waveform;
    RecreateModel(&waveform);
    auto project = ActivateNewProject(1);
    const QString first = Files.Write("first.mp4", "video");
    const QString second = Files.Write("second.mp4", "video");
    auto firstPeaks = std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::vector<float>{0.5F});
    auto secondPeaks = std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::vector<float>{0.5F});

    project->SetReferenceVideoText(first);
    Model->LoadAudioPeaks(*project, first);
    project->SetReferenceVideoText(second);
    Model->LoadAudioPeaks(*project, second);
    waveform.Answer(second, secondPeaks);
    waveform.Answer(first, firstPeaks);
    Dispatcher.RunPending();

    EXPECT_EQ(project->AudioPeaks(), secondPeaks);
}

} // namespace
} // namespace KelvarinTests
