/*
 * Pins down when two capture records are equal and how they print. Numbers and strings compare by
 * value, with NaN equal to NaN, while target items, functions and exceptions count as equal when
 * they are the same one. The printed form is the type's name and then each member with its value
 * in braces.
 */
#include "ScreenshotKit/Annotation.h"
#include "ScreenshotKit/CaptureJob.h"
#include "ScreenshotKit/CaptureResult.h"
#include "ScreenshotKit/CaptureVariant.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QFuture>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quennick::ScreenshotKit {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(CaptureRecordsTest, Annotation_EqualMemberByMember_NaNEqualsNaN_TargetsByIdentity)
{
    QQuickItem first;
    QQuickItem second;
    // RelativeY is NaN on purpose: with the plain == of double, which says NaN differs from
    // itself, this record would not equal a copy of itself.
    const Annotation base{&first, 1, 0.5, NaN, 0, 0};
    struct Case {
        const char* Name;
        Annotation Other;
        bool Equal;
    };
    // After the first, each case changes one member, so a member left out of the comparison fails
    // under its own name. Putting 0.5 for NaN shows that NaN equals nothing but NaN.
    const Case cases[] = {
        {"same values", {&first, 1, 0.5, NaN, 0, 0}, true},
        {"other target", {&second, 1, 0.5, NaN, 0, 0}, false},
        {"other number", {&first, 2, 0.5, NaN, 0, 0}, false},
        {"number instead of NaN", {&first, 1, 0.5, 0.5, 0, 0}, false},
        {"other offset", {&first, 1, 0.5, NaN, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.Other, c.Equal) << c.Name;
    }
}

TEST(CaptureRecordsTest, CaptureJob_CopyWithOneMemberReplaced_DiffersOnlyThere)
{
    const CaptureJob job{.FileName = QStringLiteral("main-window"),
                         .Reach = [](std::stop_token) { return QtFuture::makeReadyFuture<QQuickItem*>(nullptr); },
                         .SettleDelayMs = 300};
    CaptureJob copy = job;
    // The copy holds the same function and must stay equal, although a lambda has no == of its
    // own.
    EXPECT_EQ(copy, job);
    copy.SettleDelayMs = 100;
    EXPECT_NE(copy, job);
    // The same code made into a second function is another function.
    CaptureJob rebuilt = job;
    rebuilt.Reach = [](std::stop_token) { return QtFuture::makeReadyFuture<QQuickItem*>(nullptr); };
    EXPECT_NE(rebuilt, job);
}

TEST(CaptureRecordsTest, CaptureResult_ErrorsEqualOnlyWhenTheSameObject)
{
    // Comparing exception_ptr compares the exception object, not its text: a second "x" is another
    // error.
    const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("x"));
    const CaptureResult failed{QStringLiteral("en"), QStringLiteral("a"), CaptureOutcome::Failed, error};
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(failed, (CaptureResult{QStringLiteral("en"), QStringLiteral("a"), CaptureOutcome::Failed, error}));
    EXPECT_NE(failed, (CaptureResult{QStringLiteral("en"), QStringLiteral("a"), CaptureOutcome::Failed,
                                     std::make_exception_ptr(std::runtime_error("x"))}));
}

TEST(CaptureRecordsTest, PrintableForms_NameTypeAndEveryMemberInOrder)
{
    QQuickItem marker;
    marker.setObjectName(QStringLiteral("Marker"));
    const CaptureJob job{.FileName = QStringLiteral("menu"),
                         .Reach = [](std::stop_token) { return QtFuture::makeReadyFuture<QQuickItem*>(nullptr); },
                         .RequiresLiveDevice = true};
    struct Case {
        QString Text;
        const char* Expected;
    };
    // A member without a value prints as nothing, which leaves two spaces before the closing brace
    // in "Mosaic =  }". A function that is set prints a fixed name, an item its type and object
    // name, and an error its message.
    const Case cases[] = {
        {Annotation{&marker, -3, 0.5, 1, 2.25, NaN}.ToString(),
         "Annotation { Target = QQuickItem(Marker), Number = -3, RelativeX = 0.5, RelativeY = 1, OffsetX = 2.25, "
         "OffsetY = NaN }"},
        {job.ToString(),
         "CaptureJob { FileName = menu, Reach = ReachFunction, Cleanup = , SettleDelayMs = 0, RequiresLiveDevice = "
         "True, Annotate = , Crop = , Mosaic =  }"},
        {CaptureVariant{QStringLiteral("UserManual-en.assets"), {}}.ToString(),
         "CaptureVariant { Key = UserManual-en.assets, Activate =  }"},
        {CaptureResult{QStringLiteral("en"), QStringLiteral("menu"), CaptureOutcome::Failed,
                       std::make_exception_ptr(std::runtime_error("no menu"))}
             .ToString(),
         "CaptureResult { VariantKey = en, FileName = menu, Outcome = Failed, Error = no menu }"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Text.toStdString(), c.Expected);
    }
}

} // namespace
} // namespace Quennick::ScreenshotKit
