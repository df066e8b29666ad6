#include "Caldrevo/Core/MotionBaseFixture.h"
#include "Support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <thread>

namespace Caldrevo::Core::MotionBaseTesting {
namespace {

// A minute at 100 Hz. A sanitized build, which looks for races between the stream and the UI
// thread's commands rather than for a lost packet, streams a quarter of it.
constexpr std::uint32_t Packets = KelvarinTests::FullUnlessSanitized(6000u, 1500u);

TEST_F(MotionBaseTest, Streaming_OnePoseFramePerStatusPacket_NoneLost_SequenceConsecutive)
{
    Serve(FourAxes);
    Start();
    std::atomic<int> frames{0};
    std::atomic<std::int64_t> firstParsed{-1};
    client->M2HReceived.Subscribe([&] {
        const auto state = client->StatusNow();
        std::int64_t none = -1;
        firstParsed.compare_exchange_strong(none, state.PacketCount);
        if (MotionBase::IsMotionOutputState(state.StatusWord)) {
            client->MoveInner(1, 2, 3, 4, 5, 6);
            ++frames;
        }
    });
    controller.StartStreaming([](std::uint32_t counter) { return Status(counter); }, milliseconds(10), Packets);
    // Commands from the UI thread while the stream runs.
    while (controller.SentByStream() < Packets) {
        QCoreApplication::processEvents();
        client->Neutral();
        std::this_thread::sleep_for(milliseconds(97));
    }
    controller.StopStreaming();
    ASSERT_GE(firstParsed, 0);
    const int parsed = static_cast<int>(Packets) - static_cast<int>(firstParsed);
    ASSERT_TRUE(Eventually([&] { return m2h == parsed; })) << m2h << " of " << parsed;

    EXPECT_EQ(frames, parsed);
    EXPECT_EQ(client->LostPackets(), 0);
    const std::uint64_t sent = client->SentCount();
    ASSERT_TRUE(controller.WaitForCommands(sent + 1)); // and the connect request
    const auto commands = controller.Commands();
    ASSERT_EQ(commands.size(), sent + 1);
    int poseFrames = 0;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].SequenceCount, i);
        poseFrames += commands[i].MessageID == Enums::eMessageID::DOF_CommandData;
    }
    EXPECT_EQ(poseFrames, parsed);
}

} // namespace
} // namespace Caldrevo::Core::MotionBaseTesting
