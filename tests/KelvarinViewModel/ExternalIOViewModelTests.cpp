/*
 * Checks that the model's switch drives an ExternalIOClient and that its status text follows the
 * connection. The client talks over loopback to a fake Modbus box, so connecting and disconnecting
 * end some time after the setter returns, and the test polls for them with LoopUntil. A language
 * change, by contrast, has to show in the text without any waiting.
 */
#include "KelvarinViewModel/ExternalIOViewModel.h"

#include "Support/FakeModbusBox.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/PropertyRecorder.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

using Caldrevo::Core::ExternalIOClient;
using KelvarinTests::LoopUntil;

class ExternalIOViewModelTest : public testing::Test {
protected:
    ExternalIOViewModelTest()
    {
        // The port is known once the box exists, so the address is set here, before a test
        // switches the client on.
        client.SetHost(QStringLiteral("127.0.0.1"));
        client.SetPort(box.Port());
    }

    static ExternalIOClient::Options Options()
    {
        ExternalIOClient::Options options;
        options.Timing = KelvarinTests::FastDeviceTiming();
        return options;
    }

    // The order matters: the client runs on io's context and the model refers to the client, so
    // the model is destroyed first and the threads outlive both.
    KelvarinTests::UiThreadPosting posting;
    KelvarinTests::FakeModbusBox box;
    KelvarinTests::IoThreads io;
    ExternalIOClient client{io.Context(), Options()};
    ExternalIOViewModel model{client};
};

TEST_F(ExternalIOViewModelTest, Switch_ConnectsTheClientAndTheTextFollows)
{
    KelvarinTests::PropertyRecorder recorder(model);
    EXPECT_EQ(model.ConnectionStatusText(), QStringLiteral("LangRes_Disconnected"));

    model.SetIsEnable(true);

    EXPECT_TRUE(client.IsEnable());
    ASSERT_TRUE(LoopUntil([&] { return model.ConnectionStatusText() == QStringLiteral("LangRes_Connected"); }));
    // One text entry in the list means that nothing is announced for a state between disconnected
    // and connected.
    EXPECT_EQ(recorder.Names, (QStringList{QStringLiteral("IsEnable"), QStringLiteral("ConnectionStatusText")}));

    model.SetIsEnable(false);

    EXPECT_FALSE(client.IsEnable());
    EXPECT_TRUE(LoopUntil([&] { return model.ConnectionStatusText() == QStringLiteral("LangRes_Disconnected"); }));
}

TEST_F(ExternalIOViewModelTest, LanguageChange_UpdatesTheTextAtOnce)
{
    KelvarinTests::PropertyRecorder recorder(model);
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        return key == QStringLiteral("LangRes_Disconnected") ? std::optional<QString>(QStringLiteral("未连接")) : std::nullopt;
    });

    KelvarinViewModel::CurrentPlatform::RaiseLanguageChanged();

    EXPECT_EQ(recorder.Names, QStringList{QStringLiteral("ConnectionStatusText")});
    EXPECT_EQ(model.ConnectionStatusText(), QStringLiteral("未连接"));
}

} // namespace
} // namespace Kelvarin
