/*
 * Checks the bindings between the controls of the tool and import dialogs and their view models,
 * with tables of rows run against an open dialog. A row names an item and one of its properties, a
 * way to write the source, and pairs of source value and shown value; rows that also have a user
 * edit and a way to read the source back are tested in the other direction too. Small builders
 * make the rows that several dialogs share, and Join puts them in order. That order matters,
 * because the rows work on one live dialog and each leaves its last state to the next.
 */
#include "Kelvarin/Bindings/BindingHarness.h"
#include "Kelvarin/Dialogs/DialogFixture.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <initializer_list>
#include <utility>

namespace KelvarinTests {
namespace {

// Holds the builders for rows and edits. The functions they return keep the plain char pointers
// they were given, so names have to be string literals or otherwise outlive the check.
class DialogBindingsTest : public DialogFixture {
protected:
    // Writes a property of the open dialog's view model.
    std::function<void(const QVariant&)> Write(const char* property)
    {
        // The view model is looked up when the function runs, not when the row is built, so a
        // dialog has to be open at that moment.
        return [this, property](const QVariant& value) { ViewModel()->setProperty(property, value); };
    }
    // Gives the source side of a row, to be compared with the first value of a case after the user
    // has acted.
    std::function<QVariant()> Read(const char* property)
    {
        return [this, property] { return ViewModel()->property(property); };
    }
    // A radio pair: the row's own radio is checked by a click on it, unchecked by a click on
    // its partner.
    std::function<void(QObject&, const QVariant&)> ChooseRadio(const char* radio, const char* partner)
    {
        // The argument is the state the radio should show, not the value of the source flag. For a
        // radio that shows a negated flag the two differ, and the click has to follow what is
        // shown.
        return [this, radio, partner](QObject&, const QVariant& checked) {
            ASSERT_TRUE(kit.Click(QString::fromLatin1(checked.toBool() ? radio : partner)));
        };
    }

    using Rows = std::vector<BindingRow>;
    using Edit = std::function<void(QObject&, const QVariant&)>;

    // Labels a row for failure messages, for example "SmoothView: cut-off value".
    static std::string Named(const char* view, const char* what) { return std::string(view) + ": " + what; }

    // Writes `property` of `source`, which may be a model the dialog was not opened with.
    static std::function<void(const QVariant&)> Write(QObject& source, const char* property)
    {
        // The source is held by reference and not owned, so it must outlive the rows. Unlike the
        // one-argument form, this needs no view model from the open dialog.
        return [&source, property](const QVariant& value) { source.setProperty(property, value); };
    }
    static std::function<QVariant()> Read(QObject& source, const char* property)
    {
        return [&source, property] { return source.property(property); };
    }
    // For a flag that a one-of-several choice sets: true sets `on`, false sets `off` instead.
    std::function<void(const QVariant&)> Choose(const char* on, const char* off)
    {
        // Clearing one flag would not say which choice takes its place, so the other flag is set
        // instead: Choose("isSine", "isNoise") given false writes true to isNoise.
        return [this, on, off](const QVariant& value) {
            ViewModel()->setProperty(value.toBool() ? on : off, true);
        };
    }
    // Types the case's value into a box and leaves it, which commits it.
    Edit TypeIn(const char* box)
    {
        // The number is typed as QVariant prints it: 250.0 becomes "250" and -1.25 becomes
        // "-1.25".
        return [this, box](QObject&, const QVariant& value) {
            ASSERT_TRUE(kit.Type(QString::fromLatin1(box), value.toString()));
            kit.Key(Qt::Key_Tab);
        };
    }
    // Clicks a check box (or an expander's header) when it does not show the wanted state yet.
    // A frame is drawn first: the dialog box re-centres after its size changed, which moves the
    // target only once it is laid out again.
    Edit ClickUntil(const char* property, const char* target = nullptr)
    {
        return [this, property, target](QObject& element, const QVariant& wanted) {
            ASSERT_TRUE(AwaitFrame(kit.Window()));
            // A click toggles, so clicking an element that already shows the wanted state would
            // turn it the wrong way. With no target the element itself is clicked, otherwise the
            // named item inside it.
            if (element.property(property) != wanted) {
                ASSERT_TRUE(target ? kit.Click(FindItem(qobject_cast<QQuickItem*>(&element), QString::fromLatin1(target)))
                                   : kit.Click(qobject_cast<QQuickItem*>(&element)));
            }
        };
    }

    // Pairs the name of a radio item in the view with the view model flag that stands for it.
    struct Radio {
        const char* Element;
        const char* Property;
    };
    // One two-way row per radio of an exclusive group: the source sets the radio's own flag, or
    // the next radio's to uncheck it; the user clicks the radio, or the next one.
    Rows RadioGroup(const char* view, std::initializer_list<Radio> group)
    {
        // Copied into a vector because the loop needs access by index.
        const std::vector<Radio> radios(group);
        Rows rows;
        for (std::size_t i = 0; i < radios.size(); ++i) {
            const Radio& radio = radios[i];
            // Wraps round at the end: with IsLow, IsMedium and IsHigh, the partner of IsHigh is
            // IsLow. A group needs at least two radios, since a single one would be its own
            // partner and could never be unchecked.
            const Radio& next = radios[(i + 1) % radios.size()];
            rows.push_back({Named(view, radio.Element), QString::fromLatin1(radio.Element), "checked",
                            Choose(radio.Property, next.Property), {{true, true}, {false, false}},
                            ChooseRadio(radio.Element, next.Element), Read(radio.Property)});
        }
        return rows;
    }
    // The range pair: the whole-track radio shows the negation of the range flag.
    Rows RangeRows(const char* view)
    {
        // Both rows write and read the same flag. In the second the pairs are crossed: source
        // false must show EntireDataTrack checked, and a click on that radio must bring the flag
        // back to false.
        return {{Named(view, "range radio checked"), QStringLiteral("SelectedRange"), "checked",
                 Write("isSelectedRange"), {{true, true}, {false, false}}, ChooseRadio("SelectedRange", "EntireDataTrack"),
                 Read("isSelectedRange")},
                {Named(view, "whole-track radio checked"), QStringLiteral("EntireDataTrack"), "checked",
                 Write("isSelectedRange"), {{false, true}, {true, false}}, ChooseRadio("EntireDataTrack", "SelectedRange"),
                 Read("isSelectedRange")}};
    }
    // Writes one of the tracks pair as the view writes it: the chosen flag and its negation into
    // the other.
    std::function<void(const QVariant&)> WriteTracks(const char* chosen, const char* other)
    {
        // The pair is two separate flags in the model, so both are written to keep them opposite.
        // For example, false for allDataTracks also writes true to currentDataTrack.
        return [this, chosen, other](const QVariant& value) {
            ViewModel()->setProperty(chosen, value);
            ViewModel()->setProperty(other, !value.toBool());
        };
    }
    Rows TracksRows(const char* view)
    {
        // Each radio has a flag of its own here, so nothing is negated and each row reads back its
        // own flag. The last case unchecks AllDataTracks, which leaves the current track chosen.
        return {{Named(view, "current-track radio checked"), QStringLiteral("CurrentDataTrack"), "checked",
                 WriteTracks("currentDataTrack", "allDataTracks"), {{true, true}, {false, false}},
                 ChooseRadio("CurrentDataTrack", "AllDataTracks"), Read("currentDataTrack")},
                {Named(view, "all-tracks radio checked"), QStringLiteral("AllDataTracks"), "checked",
                 WriteTracks("allDataTracks", "currentDataTrack"), {{true, true}, {false, false}},
                 ChooseRadio("AllDataTracks", "CurrentDataTrack"), Read("allDataTracks")}};
    }

    // The overlay check box of the amplitude and offset dialogs: offered only for the open track
    // when it has overlays.
    Rows OverlayRows(const char* view)
    {
        // The check box needs both overlays and the current track, so the order of rows and cases
        // counts. The first row ends with overlays present, which lets the second test the track
        // choice alone. The second ends on the current track, so the box is visible when the third
        // row clicks it.
        return {{Named(view, "overlay check box visible with overlays"), QStringLiteral("IncludeOverlays"), "visible",
                 Write("hasOverlays"), {{false, false}, {true, true}}},
                {Named(view, "overlay check box visible for the open track only"), QStringLiteral("IncludeOverlays"),
                 "visible",
                 WriteTracks("currentDataTrack", "allDataTracks"), {{false, false}, {true, true}}},
                {Named(view, "overlay check box checked"), QStringLiteral("IncludeOverlays"), "checked",
                 Write("includeOverlays"), {{true, true}, {false, false}}, ClickUntil("checked"),
                 Read("includeOverlays")}};
    }

    static Rows Join(std::initializer_list<Rows> parts)
    {
        // Keeps the order of the parts and of the rows in each part, which rows relying on an
        // earlier state depend on. An empty part adds nothing, so callers can pass Rows() for
        // controls a dialog lacks.
        Rows all;
        for (const Rows& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    void Check(const Rows& rows)
    {
        // Items are found by name in the dialog that is open at the time, so the same rows could
        // not be checked after it closes.
        CheckBindings(rows, [this](const QString& name) -> QObject* { return kit.Item(name); });
    }

    // Opens a tool dialog of the curve editor on `track`.
    QFuture<void> Open(const TrackPtr& track, QFuture<void> (Kelvarin::CurveEditorViewModel::*command)())
    {
        // The track is made the editor's current one first, because the command takes no arguments
        // and works on what the editor has open.
        OpenTrack(track);
        QFuture<void> flow = (editor.*command)();
        EXPECT_TRUE(kit.AwaitDialog());
        // Not fatal here, as the function returns a value. The tests repeat the check with ASSERT
        // before they touch the view model.
        EXPECT_NE(ViewModel(), nullptr);
        return flow;
    }

    void Close(const QFuture<void>& flow)
    {
        // Escape cancels the dialog, and waiting for the flow makes sure the command has ended
        // before the next dialog opens or the fixture goes away.
        kit.Key(Qt::Key_Escape);
        EXPECT_TRUE(DialogTestKit::AwaitFinished(flow));
    }

    // Shows a registered import view bound to `model` in a message box of its own, as the main
    // view model's import commands do; closed again by CloseImport.
    std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> ShowImport(const char* view, QObject& model)
    {
        // The view is resolved from the container by its registered name and only then given the
        // model. The model is not owned by the box, so the caller has to keep it alive until
        // CloseImport returns.
        std::shared_ptr<QObject> content = app.Application.Container().Resolve<QObject>(QString::fromUtf8(view));
        KelvarinViewModel::CurrentPlatform::SetDataContext(content.get(), &model);
        auto box = std::make_shared<MessageBox::Shared::MessageBoxViewModel>();
        box->SetCustomizeContent(content);
        // The future of the call is dropped on purpose: it would only finish with the box, and
        // CloseImport waits on the box itself.
        Quennick::CommonModule::TaskExtensions::Forget(MessageBox::Shared::MessageBoxManager::Default().ShowMessageBox(box));
        EXPECT_TRUE(kit.AwaitDialog());
        return box;
    }
    static void CloseImport(const std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>& box)
    {
        // The future is taken before the box is told to close, so the wait covers the closing. The
        // box is closed by code here and not by Escape as in Close, since no editor command stands
        // behind it.
        const QFuture<void> closed = box->WaitUntilClosed();
        Quennick::CommonModule::TaskExtensions::Forget(MessageBox::Shared::MessageBoxManager::Default().CloseMessageBox(box));
        EXPECT_TRUE(DialogTestKit::AwaitFinished(closed));
    }
};

// The tool dialogs around one value box: the box, the tracks pair, and where the dialog has
// them the range pair (its whole-track radio negated) and the overlay check box.
TEST_F(DialogBindingsTest, ValueToolViews_BindBothWays)
{
    // One dialog of the table: the editor command that opens it, the name of its value box with
    // the property behind it, the cases for that value, and which of the optional groups of rows
    // apply.
    struct ToolView {
        const char* View;
        QFuture<void> (Kelvarin::CurveEditorViewModel::*Command)();
        const char* Box;
        const char* Property;
        std::vector<BindingCase> Values;
        bool HasRange;
        bool HasOverlays;
    };
    using Editor = Kelvarin::CurveEditorViewModel;
    // The delay cases pair a whole number in the model with the double that the box shows, such as
    // 250 with 250.0. The scaling and offset cases are doubles on both sides.
    const ToolView views[] = {
        {"AmplitudeScalingView", &Editor::AmplitudeScaling, "ScalingFactor", "scalingFactor",
         {{150.0, 150.0}, {80.0, 80.0}}, true, true},
        {"OffsetYView", &Editor::OffsetYAsync, "Offset", "offset", {{2.5, 2.5}, {-1.25, -1.25}}, true, true},
        {"TimeScaleView", &Editor::TimeScaleAsync, "ScalingFactor", "scalingFactor", {{50.0, 50.0}, {250.0, 250.0}},
         true, false},
        {"InsertDelayView", &Editor::InsertDelayAsync, "Delay", "delay", {{250, 250.0}, {40, 40.0}}, false, false},
    };
    for (const ToolView& tool : views) {
        SCOPED_TRACE(tool.View);
        // Every pass opens its own dialog and closes it at the end, so no state passes from one
        // view to the next through the controls.
        const QFuture<void> flow = Open(pitch, tool.Command);
        ASSERT_NE(ViewModel(), nullptr);
        const Rows box = {{Named(tool.View, "value"), QString::fromLatin1(tool.Box), "value", Write(tool.Property),
                           tool.Values, TypeIn(tool.Box), Read(tool.Property)}};
        // The tracks rows come before the overlay rows and end with the current track chosen, the
        // state in which the overlay check box can be offered at all.
        const Rows rows = Join({box, tool.HasRange ? RangeRows(tool.View) : Rows(), TracksRows(tool.View),
                                tool.HasOverlays ? OverlayRows(tool.View) : Rows()});
        Check(rows);
        Close(flow);
    }
}

TEST_F(DialogBindingsTest, SmoothView_BindsBothWays_EachFilterEnablesItsOwnBox)
{
    const QFuture<void> flow = Open(pitch, &Kelvarin::CurveEditorViewModel::SmoothAsync);
    ASSERT_NE(ViewModel(), nullptr);
    const char* view = "SmoothView";
    // Each "enabled" row ends on its own filter, so the box is ready when the next row types into
    // it: the cut-off after isButterworth, the window after isMovingAverage. The overlay rows are
    // written out here because OverlayRows would also write the flags of a tracks pair, which has
    // no rows in this dialog.
    const Rows rows = Join({
        RadioGroup(view, {{"IsButterworth", "isButterworth"}, {"IsMovingAverage", "isMovingAverage"}}),
        {{Named(view, "cut-off box enabled"), QStringLiteral("CutoffHz"), "enabled",
          Choose("isButterworth", "isMovingAverage"), {{false, false}, {true, true}}},
         {Named(view, "cut-off value"), QStringLiteral("CutoffHz"), "value", Write("cutoffHz"),
          {{12.5, 12.5}, {3.0, 3.0}}, TypeIn("CutoffHz"), Read("cutoffHz")},
         {Named(view, "window box enabled"), QStringLiteral("WindowSize"), "enabled",
          Choose("isMovingAverage", "isButterworth"), {{false, false}, {true, true}}},
         {Named(view, "window value"), QStringLiteral("WindowSize"), "value", Write("windowSize"),
          {{9, 9.0}, {21, 21.0}}, TypeIn("WindowSize"), Read("windowSize")}},
        RangeRows(view),
        {{Named(view, "overlay check box visible"), QStringLiteral("IncludeOverlays"), "visible", Write("hasOverlays"),
          {{false, false}, {true, true}}},
         {Named(view, "overlay check box checked"), QStringLiteral("IncludeOverlays"), "checked",
          Write("includeOverlays"), {{true, true}, {false, false}}, ClickUntil("checked"), Read("includeOverlays")}},
    });
    Check(rows);
    Close(flow);
}

// The figures of the result and the noise warning are the model's own computation, shown
// through SimplifyViewTests; here the settings and what they enable.
TEST_F(DialogBindingsTest, SimplifyView_SettingsBindBothWays_TheExpanderStaysBoundAfterAClick)
{
    const QFuture<void> flow = Open(pitch, &Kelvarin::CurveEditorViewModel::SwitchToControlPointsAsync);
    ASSERT_NE(ViewModel(), nullptr);
    const char* view = "SimplifyView";
    // The error and count boxes follow the same pattern as the filters in SmoothView: the row that
    // tests whether a box is enabled leaves it enabled for the row that types. The second expander
    // row has no user edit. It only writes the model after the clicks, to show that a click has
    // not replaced the binding with a fixed value.
    const Rows rows = Join({
        RadioGroup(view, {{"IsLow", "isLow"}, {"IsMedium", "isMedium"}, {"IsHigh", "isHigh"}}),
        {{Named(view, "custom note visible"), QStringLiteral("IsCustom"), "visible",
          [this](const QVariant& custom) {
              if (custom.toBool()) {
                  // No flag is written for "custom". Giving the error a value of its own takes the
                  // model off the presets, and that makes the note appear.
                  ViewModel()->setProperty("customMaxErrorPercent", 0.7);
              } else {
                  // Choosing a preset is the way back, and it must hide the note again.
                  ViewModel()->setProperty("isMedium", true);
              }
          },
          {{true, true}, {false, false}}},
         {Named(view, "advanced expander expanded"), QStringLiteral("Advanced"), "expanded",
          Write("isAdvancedExpanded"), {{true, true}, {false, false}}, ClickUntil("expanded", "ExpanderHeader"),
          Read("isAdvancedExpanded")},
         // After the user's clicks above, the model still opens and closes it.
         {Named(view, "advanced expander expanded after a click"), QStringLiteral("Advanced"), "expanded",
          Write("isAdvancedExpanded"), {{true, true}, {false, false}, {true, true}}}},
        RadioGroup(view, {{"IsAlgorithmHermite", "isAlgorithmHermite"},
                          {"IsAlgorithmExtremumDp", "isAlgorithmExtremumDp"},
                          {"IsAlgorithmDp", "isAlgorithmDp"}}),
        RadioGroup(view, {{"IsByMaxError", "isByMaxError"}, {"IsByCount", "isByCount"}}),
        {{Named(view, "error box enabled"), QStringLiteral("CustomMaxErrorPercent"), "enabled",
          Choose("isByMaxError", "isByCount"), {{false, false}, {true, true}}},
         {Named(view, "error value"), QStringLiteral("CustomMaxErrorPercent"), "value",
          Write("customMaxErrorPercent"), {{0.7, 0.7}, {2.25, 2.25}}, TypeIn("CustomMaxErrorPercent"),
          Read("customMaxErrorPercent")},
         {Named(view, "count box enabled"), QStringLiteral("TargetCount"), "enabled", Choose("isByCount", "isByMaxError"),
          {{false, false}, {true, true}}},
         {Named(view, "count value"), QStringLiteral("TargetCount"), "value", Write("targetCount"),
          {{50, 50.0}, {120, 120.0}}, TypeIn("TargetCount"), Read("targetCount")}},
    });
    Check(rows);
    auto* model = qobject_cast<Kelvarin::Simplifier::SimplifyViewModel*>(ViewModel());
    ASSERT_NE(model, nullptr);
    // Changes to the settings can leave a computation running. It is waited for while the dialog
    // is still open, because the model was reached through that dialog.
    EXPECT_TRUE(ProcessEventsUntil([model] { return !model->IsComputing(); }));
    Close(flow);
}

TEST_F(DialogBindingsTest, EffectGeneratorView_BindsBothWays_TheKindEnablesFrequencyAndDecay)
{
    const QFuture<void> flow = Open(pitch, &Kelvarin::CurveEditorViewModel::GenerateWaveformAsync);
    ASSERT_NE(ViewModel(), nullptr);
    const char* view = "EffectGeneratorView";
    // The kinds decide which boxes can be typed into. The frequency row goes from noise, where the
    // box is off, to sine, where it is on, and the frequency is typed in that state. The decay row
    // then goes from sine to impulse in the same way. Duration and amplitude have no such row and
    // are tested by value alone.
    const Rows rows = Join({
        RadioGroup(view, {{"IsSine", "isSine"},
                          {"IsSquare", "isSquare"},
                          {"IsTriangle", "isTriangle"},
                          {"IsRamp", "isRamp"},
                          {"IsNoise", "isNoise"},
                          {"IsImpulse", "isImpulse"}}),
        {{Named(view, "duration value"), QStringLiteral("DurationMs"), "value", Write("durationMs"),
          {{2500, 2500.0}, {40, 40.0}}, TypeIn("DurationMs"), Read("durationMs")},
         {Named(view, "amplitude value"), QStringLiteral("Amplitude"), "value", Write("amplitude"),
          {{3.5, 3.5}, {-2.0, -2.0}}, TypeIn("Amplitude"), Read("amplitude")},
         {Named(view, "frequency box enabled"), QStringLiteral("FrequencyHz"), "enabled", Choose("isSine", "isNoise"),
          {{false, false}, {true, true}}},
         {Named(view, "frequency value"), QStringLiteral("FrequencyHz"), "value", Write("frequencyHz"),
          {{2.5, 2.5}, {0.25, 0.25}}, TypeIn("FrequencyHz"), Read("frequencyHz")},
         {Named(view, "decay box enabled"), QStringLiteral("DecaySeconds"), "enabled", Choose("isImpulse", "isSine"),
          {{false, false}, {true, true}}},
         {Named(view, "decay value"), QStringLiteral("DecaySeconds"), "value", Write("decaySeconds"),
          {{1.5, 1.5}, {0.2, 0.2}}, TypeIn("DecaySeconds"), Read("decaySeconds")}},
        RadioGroup(view, {{"IsOverwrite", "isOverwrite"}, {"IsInsert", "isInsert"}, {"IsAdd", "isAdd"}}),
    });
    Check(rows);
    Close(flow);
}

TEST_F(DialogBindingsTest, TrackMathView_BindsBothWays_TheOperationEnablesTheFactor)
{
    const QFuture<void> flow = Open(pitch, &Kelvarin::CurveEditorViewModel::TrackMathAsync);
    auto* model = qobject_cast<Kelvarin::TrackMathViewModel*>(ViewModel());
    ASSERT_NE(model, nullptr);
    // The cases below use sources 0 and 1, so fewer than two would make At read past the end. This
    // has to be fatal.
    ASSERT_GE(model->Sources().Count(), 2);
    EXPECT_EQ(kit.Item("Source")->property("count").toInt(), model->Sources().Count());
    const char* view = "TrackMathView";
    // The model keeps the chosen source as a pointer while the combo box works with an index, so
    // this function and the next translate between the two.
    const auto select = [model](const QVariant& index) {
        model->SetSelectedSource(model->Sources().At(index.toInt()).get());
    };
    const auto selected = [model]() -> QVariant {
        for (qsizetype i = 0; i < model->Sources().Count(); ++i) {
            if (model->Sources().At(i).get() == model->SelectedSource()) {
                // Cast to int so that the result has the same type as the indexes in the cases.
                return static_cast<int>(i);
            }
        }
        // No source matches, or none is chosen. This equals no case, so the row fails instead of
        // passing by chance.
        return -1;
    };
    // The user steps through the closed combo box with the arrow keys.
    const Edit choose = [](QObject& combo, const QVariant& index) {
        auto* item = qobject_cast<QQuickItem*>(&combo);
        // Key events sent to the window go to the item with the focus, so the combo box must have
        // it before the first key.
        item->forceActiveFocus(Qt::TabFocusReason);
        // Steps towards the index one key at a time: from 0 to 1 presses Down, from 1 to 0 presses
        // Up. The limit of five keeps a combo box that ignores the keys from looping for ever; the
        // row then fails on the value.
        for (int step = 0; step < 5 && combo.property("currentIndex") != index; ++step) {
            QTest::keyClick(item->window(), combo.property("currentIndex").toInt() < index.toInt() ? Qt::Key_Down
                                                                                                      : Qt::Key_Up);
        }
    };
    // The combo text has no edit of its own, as the row before already steps through the sources.
    // The note row ends on isAdd, and the factor is then typed in that state, so the box has to
    // accept input for adding as well as for scaling.
    const Rows rows = Join({
        {{Named(view, "source combo selected"), QStringLiteral("Source"), "currentIndex", select, {{1, 1}, {0, 0}},
          choose, selected},
         {Named(view, "source combo text"), QStringLiteral("Source"), "displayText", select,
          {{1, model->Sources().At(1)->Name()}, {0, model->Sources().At(0)->Name()}}}},
        RadioGroup(view, {{"IsCopy", "isCopy"}, {"IsAdd", "isAdd"}, {"IsScale", "isScale"}}),
        {{Named(view, "factor box enabled"), QStringLiteral("Factor"), "enabled", Choose("isScale", "isCopy"),
          {{false, false}, {true, true}}},
         {Named(view, "factor note visible"), QStringLiteral("ResultNote"), "visible", Choose("isAdd", "isCopy"),
          {{false, false}, {true, true}}},
         {Named(view, "factor value"), QStringLiteral("Factor"), "value", Write("factor"), {{0.5, 0.5}, {2.25, 2.25}},
          TypeIn("Factor"), Read("factor")}},
    });
    Check(rows);
    Close(flow);
}

// Whether the track has a selection and whether the chosen clip fits its mode are fixed or
// chosen in the list; ClipLibraryViewTests drives those.
TEST_F(DialogBindingsTest, ClipLibraryView_NewNameBindsBothWays)
{
    // The name box takes a name only while a range is selected.
    pitch->SetEditAreaStart(10);
    pitch->SetEditAreaEnd(17);
    pitch->SetEditAreaState(2);
    // The dialog is opened after the range is set, on the track that carries it.
    const QFuture<void> flow = Open(pitch, &Kelvarin::CurveEditorViewModel::ClipLibraryAsync);
    ASSERT_NE(ViewModel(), nullptr);
    // The name is typed and left with Tab but never saved, so the library gains no clip from this
    // test.
    const Rows rows = {
        {Named("ClipLibraryView", "new-name text"), QStringLiteral("NewClipName"), "text", Write("newClipName"),
         {{QStringLiteral("wave"), QStringLiteral("wave")}, {QStringLiteral("ramp up"), QStringLiteral("ramp up")}},
         TypeIn("NewClipName"), Read("newClipName")},
    };
    Check(rows);
    Close(flow);
}

TEST_F(DialogBindingsTest, ImportViews_FileNameScriptTextAndErrorLines)
{
    {
        // The model stands in a block of its own and is declared before the box, so it is still
        // alive when CloseImport has finished.
        Kelvarin::ImportCsvViewModel csv(*filePicker, *notifications);
        csv.AddDataTrackImportSettings(project);
        const auto box = ShowImport("ImportCsvView", csv);
        // The error line is only shown, so its row has no edit. Its second case clears the
        // message; a null QString compares equal to the empty text of the item.
        const char* view = "ImportCsvView";
        // Files that are not there: nothing is read.
        const Rows rows = {
            {Named(view, "error text"), QStringLiteral("ErrorMsg"), "text",
             Write(csv, "errorMsg"), {{QStringLiteral("No track"), QStringLiteral("No track")}, {QString(), QString()}}},
            {Named(view, "file name text"), QStringLiteral("CsvFileName"), "text", Write(csv, "csvFileName"),
             {{QStringLiteral("/nonexistent/one.csv"), QStringLiteral("/nonexistent/one.csv")},
              {QStringLiteral("/nonexistent/two.csv"), QStringLiteral("/nonexistent/two.csv")}},
             TypeIn("CsvFileName"), Read(csv, "csvFileName")},
        };
        Check(rows);
        CloseImport(box);
    }
    {
        // This model needs neither the project nor the services, since the script comes in as
        // text.
        Kelvarin::ImportIoScriptViewModel io;
        const auto box = ShowImport("ImportIoScriptView", io);
        const char* view = "ImportIoScriptView";
        // The box writes back once typing pauses; Tab would be typed into it.
        const Edit type = [this](QObject&, const QVariant& text) {
            ASSERT_TRUE(kit.Type(QStringLiteral("TextBoxScriptText"), text.toString()));
        };
        // The script lines have to come through unchanged in both directions. As above, the error
        // line ends with an empty message.
        const Rows rows = {
            {Named(view, "error text"), QStringLiteral("ErrorMsg"), "text", Write(io, "errorMsg"),
             {{QStringLiteral("Line 2"), QStringLiteral("Line 2")}, {QString(), QString()}}},
            {Named(view, "script text"), QStringLiteral("TextBoxScriptText"), "text", Write(io, "ioScriptText"),
             {{QStringLiteral("00:00:01.00,1,1"), QStringLiteral("00:00:01.00,1,1")},
              {QStringLiteral("00:00:02.50,2,0"), QStringLiteral("00:00:02.50,2,0")}},
             type, Read(io, "ioScriptText")},
        };
        Check(rows);
        CloseImport(box);
    }
}

} // namespace
} // namespace KelvarinTests
