#pragma once
// The curve editor with its tool dialogs' views registered, a fake view side attached to the
// shared message-box manager, captions marked as localized, and data contexts stored on the
// views as the application's hook does. Clips go to a temporary data folder.

#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "MessageBox/Shared/MessageBoxManager.h"

#include "Support/FakeMessageBoxPresenter.h"
#include "Support/ReportedExceptions.h"
#include "Support/ScopedDataHome.h"
#include "Support/UiThreadPosting.h"

#include <QFuture>
#include <QVariant>

#include <initializer_list>

namespace KelvarinTests {

class ToolDialogFixture : public CurveEditorFixture {
public:
    // The text the fixture's localizer gives for a key.
    static QString Localized(const QString& key) { return QStringLiteral("loc:") + key; }

protected:
    using DialogPtr = FakeMessageBoxPresenter::DialogPtr;

    static constexpr std::initializer_list<const char*> ViewNames = {
        "SwitchToDirectTipView", "SimplifyView",     "InsertDelayView",      "TrackMathView", "ClipLibraryView",
        "EffectGeneratorView",   "TimeScaleView",    "AmplitudeScalingView", "SmoothView",    "OffsetYView"};

    void SetUp() override
    {
        ASSERT_TRUE(dataHome.IsValid());
        for (const char* name : ViewNames) {
            container.Register(QString::fromUtf8(name));
        }
        using KelvarinViewModel::CurrentPlatform;
        CurrentPlatform::SetLocalizer([](const QString& key) { return std::optional(Localized(key)); });
        CurrentPlatform::SetSetDataContext([](QObject* view, QObject* dataContext) {
            view->setProperty("viewModel", QVariant::fromValue(dataContext));
        });
        Manager().Attach(&presenter);
    }

    void TearDown() override
    {
        while (!presenter.Open().empty()) {
            presenter.CloseWithoutButton();
        }
        LoopUntil([] { return false; }, std::chrono::milliseconds(1));
        Manager().Detach(&presenter);
        Manager().SetThrowWhenNotAttached(true);
        KelvarinViewModel::CurrentPlatform::Reset();
    }

    static MessageBox::Shared::MessageBoxManager& Manager() { return MessageBox::Shared::MessageBoxManager::Default(); }

    // The data context the dialog's view was given; null when it was given none.
    template <typename T>
    static T* ViewModelOf(const DialogPtr& dialog)
    {
        return qobject_cast<T*>(dialog->CustomizeContent()->property("viewModel").value<QObject*>());
    }

    template <typename T>
    T& ShownViewModel()
    {
        T* model = ViewModelOf<T>(presenter.Current());
        if (model == nullptr) {
            throw std::logic_error("the open dialog has no view model of that type");
        }
        return *model;
    }

    // Answers the open dialog and lets the flow run to its end.
    enum class Answer { Confirm, Cancel, CloseWithoutButton };
    void AnswerAndFinish(const QFuture<void>& flow, Answer answer)
    {
        switch (answer) {
        case Answer::Confirm:
            presenter.ClickButton(0);
            break;
        case Answer::Cancel:
            presenter.ClickButton(1);
            break;
        case Answer::CloseWithoutButton:
            presenter.CloseWithoutButton();
            break;
        }
        ASSERT_TRUE(LoopUntilFinished(flow));
    }

    void Confirm(const QFuture<void>& flow) { AnswerAndFinish(flow, Answer::Confirm); }

    ScopedDataHome dataHome;
    FakeMessageBoxPresenter presenter;
    ReportedExceptions reports;
};

} // namespace KelvarinTests
