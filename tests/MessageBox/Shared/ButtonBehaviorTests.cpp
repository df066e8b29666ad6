/*
 * Clicks a button in each mix of action and permission, then adds one to its list model. A click
 * runs the stored action if one is set and execution is allowed. An exception from the action ends
 * up among the reported ones and does not reach the clicker. The collection is read as a Qt list
 * model, by row signal and role.
 */
#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

namespace MessageBox::Shared {
namespace {

struct ClickCase {
    const char* Name;
    bool HasAction;
    bool CanExecute;
    bool Runs;
};

class ButtonClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClickTest, RunsTheActionOnlyWhenThereIsOneAndItCanExecute)
{
    const ClickCase& c = GetParam();
    ButtonBehavior button;
    int runs = 0;
    if (c.HasAction) {
        button.SetClickAction([&] { ++runs; });
    }
    button.SetCanExecute(c.CanExecute);

    button.click();

    EXPECT_EQ(runs, c.Runs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonClickTest,
                         testing::Values(ClickCase{"ActionAndEnabled", true, true, true},
                                         ClickCase{"ActionButDisabled", true, false, false},
                                         ClickCase{"NoAction", false, true, false}),
                         KelvarinTests::ParamName);

TEST(ButtonBehavior, ActionThatThrows_IsReportedNotThrown)
{
    // Has to be alive during the click, since the report is read from it afterwards.
    KelvarinTests::ReportedExceptions reported;
    ButtonBehavior button;
    button.SetClickAction([] { throw std::runtime_error("broken action"); });

    EXPECT_NO_THROW(button.click());

    ASSERT_EQ(reported.Reports().size(), 1u);
    EXPECT_EQ(reported.Reports()[0].Error, "broken action");
}

TEST(ButtonBehaviorCollection, Add_AnnouncesTheRowAndOffersTheButtonAsModelData)
{
    ButtonBehaviorCollection buttons;
    QSignalSpy inserted(&buttons, &ButtonBehaviorCollection::rowsInserted);
    const auto ok = std::make_shared<ButtonBehavior>();

    buttons.Add(ok);

    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row: 0, as the list was empty.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    const QVariant row = buttons.data(buttons.index(0), ButtonBehaviorCollection::ModelDataRole);
    EXPECT_EQ(row.value<QObject*>(), ok.get());
    // A null button is refused before the list changes, so the count stays 1.
    EXPECT_THROW(buttons.Add(nullptr), Quennick::CommonModule::ArgumentNullException);
    EXPECT_EQ(buttons.Count(), 1);
}

} // namespace
} // namespace MessageBox::Shared
