/*
 * Loads VideoView.qml into a QQuickView over a real VideoViewModel and checks that the two agree.
 * Some tests change the view model and read the text, state or pixels of the view; others work a
 * control and read the view model back. The view model is created before the view and handed over
 * as an initial property, and it must outlive the view. QML warnings are collected from before the
 * load and fail the test in TearDown.
 */
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"

#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/WindowGrab.h"
#include "Support/MpvClips.h"
#include "Support/ScopedDataHome.h"
#include "Support/UiThreadPosting.h"

#include <QDir>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Statically linked QML modules have to be imported by name, or the linker may drop them and the
// engine would not find their types.
Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)

namespace {

using Kelvarin::Video::FileState;
using Kelvarin::Video::VideoViewModel;
using KelvarinTests::LoopUntil;
using KelvarinTests::LoopUntilFinished;
using KelvarinTests::MpvClips;

using KelvarinTests::Grab;

// The text of a control's tooltip, as QML reads the attached property.
QString ToolTipOf(QQuickItem* item)
{
    // ToolTip is an attached type, so its name can only be resolved in the item's own QML context,
    // where the import is known; a plain property() call would not find it.
    return QQmlProperty(item, QStringLiteral("ToolTip.text"), qmlContext(item)).read().toString();
}

class VideoViewTest : public testing::Test {
protected:
    // As the program sets them up before its first window.
    static void SetUpTestSuite()
    {
        // Qt Quick takes the graphics API only before the first window sets up its scene graph,
        // and the style only before Controls are loaded, so both are set once for the suite and
        // not in SetUp.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    }

    void SetUp() override
    {
        VideoViewModel::Options options;
        // With libmpv as video output, mpv hands its frames to the host instead of opening a
        // window, and the null audio output needs no sound device.
        options.MpvOptions = {{"vo", "libmpv"}, {"ao", "null"}};
        m_player = std::make_unique<VideoViewModel>(std::move(options));
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(m_view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                m_qmlMessages.append(warning.toString());
            }
        });
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(320, 240);
        // Must come before setSource, which creates the root object and applies these properties
        // to it. The view gets a plain pointer; m_player keeps ownership.
        m_view->setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(m_player.get())}});
        m_view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Views/VideoView.qml")));
        ASSERT_EQ(m_view->status(), QQuickView::Ready);
        m_view->show();
        ASSERT_TRUE(LoopUntil([&] { return m_view->isExposed(); }));
    }

    void TearDown() override
    {
        // The localization service is shared, so a test that switched to Chinese must not leave
        // that language to the next one.
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        EXPECT_TRUE(m_qmlMessages.isEmpty()) << m_qmlMessages.join('\n').toStdString();
        // The view goes first, because its QML still refers to the view model.
        m_view.reset();
        m_player.reset();
    }

    // Searches below the root object only and gives null when no item has the name.
    QQuickItem* Child(const char* name) const { return m_view->rootObject()->findChild<QQuickItem*>(name); }
    QString TimecodeText() const { return Child("TimecodeText")->property("text").toString(); }

    KelvarinTests::ScopedDataHome m_dataHome;
    KelvarinTests::UiThreadPosting m_posting;
    std::unique_ptr<VideoViewModel> m_player;
    std::unique_ptr<QQuickView> m_view;
    QStringList m_qmlMessages;
};

TEST_F(VideoViewTest, WithoutVideo_ShowsTheScriptTimeAt25Fps)
{
    m_player->SetTrackTimeSeconds(1.0);

    // At 25 fps, 1.0 s is 25 frames, which is one full second and frame 00.
    EXPECT_EQ(TimecodeText(), "00:00:01:00  @  25  fps");
    const QImage image = Grab(*m_view, QStringLiteral("VideoView-no-video"));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
}

TEST_F(VideoViewTest, FrameRate_ShownWithAtMostThreeDecimals)
{
    m_player->SetFps(24000.0 / 1001.0);

    // 24000 / 1001 is 23.976023..., cut down here to three decimals.
    EXPECT_EQ(TimecodeText(), "00:00:00:00  @  23.976  fps");
}

TEST_F(VideoViewTest, ClipSoughtToOneSecond_ShowsItsPicture)
{
    m_player->SetMediaUrl(MpvClips::Get().VideoOnly());

    const auto seek = m_player->SetTimePosAsync(1.0);

    ASSERT_TRUE(LoopUntilFinished(seek));
    ASSERT_EQ(m_player->FileState(), FileState::Loaded);
    // A frame at 29.97 fps lasts about 0.033 s, so the tolerance lets the player land one frame
    // beside the target.
    ASSERT_TRUE(LoopUntil([&] { return std::abs(m_player->TimePosInDouble() - 1.0) < 0.05; }));
    // The test pattern is many colours; a black or empty surface is one. The frame is drawn
    // some time after the seek, so the grabs go on until it shows.
    QSet<QRgb> colours;
    ASSERT_TRUE(LoopUntil([&] {
        const QImage image = Grab(*m_view, QStringLiteral("VideoView-clip-at-1s"));
        // Emptied for each grab, so the count belongs to one picture and does not add up over
        // several.
        colours.clear();
        // Leaves out the top 30 and bottom 40 rows and samples every second pixel; a grab of 320
        // by 240 gives 85 rows of 160 samples.
        for (int y = 30; y < image.height() - 40; y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                colours.insert(image.pixel(x, y));
            }
        }
        return colours.size() > 50;
    })) << colours.size() << " colours";
    // The clip's frame rate comes from the player on its own, not with the picture.
    EXPECT_TRUE(LoopUntil([&] { return TimecodeText() == "00:00:00:00  @  29.97  fps"; })) << TimecodeText().toStdString();
}

TEST_F(VideoViewTest, VolumeSliderMovedTo37Point6_SetsAndStoresVolume37)
{
    QQuickItem* slider = Child("VolumeSlider");
    ASSERT_NE(slider, nullptr);

    slider->setProperty("value", 37.6);
    // Slider emits moved only for user interaction, not when value is set from code, so the signal
    // is raised by hand.
    QMetaObject::invokeMethod(slider, "moved");

    // The fraction is dropped, not rounded: 37.6 becomes 37, where rounding would give 38.
    EXPECT_EQ(m_player->VolumeLevel(), 37.0);
    EXPECT_EQ(Kelvarin::Settings::Default().VideoVolume, 37);
}

TEST_F(VideoViewTest, SpeedChosen_SetsTheSpeedText)
{
    QQuickItem* speed = Child("SpeedComboBox");
    ASSERT_NE(speed, nullptr);

    speed->setProperty("currentIndex", 0);
    // ComboBox likewise emits activated only when the user picks an entry; setting currentIndex
    // alone would not raise it.
    QMetaObject::invokeMethod(speed, "activated", Q_ARG(int, 0));

    EXPECT_EQ(m_player->SpeedText(), "0.25x");
}

TEST_F(VideoViewTest, SpeedLocked_DisablesTheSpeedSelector)
{
    QQuickItem* speed = Child("SpeedComboBox");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->property("currentText").toString(), "1.00x");

    m_player->SetIsSpeedLocked(true);

    EXPECT_FALSE(speed->isEnabled());
}

TEST_F(VideoViewTest, LanguageSwitch_ChangesBothTooltips)
{
    auto& localization = Kelvarin::Services::LocalizationService::Instance();
    localization.AttachEngine(m_view->engine());
    localization.Initialize(QStringLiteral("en"));
    EXPECT_EQ(ToolTipOf(Child("TimecodeText")), "Timecode HH:MM:SS:FF at the video frame rate");
    EXPECT_EQ(ToolTipOf(Child("VolumeSlider")), "Volume");

    localization.Initialize(QStringLiteral("zh-CN"));

    EXPECT_EQ(ToolTipOf(Child("TimecodeText")), localization.Get(QStringLiteral("LangRes_Tip_Timecode")));
    EXPECT_EQ(ToolTipOf(Child("VolumeSlider")), localization.Get(QStringLiteral("LangRes_Tip_Volume")));
    EXPECT_NE(ToolTipOf(Child("VolumeSlider")), "Volume");
}

TEST_F(VideoViewTest, NamedElements_ArePresent_OverlayHidden)
{
    for (const char* name : {"ThisVideoView", "VideoFrameOverlay", "VideoFrameImage", "TimecodeText", "VolumeSlider"}) {
        // Child does not look at the root itself, so the root's own name is compared first.
        EXPECT_TRUE(m_view->rootObject()->objectName() == name || Child(name) != nullptr) << name;
    }
    EXPECT_FALSE(Child("VideoFrameOverlay")->isVisible());
}

} // namespace
