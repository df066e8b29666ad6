/*
 * Checks the editing of a curve point in a dialog, from the copy of its values to the writing
 * back. The dialog tests run Util::ShowPointDataView against a fake presenter: the user's input
 * goes into the copy, a button closes the dialog, and the returned future tells whether the point
 * was written. The view tests load the real PointDataView.qml on such a copy and type into its
 * fields. Both rely on the copy to refuse values outside its ranges.
 */
#include "Kelvarin/Util.h"

#include "Kelvarin/PointDataViewModel.h"
#include "Kelvarin/PointThumb.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxNotAttachedException.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "Support/FakeMessageBoxPresenter.h"
#include "Support/HangLimit.h"
#include "Support/ParamName.h"
#include "Support/QmlTestView.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

namespace Kelvarin {
namespace {

using Interpolation::BezierControlPoint;

// The point dialog shown through a manager with the test's presenter; its body is the copy
// itself, so that a test can type into it without a view.
class PointDialogTest : public testing::Test {
protected:
    // The manager is given the presenter's address, so the destructor detaches it while both
    // members still exist.
    PointDialogTest()
    {
        manager.Attach(&presenter);
        thumb.SetDataPoint(point);
    }
    ~PointDialogTest() override { manager.Detach(&presenter); }

    // Allows X from 100 to 140 and Y from -10 to 10. The last argument builds the dialog's body,
    // and handing back the copy itself is what makes Body() possible.
    QFuture<bool> Show()
    {
        return Util::ShowPointDataView(thumb, 100, 140, -10, 10, manager,
                                       [](const std::shared_ptr<PointDataViewModel>& copy) { return copy; });
    }
    PointDataViewModel& Body() const
    {
        // The cast is unchecked and holds only because Show() supplies a PointDataViewModel as the
        // content. A dialog must be open when this is called.
        return *std::static_pointer_cast<PointDataViewModel>(presenter.Current()->CustomizeContent());
    }
    static bool Finished(const QFuture<bool>& result)
    {
        // Waiting turns the event loop, which lets queued completion work run; the limit turns a
        // hang into a failure.
        return QTest::qWaitFor([&] { return result.isFinished(); }, KelvarinTests::HangLimitMs);
    }

    MessageBox::Shared::MessageBoxManager manager;
    KelvarinTests::FakeMessageBoxPresenter presenter;
    std::shared_ptr<BezierControlPoint> point = std::make_shared<BezierControlPoint>(120.5, -3);
    PointThumb thumb;
};

struct CloseCase {
    const char* name;
    std::function<void(KelvarinTests::FakeMessageBoxPresenter&)> close;
    bool written;
};

class PointDialogClose : public PointDialogTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PointDialogClose, WritesTheCopyBackOnlyOnOk)
{
    const QFuture<bool> result = Show();
    ASSERT_EQ(presenter.Open().size(), 1u);
    EXPECT_TRUE(Body().trySetX(130));
    EXPECT_TRUE(Body().trySetY(4.25));
    // Typing has changed only the copy so far; the point must keep its value until the dialog
    // closes.
    EXPECT_DOUBLE_EQ(point->X(), 120.5);

    GetParam().close(presenter);

    ASSERT_TRUE(Finished(result));
    EXPECT_EQ(result.result(), GetParam().written);
    // With Ok the point goes from (120.5, -3) to (130, 4.25); with either other way of closing it
    // stays as it was.
    EXPECT_DOUBLE_EQ(point->X(), GetParam().written ? 130 : 120.5);
    EXPECT_DOUBLE_EQ(point->Y(), GetParam().written ? 4.25 : -3);
    EXPECT_TRUE(presenter.Open().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointDialogClose,
    testing::Values(CloseCase{"Ok", [](auto& presenter) { presenter.ClickButton(0); }, true},
                    CloseCase{"Cancel", [](auto& presenter) { presenter.ClickButton(1); }, false},
                    CloseCase{"ClosedWithoutAButton_CountsAsCancel",
                              [](auto& presenter) { presenter.CloseWithoutButton(); }, false}),
    KelvarinTests::ParamName);

TEST_F(PointDialogTest, OkWithoutTyping_WritesTheSameValues)
{
    const QFuture<bool> result = Show();
    // Held here so that the dialog's result can still be read after the click has closed it.
    const auto dialog = presenter.Current();
    EXPECT_TRUE(dialog->Title().isEmpty());
    const auto& buttons = *dialog->ButtonBehaviors();
    EXPECT_TRUE(buttons.At(0)->IsDefault());
    EXPECT_TRUE(buttons.At(1)->IsCancel());

    presenter.ClickButton(0);

    ASSERT_TRUE(Finished(result));
    EXPECT_TRUE(result.result());
    EXPECT_EQ(dialog->Result(), Util::OkResult);
    EXPECT_DOUBLE_EQ(point->X(), 120.5);
    EXPECT_DOUBLE_EQ(point->Y(), -3);
}

TEST_F(PointDialogTest, Copy_RefusesValuesOutsideItsRanges)
{
    const QFuture<bool> result = Show();
    EXPECT_FALSE(Body().trySetX(150));
    // Just below the lower limit of 100, so rounding before the check would let it through.
    EXPECT_FALSE(Body().trySetX(99.9999));
    // NaN compares false with both limits, so a check written only as "below minimum or above
    // maximum" would accept it.
    EXPECT_FALSE(Body().trySetY(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_DOUBLE_EQ(Body().X(), 120.5);
    EXPECT_DOUBLE_EQ(Body().Y(), -3);
    // The upper limit itself is allowed.
    EXPECT_TRUE(Body().trySetX(140));
    // Closes the dialog so that the pending future finishes before the fixture is destroyed.
    presenter.ClickButton(1);
    EXPECT_TRUE(Finished(result));
}

TEST_F(PointDialogTest, PointRemovedWhileOpen_IsNotWritten)
{
    const QFuture<bool> result = Show();
    // Watches the point without owning it. Once the thumb and the fixture let go, it must be gone
    // by the end, so the dialog may not keep it alive, and Ok then reports false because there is
    // nothing to write to.
    std::weak_ptr<BezierControlPoint> watched = point;
    thumb.SetDataPoint({});
    point.reset();
    presenter.ClickButton(0);
    ASSERT_TRUE(Finished(result));
    EXPECT_FALSE(result.result());
    EXPECT_TRUE(watched.expired());
}

TEST_F(PointDialogTest, ThumbWithoutPoint_ThrowsAndShowsNothing)
{
    thumb.SetDataPoint({});
    // The exception leaves the call itself and is not stored in the future.
    EXPECT_THROW(Show(), Quennick::CommonModule::NullReferenceException);
    EXPECT_TRUE(presenter.Shown().empty());
}

TEST_F(PointDialogTest, NoPresenter_ThrowsAndLeavesThePoint)
{
    // The fixture's destructor detaches the same presenter once more, so Detach has to accept one
    // that is no longer attached.
    manager.Detach(&presenter);
    EXPECT_THROW(Show(), MessageBox::Shared::MessageBoxNotAttachedException);
    EXPECT_DOUBLE_EQ(point->X(), 120.5);
}

// --- The body ------------------------------------------------------------------------------

class PointDataViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the view loads because the expected texts use a point as the decimal
        // separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(view.Load(QStringLiteral("qrc:/qt/qml/Kelvarin/PointDataView.qml"),
                              {{"dataContext", QVariant::fromValue(&copy)}}));
        x = view.Root()->findChild<QObject*>("NumericUpDownX");
        y = view.Root()->findChild<QObject*>("NumericUpDownY");
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    static void Type(QObject* field, const QString& text)
    {
        // Setting the property does not count as finishing an edit, so the signal is raised by
        // hand, as leaving the field would do.
        field->setProperty("text", text);
        QMetaObject::invokeMethod(field, "editingFinished");
    }

    // Declared before the view, which gets only its address and must be destroyed first.
    PointDataViewModel copy{120.5, -3, 100, 140, -10, 10};
    KelvarinTests::QmlTestView view;
    QObject* x = nullptr;
    QObject* y = nullptr;
};

TEST_F(PointDataViewTest, ShowsFourDecimals)
{
    EXPECT_EQ(x->property("text").toString(), "120.5000");
    EXPECT_EQ(y->property("text").toString(), "-3.0000");
    EXPECT_TRUE(view.NoWarnings());
}

TEST_F(PointDataViewTest, ValueOutsideTheRange_IsNotTaken)
{
    // 150 lies above the limit of 140, so the copy keeps 120.5 and the field returns to showing
    // it. The later 133.25 proves that a refusal does not block further edits.
    Type(x, "150");
    EXPECT_DOUBLE_EQ(copy.X(), 120.5);
    EXPECT_EQ(x->property("text").toString(), "120.5000");
    EXPECT_FALSE(x->property("acceptableInput").toBool() && copy.X() == 150);

    Type(x, "133.25");
    EXPECT_DOUBLE_EQ(copy.X(), 133.25);
}

TEST(PointDataView, LargeX_EditsWithoutOverflow)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // With four decimals, 250000 held as a scaled integer would be 2,500,000,000, beyond the
    // 2,147,483,647 of a 32-bit int. The fixture's copy ends at 140, so this test builds its own.
    PointDataViewModel copy{250000, 0, 249000, 251000, -10, 10};
    KelvarinTests::QmlTestView view;
    ASSERT_TRUE(view.Load(QStringLiteral("qrc:/qt/qml/Kelvarin/PointDataView.qml"),
                          {{"dataContext", QVariant::fromValue(&copy)}}));
    QObject* x = view.Root()->findChild<QObject*>("NumericUpDownX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->property("text").toString(), "250000.0000");
    x->setProperty("text", "250000.1234");
    QMetaObject::invokeMethod(x, "editingFinished");
    EXPECT_DOUBLE_EQ(copy.X(), 250000.1234);
    // There is no fixture here to restore the locale.
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace Kelvarin
