/*
 * Checks that HasValidationMessage follows whether the message is empty and is announced just when
 * that changes.
 */
#include "MessageBox/Shared/TextInputViewModel.h"

#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

namespace MessageBox::Shared {
namespace {

TEST(TextInputViewModel, HasValidationMessage_FollowsWhetherTheMessageIsEmpty)
{
    TextInputViewModel input;
    KelvarinTests::PropertyRecorder recorder(input);

    input.SetValidationMessage("Name required");
    EXPECT_TRUE(input.HasValidationMessage());
    input.SetValidationMessage("Name too long");
    input.SetValidationMessage("");

    EXPECT_FALSE(input.HasValidationMessage());
    // Three sets, five names: the middle one swaps text for text, so the flag holds and
    // ValidationMessage alone is raised.
    EXPECT_EQ(recorder.Names, (QStringList{"ValidationMessage", "HasValidationMessage", "ValidationMessage",
                                           "ValidationMessage", "HasValidationMessage"}));
}

} // namespace
} // namespace MessageBox::Shared
