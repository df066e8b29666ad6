/*
 * Checks how an exception_ptr and a message travel through ExceptionHandler to an installed
 * handler, and how the handler's bool comes back as the result of HandleException. It also covers
 * a handler that itself throws, and the text DescribeException gives for thrown objects without a
 * message and for a null pointer.
 */
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {
namespace {

std::exception_ptr SomeError()
{
    return std::make_exception_ptr(std::runtime_error("disk full"));
}

TEST(ExceptionHandler, WithoutHandler_ReportIsNotHandled)
{
    ExceptionHandler handler;
    EXPECT_FALSE(handler.HandleException(SomeError(), "Saving failed."));
}

TEST(ExceptionHandler, Handler_ReceivesExceptionAndMessageAndAnswers)
{
    ExceptionHandler handler;
    std::string seenMessage;
    std::string seenText;
    handler.SetHandler([&](std::exception_ptr exception, std::string_view message) {
        // Copies the characters, since the string_view need not stay valid after the call.
        seenMessage = message;
        seenText = DescribeException(exception);
        return true;
    });

    EXPECT_TRUE(handler.HandleException(SomeError(), "Saving failed."));
    EXPECT_EQ(seenMessage, "Saving failed.");
    EXPECT_EQ(seenText, "disk full");
}

TEST(ExceptionHandler, HandlerThatThrows_FailsHandleExceptionButNotReportCurrentException)
{
    ExceptionHandler handler;
    handler.SetHandler([](std::exception_ptr, std::string_view) -> bool { throw std::logic_error("broken handler"); });

    EXPECT_THROW(handler.HandleException(SomeError(), "x"), std::logic_error);
    try {
        throw std::runtime_error("inner");
    } catch (...) {
        // Called inside the catch block, where "inner" is still the current exception. The broken
        // handler's logic_error must not escape here, although HandleException lets it through.
        EXPECT_NO_THROW(handler.ReportCurrentException("Command failed."));
    }
}

TEST(DescribeException, NonStandardObject_HasFixedText)
{
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42)), "(an exception that is not a std::exception)");
    EXPECT_EQ(DescribeException(nullptr), "(no exception)");
}

} // namespace
} // namespace Quennick::CommonModule
