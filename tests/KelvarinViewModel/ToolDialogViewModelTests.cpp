/*
 * Checks the models behind the editing dialogs: starting values, choice flags that stand for one
 * enum value, derived flags, and the samples or names they produce. Notifications arrive during
 * the setter call, so no event loop is needed; a recorder attached after the setup collects the
 * names in order. Clearing a flag follows one of two rules. Among several choices it keeps the
 * current one, while in a pair it selects the other.
 */
#include "Caldrevo/Core/Script/Limits.h"
#include "KelvarinViewModel/AmplitudeScalingViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/InsertDelayViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/OverlayChoice.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"

#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

namespace KelvarinTests {
namespace {

using Kelvarin::EffectGeneratorViewModel;
using Kelvarin::Effects::SmoothKinds;
using Kelvarin::Effects::WaveformKinds;
using Kelvarin::Effects::WaveformPlacements;
using Kelvarin::TrackMathOperations;

// The models are read before any setter runs, so a changed initial value shows up here even if the
// rest of the dialog still works.
TEST(ToolDialogViewModelTest, Defaults_AreTheDialogsStartingValues)
{
    Kelvarin::AmplitudeScalingViewModel amplitude;
    EXPECT_EQ(amplitude.ScalingFactor(), 100);
    EXPECT_TRUE(amplitude.IsSelectedRange());
    EXPECT_TRUE(amplitude.CurrentDataTrack());
    EXPECT_FALSE(amplitude.AllDataTracks());
    EXPECT_FALSE(amplitude.IncludeOverlays());
    Kelvarin::OffsetYViewModel offset;
    EXPECT_EQ(offset.Offset(), 0);
    Kelvarin::InsertDelayViewModel delay;
    EXPECT_EQ(delay.Delay(), 0);
    EXPECT_TRUE(delay.CurrentDataTrack());
    Kelvarin::SmoothViewModel smooth;
    EXPECT_EQ(smooth.Kind(), SmoothKinds::Butterworth);
    EXPECT_EQ(smooth.WindowSize(), 5);
    EXPECT_EQ(smooth.CutoffHz(), 5.0);
    EXPECT_TRUE(smooth.IsSelectedRange());
    Kelvarin::TimeScaleViewModel timeScale;
    EXPECT_EQ(timeScale.ScalingFactor(), 100);
    EXPECT_TRUE(timeScale.CurrentDataTrack());
    EXPECT_FALSE(timeScale.AllDataTracks());
    EffectGeneratorViewModel waveform;
    EXPECT_EQ(waveform.Amplitude(), 5.0);
    EXPECT_EQ(waveform.FrequencyHz(), 2.0);
    EXPECT_EQ(waveform.DecaySeconds(), 0.5);
    EXPECT_EQ(waveform.DurationMs(), 1000);
    EXPECT_EQ(waveform.Kind(), WaveformKinds::Sine);
    EXPECT_EQ(waveform.Placement(), WaveformPlacements::Overwrite);
}

TEST(ToolDialogViewModelTest, ChoiceFlags_SelectOnTrueRaiseOnlyThemselvesOnFalse)
{
    struct Case {
        const char* Name;
        WaveformKinds Start;
        std::function<void(EffectGeneratorViewModel&)> Set;
        WaveformKinds Kind;
        QStringList Raised;
    };
    // IsImpulse appears twice in the last case: once with the flags raised by the change of kind,
    // and once from its own setter at the end. UsesFrequency is raised although it is true for
    // both sine and impulse, so the list does not depend on which values really changed.
    const Case cases[] = {
        {"IsSine false while Square", WaveformKinds::Square, [](auto& m) { m.SetIsSine(false); }, WaveformKinds::Square, {}},
        {"IsSine false while Sine", WaveformKinds::Sine, [](auto& m) { m.SetIsSine(false); }, WaveformKinds::Sine, {"IsSine"}},
        {"IsSine true while Sine", WaveformKinds::Sine, [](auto& m) { m.SetIsSine(true); }, WaveformKinds::Sine, {}},
        {"IsImpulse true while Sine", WaveformKinds::Sine, [](auto& m) { m.SetIsImpulse(true); }, WaveformKinds::Impulse,
         {"IsSine", "IsSquare", "IsTriangle", "IsRamp", "IsNoise", "IsImpulse", "UsesFrequency", "UsesDecay", "Kind",
          "IsImpulse"}},
    };
    for (const Case& c : cases) {
        EffectGeneratorViewModel model;
        // The starting kind is set before the recorder exists, so its notifications stay out of
        // the expected list.
        model.SetKind(c.Start);
        PropertyRecorder recorder(model);
        c.Set(model);
        EXPECT_EQ(model.Kind(), c.Kind) << c.Name;
        EXPECT_EQ(recorder.Names, c.Raised) << c.Name;
    }

    // Placement follows the same pattern: the flags of the group, the enum property, then the flag
    // that was set once more.
    EffectGeneratorViewModel placement;
    PropertyRecorder recorder(placement);
    placement.SetIsAdd(true);
    EXPECT_EQ(placement.Placement(), WaveformPlacements::Add);
    EXPECT_EQ(recorder.Names, (QStringList{"IsOverwrite", "IsInsert", "IsAdd", "Placement", "IsAdd"}));

    // The operation can be chosen without a source, so an empty list is enough here.
    Kelvarin::TrackMathViewModel math({});
    math.SetIsScale(true);
    EXPECT_EQ(math.Operation(), TrackMathOperations::Scale);
    EXPECT_TRUE(math.UsesFactor());
    // Clearing the selected flag does not fall back to the default operation, Copy.
    math.SetIsScale(false);
    EXPECT_EQ(math.Operation(), TrackMathOperations::Scale);
}

// With just two kinds, clearing one can only mean the other, so a false value is a real selection
// here and not merely a repeated notification.
TEST(ToolDialogViewModelTest, ToggleFlags_FalseSelectsTheOtherMember)
{
    Kelvarin::SmoothViewModel smooth;
    smooth.SetKind(SmoothKinds::MovingAverage);
    PropertyRecorder recorder(smooth);
    smooth.SetIsMovingAverage(false);
    EXPECT_EQ(smooth.Kind(), SmoothKinds::Butterworth);
    EXPECT_EQ(recorder.Names, (QStringList{"IsMovingAverage", "IsButterworth", "Kind", "IsMovingAverage"}));
    recorder.Names.clear();
    // Butterworth is already selected, so both calls describe the present state and must stay
    // silent. The first also shows that clearing a flag that is already clear does not switch the
    // kind back.
    smooth.SetIsMovingAverage(false);
    smooth.SetIsButterworth(true);
    EXPECT_TRUE(recorder.Names.isEmpty());
    smooth.SetIsButterworth(false);
    EXPECT_EQ(smooth.Kind(), SmoothKinds::MovingAverage);
}

TEST(ToolDialogViewModelTest, UsesFrequencyAndDecay_FollowTheKind)
{
    struct Case {
        WaveformKinds Kind;
        bool Frequency;
        bool Decay;
    };
    // Impulse is the one kind here that uses the decay, and it uses the frequency as well. Ramp
    // and noise use neither.
    const Case cases[] = {
        {WaveformKinds::Sine, true, false},  {WaveformKinds::Square, true, false}, {WaveformKinds::Triangle, true, false},
        {WaveformKinds::Ramp, false, false}, {WaveformKinds::Noise, false, false}, {WaveformKinds::Impulse, true, true},
    };
    for (const Case& c : cases) {
        EffectGeneratorViewModel model;
        model.SetKind(c.Kind);
        EXPECT_EQ(model.UsesFrequency(), c.Frequency) << static_cast<int>(c.Kind);
        EXPECT_EQ(model.UsesDecay(), c.Decay) << static_cast<int>(c.Kind);
    }
}

// The option depends on two settings, and either setter raises it ahead of its own property.
// Giving the model overlays is enough to show it at first, because the current track is selected
// from the start.
TEST(ToolDialogViewModelTest, ShowOverlayOption_NeedsOverlaysAndTheCurrentTrack)
{
    Kelvarin::OffsetYViewModel model;
    PropertyRecorder recorder(model);
    model.SetHasOverlays(true);
    EXPECT_TRUE(model.ShowOverlayOption());
    model.SetCurrentDataTrack(false);
    EXPECT_FALSE(model.ShowOverlayOption());
    EXPECT_EQ(recorder.Names,
              (QStringList{"ShowOverlayOption", "HasOverlays", "ShowOverlayOption", "CurrentDataTrack"}));
}

TEST(ToolDialogViewModelTest, Generate_MakesOneSamplePer10MsAtLeastOneAndNoMoreThanATrackHolds)
{
    struct Case {
        int DurationMs;
        std::size_t Count;
    };
    constexpr auto longest = static_cast<std::size_t>(Caldrevo::Core::Script::MaxSamplesPerTrack);
    // The duration is divided by 10 and rounded down, so 15 ms gives one sample and not two. Zero
    // and negative durations are lifted to one sample. The largest int would give about 214
    // million samples and is cut to the track maximum.
    for (const Case& c : {Case{1000, 100}, Case{15, 1}, Case{0, 1}, Case{-50, 1},
                          Case{std::numeric_limits<int>::max(), longest}}) {
        EffectGeneratorViewModel model;
        model.SetDurationMs(c.DurationMs);
        EXPECT_EQ(model.Generate().size(), c.Count) << c.DurationMs;
    }
}

// The copied values all differ from the defaults, so an option left out of the copy would show.
// The durations 20 and 450 differ too, so one copied by mistake would be noticed.
TEST(ToolDialogViewModelTest, CopyOptionsFrom_TakesEverythingButTheDuration)
{
    EffectGeneratorViewModel last;
    last.SetKind(WaveformKinds::Triangle);
    last.SetAmplitude(2);
    last.SetFrequencyHz(7);
    last.SetDecaySeconds(0.1);
    last.SetPlacement(WaveformPlacements::Add);
    last.SetDurationMs(20);
    EffectGeneratorViewModel next;
    next.SetDurationMs(450);
    next.CopyOptionsFrom(last);
    EXPECT_EQ(next.Kind(), WaveformKinds::Triangle);
    EXPECT_EQ(next.Amplitude(), 2);
    EXPECT_EQ(next.FrequencyHz(), 7);
    EXPECT_EQ(next.DecaySeconds(), 0.1);
    EXPECT_EQ(next.Placement(), WaveformPlacements::Add);
    EXPECT_EQ(next.DurationMs(), 450);
}

TEST(ToolDialogViewModelTest, TrackMath_SelectsTheFirstSourceAndCannotApplyWithout)
{
    Kelvarin::TrackMathViewModel none({});
    EXPECT_EQ(none.SelectedSource(), nullptr);
    EXPECT_FALSE(none.CanApply());

    // Declared before the tracks that are built with it, so it is destroyed after them.
    Kelvarin::Mvvm::EventAggregator aggregator;
    const auto first = std::make_shared<Kelvarin::DataTrack>(aggregator);
    const auto second = std::make_shared<Kelvarin::DataTrack>(aggregator);
    Kelvarin::TrackMathViewModel math({first, second});
    ASSERT_EQ(math.Sources().Count(), 2);
    // The selection is a plain pointer to the very object the list holds, so identity is compared
    // here, not equal content.
    EXPECT_EQ(math.SelectedSource(), math.Sources().At(0).get());
    EXPECT_EQ(math.SelectedSource()->DataTrack(), first);
    EXPECT_TRUE(math.CanApply());
    EXPECT_EQ(math.Factor(), 1.0);
    EXPECT_EQ(math.Operation(), TrackMathOperations::Copy);
    EXPECT_FALSE(math.UsesFactor());
    PropertyRecorder recorder(math);
    // The selection may be cleared even though sources exist, and CanApply follows the selection
    // rather than the number of sources.
    math.SetSelectedSource(nullptr);
    EXPECT_FALSE(math.CanApply());
    EXPECT_EQ(recorder.Names, (QStringList{"CanApply", "SelectedSource"}));
}

TEST(ToolDialogViewModelTest, OverlayChoiceName_FallsBackOnlyForANullName)
{
    Kelvarin::Mvvm::EventAggregator aggregator;
    const auto track = std::make_shared<Kelvarin::DataTrack>(aggregator);
    // The track has a function but no name of its own yet, so the choice shows the function's
    // display name.
    track->SetFunction(Caldrevo::Core::Script::Functions::Roll);
    Kelvarin::OverlayChoice choice(track);
    EXPECT_FALSE(choice.IsSelected());
    EXPECT_EQ(choice.Name(), track->FunctionDisplayName());
    EXPECT_FALSE(choice.Name().isEmpty());
    int nameChanges = 0;
    QObject::connect(&choice, &Kelvarin::OverlayChoice::nameChanged, [&] { ++nameChanges; });
    track->SetDataName("named");
    EXPECT_EQ(choice.Name(), "named");
    // Qt compares null and empty strings equal; only the null one falls back.
    track->SetDataName(QStringLiteral(""));
    // Guards the premise of the next check: if the track stored the empty name as null, the choice
    // would show the function's name again.
    ASSERT_FALSE(track->DataName().isNull());
    EXPECT_TRUE(choice.Name().isEmpty());
    // One change is from the fallback to "named", the other from "named" to the empty name.
    EXPECT_EQ(nameChanges, 2);
}

} // namespace
} // namespace KelvarinTests
