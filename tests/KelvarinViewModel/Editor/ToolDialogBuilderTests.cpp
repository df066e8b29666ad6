/*
 * Checks that each tool dialog gets the right view, title, buttons and view model, and that its
 * buttons store a result and close it. A table has one row per dialog, holding the expected values
 * and a callable that builds the dialog from the builder and a shared set of view models. One test
 * compares freshly built dialogs with their rows, and another clicks the enabled buttons with and
 * without a presenter attached. The remaining tests cover cases the table cannot express: a
 * missing source track, an unregistered view and no localizer.
 */
#include "KelvarinViewModel/Editor/ToolDialogFixture.h"

#include "KelvarinViewModel/AmplitudeScalingViewModel.h"
#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/InsertDelayViewModel.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/ToolDialogBuilder.h"
#include "KelvarinViewModel/TrackMathViewModel.h"

#include <functional>
#include <optional>
#include <string>

namespace KelvarinTests {
namespace {

using Kelvarin::ToolDialogBuilder;

// One of every dialog's view model, as the flows make them.
struct Models {
    // The source tracks are needed by TrackMath alone; the other models are set up by their own
    // initializers. Dialogs are compared with the addresses of these members, so one Models object
    // has to stay in place for a whole test.
    explicit Models(const std::vector<Kelvarin::CurveEditorViewModel::TrackPtr>& sources)
        : TrackMath(sources)
    {
    }
    Kelvarin::Simplifier::SimplifyViewModel Simplify{{{0, 0}, {1, 1}, {2, 0}}, -10, 10};
    Kelvarin::InsertDelayViewModel InsertDelay;
    Kelvarin::TrackMathViewModel TrackMath;
    // The library starts empty, and with this setup the table expects the Paste button to be
    // disabled.
    Kelvarin::Clips::ClipLibraryViewModel ClipLibrary{Kelvarin::Clips::ClipLibrary(),
                                                      Caldrevo::Core::Script::EditModes::Direct, false,
                                                      [] { return nullptr; }};
    Kelvarin::EffectGeneratorViewModel EffectGenerator;
    Kelvarin::TimeScaleViewModel TimeScale;
    Kelvarin::AmplitudeScalingViewModel AmplitudeScaling;
    Kelvarin::SmoothViewModel Smooth;
    Kelvarin::OffsetYViewModel OffsetY;
};

// CaptionKey is the resource key and not the shown text; ExpectButton translates it before
// comparing. Visibility has no field because every button is expected to be visible.
struct ButtonRow {
    const char* CaptionKey;
    bool IsDefault;
    bool IsCancel;
    bool IsWarning;
    bool CanExecute;
};

struct BuilderRow {
    const char* ViewName;
    // No value means that the dialog must have an empty title, which differs from a title whose
    // key has no translation.
    std::optional<const char*> TitleKey;
    ButtonRow Confirm;
    ButtonRow Cancel;
    // Builds the dialog and tells which view model its view must be bound to (none: unbound).
    std::function<std::pair<ToolDialogBuilder::DialogPtr, QObject*>(const ToolDialogBuilder&, Models&)> Build;
};

const ButtonRow OkDefault{"LangRes_Dlg_Ok", true, false, false, true};
const ButtonRow CancelButton{"LangRes_Dlg_Cancel", false, true, false, true};

// Model is deduced from both pointers and has to agree, so a row that pairs a builder with another
// dialog's view model does not compile. The returned address is that of the member inside the
// Models passed in, which is what the view must be bound to.
template <typename Model>
auto Builds(ToolDialogBuilder::DialogPtr (ToolDialogBuilder::*build)(Model&) const, Model Models::*model)
{
    return [build, model](const ToolDialogBuilder& builder, Models& models) {
        return std::pair<ToolDialogBuilder::DialogPtr, QObject*>((builder.*build)(models.*model), &(models.*model));
    };
}

const std::vector<BuilderRow>& Rows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and both tests walk the same rows.
    static const std::vector<BuilderRow> rows{
        {"SwitchToDirectTipView", std::nullopt, {"LangRes_Dlg_SwitchDirectMode", false, false, true, true},
         {"LangRes_Dlg_Cancel", true, true, false, true},
         [](const ToolDialogBuilder& builder, Models&) {
             return std::pair<ToolDialogBuilder::DialogPtr, QObject*>(builder.BuildSwitchToDirectDialog(), nullptr);
         }},
        {"SimplifyView", "LangRes_Dlg_Simplify", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildSimplifyDialog, &Models::Simplify)},
        {"InsertDelayView", "LangRes_Dlg_InsertDelay", {"LangRes_Dlg_Insert", true, false, true, true}, CancelButton,
         Builds(&ToolDialogBuilder::BuildInsertDelayDialog, &Models::InsertDelay)},
        {"TrackMathView", "LangRes_Dlg_TrackMath", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildTrackMathDialog, &Models::TrackMath)},
        {"ClipLibraryView", "LangRes_Dlg_ClipLibrary", {"LangRes_ClipLibrary_Paste", true, false, false, false},
         {"LangRes_Dlg_Close", false, true, false, true},
         Builds(&ToolDialogBuilder::BuildClipLibraryDialog, &Models::ClipLibrary)},
        {"EffectGeneratorView", "LangRes_Dlg_Waveform", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildEffectGeneratorDialog, &Models::EffectGenerator)},
        {"TimeScaleView", "LangRes_Dlg_TimeScale", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildTimeScaleDialog, &Models::TimeScale)},
        {"AmplitudeScalingView", "LangRes_Dlg_AmpScaling", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildAmplitudeScalingDialog, &Models::AmplitudeScaling)},
        {"SmoothView", "LangRes_Dlg_Smooth", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildSmoothDialog, &Models::Smooth)},
        {"OffsetYView", "LangRes_Dlg_OffsetY", OkDefault, CancelButton,
         Builds(&ToolDialogBuilder::BuildOffsetYDialog, &Models::OffsetY)},
    };
    return rows;
}

class ToolDialogBuilderTest : public ToolDialogFixture {
protected:
    // The base fixture is constructed before this member, so the container and the manager already
    // exist when the builder receives them.
    ToolDialogBuilder builder{container, Manager()};
};

// Uses EXPECT throughout, so one run lists all wrong properties of a button together with the name
// of its dialog.
void ExpectButton(const MessageBox::Shared::ButtonBehavior& button, const ButtonRow& expected, const std::string& name)
{
    EXPECT_EQ(button.ButtonContent().toString(), ToolDialogFixture::Localized(QString::fromUtf8(expected.CaptionKey)))
        << name;
    EXPECT_EQ(button.IsDefault(), expected.IsDefault) << name;
    EXPECT_EQ(button.IsCancel(), expected.IsCancel) << name;
    EXPECT_EQ(button.IsWarning(), expected.IsWarning) << name;
    EXPECT_EQ(button.CanExecute(), expected.CanExecute) << name;
    EXPECT_TRUE(button.IsVisible()) << name;
}

TEST_F(ToolDialogBuilderTest, EachBuilder_GivesItsViewTitleButtonsAndDataContext)
{
    // TrackMath needs a source track for its OK button to be enabled, as its row expects, so the
    // models are given one track.
    Models models({AddDirectTrack(3)});
    for (const BuilderRow& row : Rows()) {
        const std::string name = row.ViewName;
        const auto [dialog, dataContext] = row.Build(builder, models);
        // The lines below dereference the view, so a missing one has to stop the test here.
        ASSERT_NE(dialog->CustomizeContent(), nullptr) << name;
        EXPECT_EQ(dialog->CustomizeContent()->objectName(), QString::fromUtf8(row.ViewName));
        // The view model reaches the view through a property named viewModel. If that property was
        // never set, the conversion gives a null pointer, which matches the unbound row.
        EXPECT_EQ(dialog->CustomizeContent()->property("viewModel").value<QObject*>(), dataContext) << name;
        EXPECT_EQ(dialog->Title(), row.TitleKey ? Localized(QString::fromUtf8(*row.TitleKey)) : QString()) << name;
        ASSERT_EQ(dialog->ButtonBehaviors()->Count(), 2) << name;
        ExpectButton(*dialog->ButtonBehaviors()->At(0), row.Confirm, name + " confirm");
        ExpectButton(*dialog->ButtonBehaviors()->At(1), row.Cancel, name + " cancel");
        EXPECT_EQ(dialog->Result(), 0) << name;
        EXPECT_FALSE(dialog->IsClosed()) << name;
    }
    // Building a dialog must not show it; that remains a separate step through the manager.
    EXPECT_TRUE(presenter.Shown().empty());
}

TEST_F(ToolDialogBuilderTest, Buttons_StoreOneOrFourAndCloseThroughThePresenterOrDirectly)
{
    Models models({AddDirectTrack(3)});
    // The order matters: the pass with the presenter comes first, and the second pass detaches it
    // and stays that way until the loop ends.
    for (const bool attached : {true, false}) {
        if (!attached) {
            Manager().Detach(&presenter);
        }
        for (const BuilderRow& row : Rows()) {
            if (!row.Confirm.CanExecute) {
                continue; // a disabled button does nothing when clicked
            }
            // The first button must store 1 and the second 4, whatever their captions are.
            for (const auto& [position, result] : {std::pair{0, 1}, std::pair{1, 4}}) {
                const std::string name = std::string(row.ViewName) + " button " + std::to_string(position)
                    + (attached ? " with presenter" : " without presenter");
                // Each click gets a new dialog, because a clicked one already has its result and
                // is closed.
                const auto dialog = row.Build(builder, models).first;
                if (attached) {
                    // Without a presenter the dialog is clicked without ever being shown, and it
                    // still has to close and keep its result.
                    Manager().ShowMessageBox(dialog);
                }
                dialog->ButtonBehaviors()->At(position)->click();
                EXPECT_EQ(dialog->Result(), result) << name;
                EXPECT_TRUE(dialog->IsClosed()) << name;
                EXPECT_TRUE(presenter.Open().empty()) << name;
            }
        }
    }
    // Attaches the presenter again, so the test ends with the fixture wired up as it was at the
    // start.
    Manager().Attach(&presenter);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ToolDialogBuilderTest, TrackMathOk_IsEnabledOnlyWithASourceWhenBuilt)
{
    // No source is picked by hand here, so receiving a list with one track is enough for the
    // button to be enabled.
    Kelvarin::TrackMathViewModel withSource({AddDirectTrack(3)});
    Kelvarin::TrackMathViewModel withoutSource({});
    const auto enabled = builder.BuildTrackMathDialog(withSource);
    const auto disabled = builder.BuildTrackMathDialog(withoutSource);
    EXPECT_TRUE(enabled->ButtonBehaviors()->At(0)->CanExecute());
    EXPECT_FALSE(disabled->ButtonBehaviors()->At(0)->CanExecute());

    // Set once: a later change of the choice is not followed.
    withSource.SetSelectedSource(nullptr);
    EXPECT_TRUE(enabled->ButtonBehaviors()->At(0)->CanExecute());
}

TEST_F(ToolDialogBuilderTest, UnknownViewName_ThrowsTheContainersError)
{
    // Removing the registration makes the lookup of the view fail. The builder must pass that
    // exception on and not return a dialog without content.
    container.Unregister(QStringLiteral("OffsetYView"));
    Kelvarin::OffsetYViewModel model;
    EXPECT_THROW(builder.BuildOffsetYDialog(model), Quennick::CommonModule::InvalidOperationException);
}

TEST_F(ToolDialogBuilderTest, WithoutLocalization_CaptionsAreTheKeys)
{
    // The localizer is removed before the dialog is built, so the builder has no translation at
    // hand. A caption must then fall back to its key, since an empty one would leave a button that
    // cannot be told from the other.
    KelvarinViewModel::CurrentPlatform::SetLocalizer(nullptr);
    Kelvarin::OffsetYViewModel model;
    const auto dialog = builder.BuildOffsetYDialog(model);
    EXPECT_EQ(dialog->Title(), QStringLiteral("LangRes_Dlg_OffsetY"));
    EXPECT_EQ(dialog->ButtonBehaviors()->At(1)->ButtonContent().toString(), QStringLiteral("LangRes_Dlg_Cancel"));
}

} // namespace
} // namespace KelvarinTests
