// The curve editor as its QML view sees it: bindings follow the open track and the commands'
// states, and commands run from QML with numbers for enumerations and text for steps.

#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Interpolation/Easing.h"
#include "Support/QmlTestView.h"

namespace KelvarinTests {
namespace {

using EasingKinds = Kelvarin::Interpolation::EasingKinds;

// Gives QML a pointer to the fixture's own editor, so a change made from C++ shows in the
// bindings, and a function called in QML acts on the tracks the test holds.
class CurveEditorQmlTest : public CurveEditorFixture {
protected:
    void SetUp() override
    {
#ifdef __SANITIZE_THREAD__
        // The skip leaves SetUp before the view loads and the test body does not run, but
        // googletest still calls TearDown, so NoWarnings is asked of a view that never loaded.
        GTEST_SKIP() << "QQmlEngine's own thread is not instrumented";
#endif
        ASSERT_TRUE(qml.Load(QStringLiteral("qrc:/qt/qml/KelvarinTests/ViewModel/Qml/EditorBindings.qml"),
                             {{"editor", QVariant::fromValue(&editor)}}));
    }

    void TearDown() override { EXPECT_TRUE(qml.NoWarnings()); }

    // QObject::property returns an invalid QVariant for an unknown name, which reads as false. The
    // name must match the QML root's property, or an EXPECT_FALSE would pass without testing
    // anything.
    bool Read(const char* name) const { return qml.Root()->property(name).toBool(); }
    // invokeMethod returns false when the root has no such function. The ASSERT then ends only
    // Call, and the test body goes on.
    void Call(const char* function) { ASSERT_TRUE(QMetaObject::invokeMethod(qml.Root(), function)); }

    QmlTestView qml;
};

TEST_F(CurveEditorQmlTest, Bindings_FollowTheOpenTrackAndTheCommandStates)
{
    EXPECT_FALSE(Read("isDirect"));
    const auto track = AddTrackWith({0, 0, 0, 0, 0, 4});
    Open(track);
    EXPECT_TRUE(Read("isDirect"));
    EXPECT_FALSE(Read("canEase"));
    EXPECT_FALSE(Read("canPaste"));
    Select(*track, 1, 3);
    EXPECT_TRUE(Read("canEase"));
    editor.Copy();
    EXPECT_TRUE(Read("canPaste"));
    Call("switchInsertMode");
    EXPECT_TRUE(Read("isInsertMode"));
    Call("toControlPoints");
    EXPECT_EQ(track->EditMode(), EditModes::ControlPoints);
    EXPECT_FALSE(Read("isDirect"));
    EXPECT_FALSE(Read("canPaste")) << "a Direct clipboard on a ControlPoints track";
    editor.ClearEditContext();
    EXPECT_FALSE(Read("canEase"));
}

TEST_F(CurveEditorQmlTest, CommandsRunFromQml_TakeEnumerationsAsNumbersAndStepsAsText)
{
    const auto track = AddTrackWith({0, 0, 0, 0, 0, 4});
    Open(track);
    Select(*track, 1, 5);
    Call("easeOut");
    // The selection runs from sample 1 (Y 0) to sample 5 (Y 4). Sample 3 lies at (3 - 1) / (5 - 1)
    // = 0.5, so its height is 4 times the eased value at 0.5.
    const double expected = 4 * Kelvarin::Interpolation::Easing::Evaluate(EasingKinds::EaseOut, 0.5);
    EXPECT_DOUBLE_EQ(track->Points()[3].Y, expected);
    Call("nudgeUp");
    EXPECT_DOUBLE_EQ(track->Points()[3].Y, expected + 1);
}

} // namespace
} // namespace KelvarinTests
