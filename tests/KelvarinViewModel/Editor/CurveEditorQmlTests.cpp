// The curve editor as its QML view sees it: bindings follow the open track and the commands'
// states, and commands run from QML with numbers for enumerations and text for steps.

#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/Interpolation/Easing.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>

#include <memory>

namespace KelvarinTests {
namespace {

using EasingKinds = Kelvarin::Interpolation::EasingKinds;

class CurveEditorQmlTest : public CurveEditorFixture {
protected:
    void SetUp() override
    {
#ifdef __SANITIZE_THREAD__
        GTEST_SKIP() << "QQmlEngine's own thread is not instrumented";
#endif
        engine = std::make_unique<QQmlEngine>();
        QObject::connect(engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                messages.append(warning.toString());
            }
        });
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/qt/qml/KelvarinTests/ViewModel/Qml/EditorBindings.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        view.reset(component.createWithInitialProperties({{"editor", QVariant::fromValue(&editor)}}));
        ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    }

    void TearDown() override { EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString(); }

    bool Read(const char* name) const { return view->property(name).toBool(); }
    void Call(const char* function) { ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), function)); }

    std::unique_ptr<QQmlEngine> engine;
    QStringList messages;
    std::unique_ptr<QObject> view;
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
    const double expected = 4 * Kelvarin::Interpolation::Easing::Evaluate(EasingKinds::EaseOut, 0.5);
    EXPECT_DOUBLE_EQ(track->Points()[3].Y, expected);
    Call("nudgeUp");
    EXPECT_DOUBLE_EQ(track->Points()[3].Y, expected + 1);
}

} // namespace
} // namespace KelvarinTests
