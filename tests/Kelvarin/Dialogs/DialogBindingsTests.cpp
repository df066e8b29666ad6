#include "Kelvarin/Bindings/BindingHarness.h"
#include "Kelvarin/Dialogs/DialogFixture.h"

namespace KelvarinTests {
namespace {

class DialogBindingsTest : public DialogFixture {
protected:
    // Writes a property of the open dialog's view model.
    std::function<void(const QVariant&)> Write(const char* property)
    {
        return [this, property](const QVariant& value) { ViewModel()->setProperty(property, value); };
    }
    std::function<QVariant()> Read(const char* property)
    {
        return [this, property] { return ViewModel()->property(property); };
    }
    // A radio pair: the row's own radio is checked by a click on it, unchecked by a click on
    // its partner.
    std::function<void(QObject&, const QVariant&)> ChooseRadio(const char* radio, const char* partner)
    {
        return [this, radio, partner](QObject&, const QVariant& checked) {
            ASSERT_TRUE(kit.Click(QString::fromLatin1(checked.toBool() ? radio : partner)));
        };
    }
};

TEST_F(DialogBindingsTest, AmplitudeScalingView_BindsBothWays_TheWholeTrackRadioNegated)
{
    OpenTrack(roll);
    const QFuture<void> flow = editor.AmplitudeScaling();
    ASSERT_TRUE(kit.AwaitDialog());
    ASSERT_NE(ViewModel(), nullptr);

    const BindingRow rows[] = {
        {"AmplitudeScalingView: factor value", QStringLiteral("ScalingFactor"), "value", Write("scalingFactor"),
         {{150.0, 150.0}, {80.0, 80.0}},
         [this](QObject&, const QVariant& value) {
             ASSERT_TRUE(kit.Type(QStringLiteral("ScalingFactor"), value.toString()));
             kit.Key(Qt::Key_Tab);
         },
         Read("scalingFactor")},
        {"AmplitudeScalingView: range radio checked", QStringLiteral("SelectedRange"), "checked",
         Write("isSelectedRange"), {{true, true}, {false, false}}, ChooseRadio("SelectedRange", "EntireDataTrack"),
         Read("isSelectedRange")},
        {"AmplitudeScalingView: whole-track radio checked", QStringLiteral("EntireDataTrack"), "checked",
         Write("isSelectedRange"), {{false, true}, {true, false}}, ChooseRadio("EntireDataTrack", "SelectedRange"),
         Read("isSelectedRange")},
        {"AmplitudeScalingView: current-track radio checked", QStringLiteral("CurrentDataTrack"), "checked",
         [this](const QVariant& current) {
             ViewModel()->setProperty("currentDataTrack", current);
             ViewModel()->setProperty("allDataTracks", !current.toBool());
         },
         {{true, true}, {false, false}}, ChooseRadio("CurrentDataTrack", "AllDataTracks"), Read("currentDataTrack")},
        {"AmplitudeScalingView: all-tracks radio checked", QStringLiteral("AllDataTracks"), "checked",
         [this](const QVariant& all) {
             ViewModel()->setProperty("allDataTracks", all);
             ViewModel()->setProperty("currentDataTrack", !all.toBool());
         },
         {{true, true}, {false, false}}, ChooseRadio("AllDataTracks", "CurrentDataTrack"), Read("allDataTracks")},
    };
    CheckBindings(rows, [this](const QString& name) -> QObject* { return kit.Item(name); });

    kit.Key(Qt::Key_Escape);
    EXPECT_TRUE(DialogTestKit::AwaitFinished(flow));
}

} // namespace
} // namespace KelvarinTests
