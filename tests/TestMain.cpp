// Runs the tests inside a Qt application object, so that signals, timers and queued calls
// behave as in the program. UI tests build this file with KELVARIN_TEST_GUI defined and get a
// widget application, as the program's file pickers are widget dialogs.
#ifdef KELVARIN_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// A longer access history, so that the posting side of a hand-over still has its stack when
// the receiving side is reported, and the exclusions below can match it.
extern "C" const char* __tsan_default_options()
{
    return "history_size=7";
}

// Qt is not built with ThreadSanitizer: the reference counts and futex locks by which its
// futures and queued calls hand their shared state from one thread to another are invisible
// to it, so those hand-overs read as races inside Qt's own objects. Only they are left out.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:QFutureInterfaceBase::runContinuation\n"
           "race:QFutureInterfaceBase::cleanContinuation\n"
           // A pool task's result or exception, stored in its future by the pool thread and
           // released by the future's last owner.
           "race:QtConcurrent::RunFunctionTaskBase\n"
           "race:QtPrivate::ResultStoreBase\n"
           "race:QUnhandledException\n"
           "race:QMetaCallEvent::~QMetaCallEvent\n"
           // A queued call's event, made inside Qt on the posting thread and freed by the
           // receiving thread's event loop.
           "race:QMetaMethod::invoke\n"
           // Data a finished pool thread allocated inside Qt, freed by the main thread when Qt
           // tears its threads down at exit.
           "race:QArrayData::allocate\n"
           // The same for a buffer Qt grows while it builds a queued call by method name.
           "race:QArrayData::reallocateUnaligned\n"
           // A string's last reference dropped by an assignment inside Qt, after another
           // thread dropped its own.
           "race:QString::operator=\n"
           // A posted event made by the posting thread inside Qt and deleted by the receiving
           // thread's event loop once delivered.
           "race:QCoreApplicationPrivate::sendPostedEvents\n"
           // Qt's posted-event queue, grown under Qt's own lock by two threads posting at once
           // (the test's UI-thread queue being one): only the copy is seen, not the lock.
           "race:KelvarinTests::UiThreadQueue::Post\n";
}
#endif

int main(int argc, char** argv)
{
    // Tests draw off screen unless a display back-end is asked for explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
