#pragma once
// One dialog: its title, message or custom content, button row, the result code its buttons
// store, and whether it is closed. Code that shows a dialog builds one, hands it to the
// manager, waits with WaitUntilClosed and then reads Result.
//
// Threads: IsClosed, SetIsClosed and WaitUntilClosed may be called on any thread; the
// dialog's own lock guards the flag and the pending wait, and the notification and the
// completion of the waiters happen outside it. Waiters never resume inside the setter that
// closes the dialog: the wait finishes on a thread of the library's own, so a continuation
// bound to a context object runs later on that object's thread. Everything else is for the UI thread.

#include "Caldrevo/Core/ViewModelBase.h"
#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/HorizontalAlignment.h"
#include "MessageBox/Shared/VerticalAlignment.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace MessageBox::Shared {

class MessageBoxViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT

public:
    using ContentFactory = std::function<std::shared_ptr<QObject>()>;

    explicit MessageBoxViewModel(QObject* parent = nullptr);

    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& value) { SetProperty(m_title, value, {&MessageBoxViewModel::titleChanged, u"Title"}); }

    // The message line is hidden while it is empty.
    Q_PROPERTY(QString message READ Message WRITE SetMessage NOTIFY messageChanged)
    const QString& Message() const { return m_message; }
    void SetMessage(const QString& value)
    {
        SetProperty(m_message, value, {&MessageBoxViewModel::messageChanged, u"Message"});
    }

    // The custom body: a view with its data context set, or a model that a view template
    // shows. The dialog keeps it alive while it holds it.
    const std::shared_ptr<QObject>& CustomizeContent() const { return m_customizeContent; }
    void SetCustomizeContent(std::shared_ptr<QObject> value)
    {
        SetProperty(m_customizeContent, std::move(value),
                    {&MessageBoxViewModel::customizeContentChanged, u"CustomizeContent"});
    }
    Q_PROPERTY(QObject* customizeContent READ CustomizeContentObject NOTIFY customizeContentChanged)
    QObject* CustomizeContentObject() const { return m_customizeContent.get(); }

    // When set, the view side calls it on its UI thread at each show and makes the result
    // the custom content.
    const ContentFactory& CustomizeContentFactory() const { return m_customizeContentFactory; }
    void SetCustomizeContentFactory(ContentFactory value)
    {
        SetProperty(m_customizeContentFactory, std::move(value),
                    {&MessageBoxViewModel::customizeContentFactoryChanged, u"CustomizeContentFactory"});
    }

    // The button row; callers fill the initial collection or replace it with their own.
    const std::shared_ptr<ButtonBehaviorCollection>& ButtonBehaviors() const { return m_buttonBehaviors; }
    // Throws ArgumentNullException for no collection.
    void SetButtonBehaviors(std::shared_ptr<ButtonBehaviorCollection> value);
    Q_PROPERTY(MessageBox::Shared::ButtonBehaviorCollection* buttonBehaviors READ ButtonBehaviorsObject NOTIFY
                   buttonBehaviorsChanged)
    ButtonBehaviorCollection* ButtonBehaviorsObject() const { return m_buttonBehaviors.get(); }

    // The close button of the title line, hidden until it is given an action.
    Q_PROPERTY(MessageBox::Shared::ButtonBehavior* closeButtonBehavior READ CloseButtonBehavior CONSTANT)
    ButtonBehavior* CloseButtonBehavior() const { return m_closeButtonBehavior.get(); }

    // The code the buttons store before they close the dialog; 0 again at each show.
    Q_PROPERTY(int result READ Result WRITE SetResult NOTIFY resultChanged)
    std::int32_t Result() const { return m_result; }
    void SetResult(std::int32_t value)
    {
        SetProperty(m_result, value, {&MessageBoxViewModel::resultChanged, u"Result"});
    }

    Q_PROPERTY(bool isClosed READ IsClosed NOTIFY isClosedChanged)
    bool IsClosed() const;
    // Setting it true finishes the pending wait, once; false again at each show.
    void SetIsClosed(bool value);

    // Finishes when the dialog is closed: at once when it is closed already, otherwise at the
    // next close. Every caller gets a future of its own, since a future carries only one
    // continuation; all of them finish at the same close.
    QFuture<void> WaitUntilClosed();

    Q_PROPERTY(bool isMaskVisible READ IsMaskVisible WRITE SetIsMaskVisible NOTIFY isMaskVisibleChanged)
    bool IsMaskVisible() const { return m_isMaskVisible; }
    void SetIsMaskVisible(bool value)
    {
        SetProperty(m_isMaskVisible, value, {&MessageBoxViewModel::isMaskVisibleChanged, u"IsMaskVisible"});
    }

    // A press on the mask runs the close button's action.
    Q_PROPERTY(bool closeOnMaskClick READ CloseOnMaskClick WRITE SetCloseOnMaskClick NOTIFY closeOnMaskClickChanged)
    bool CloseOnMaskClick() const { return m_closeOnMaskClick; }
    void SetCloseOnMaskClick(bool value)
    {
        SetProperty(m_closeOnMaskClick, value, {&MessageBoxViewModel::closeOnMaskClickChanged, u"CloseOnMaskClick"});
    }

    Q_PROPERTY(MessageBox::Shared::HorizontalAlignmentEnum::HorizontalAlignment horizontalAlignment READ HorizontalAlignment WRITE
                   SetHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Shared::HorizontalAlignment HorizontalAlignment() const { return m_horizontalAlignment; }
    void SetHorizontalAlignment(Shared::HorizontalAlignment value)
    {
        SetProperty(m_horizontalAlignment, value,
                    {&MessageBoxViewModel::horizontalAlignmentChanged, u"HorizontalAlignment"});
    }

    Q_PROPERTY(MessageBox::Shared::VerticalAlignmentEnum::VerticalAlignment verticalAlignment READ VerticalAlignment WRITE
                   SetVerticalAlignment NOTIFY verticalAlignmentChanged)
    Shared::VerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(Shared::VerticalAlignment value)
    {
        SetProperty(m_verticalAlignment, value, {&MessageBoxViewModel::verticalAlignmentChanged, u"VerticalAlignment"});
    }

    Q_PROPERTY(MessageBox::Shared::HorizontalAlignmentEnum::HorizontalAlignment horizontalContentAlignment READ HorizontalContentAlignment WRITE
                   SetHorizontalContentAlignment NOTIFY horizontalContentAlignmentChanged)
    Shared::HorizontalAlignment HorizontalContentAlignment() const { return m_horizontalContentAlignment; }
    void SetHorizontalContentAlignment(Shared::HorizontalAlignment value)
    {
        SetProperty(m_horizontalContentAlignment, value,
                    {&MessageBoxViewModel::horizontalContentAlignmentChanged, u"HorizontalContentAlignment"});
    }

    Q_PROPERTY(MessageBox::Shared::VerticalAlignmentEnum::VerticalAlignment verticalContentAlignment READ VerticalContentAlignment WRITE
                   SetVerticalContentAlignment NOTIFY verticalContentAlignmentChanged)
    Shared::VerticalAlignment VerticalContentAlignment() const { return m_verticalContentAlignment; }
    void SetVerticalContentAlignment(Shared::VerticalAlignment value)
    {
        SetProperty(m_verticalContentAlignment, value,
                    {&MessageBoxViewModel::verticalContentAlignmentChanged, u"VerticalContentAlignment"});
    }

    Q_PROPERTY(double maxWidth READ MaxWidth WRITE SetMaxWidth NOTIFY maxWidthChanged)
    double MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(double value) { SetProperty(m_maxWidth, value, {&MessageBoxViewModel::maxWidthChanged, u"MaxWidth"}); }

    Q_PROPERTY(double maxHeight READ MaxHeight WRITE SetMaxHeight NOTIFY maxHeightChanged)
    double MaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(double value)
    {
        SetProperty(m_maxHeight, value, {&MessageBoxViewModel::maxHeightChanged, u"MaxHeight"});
    }

    // Scroll-bar codes; either one non-zero puts the body in a scroll viewer.
    Q_PROPERTY(int horizontalScrollBarVisibility READ HorizontalScrollBarVisibility WRITE
                   SetHorizontalScrollBarVisibility NOTIFY horizontalScrollBarVisibilityChanged)
    std::int32_t HorizontalScrollBarVisibility() const { return m_horizontalScrollBarVisibility; }
    void SetHorizontalScrollBarVisibility(std::int32_t value)
    {
        SetProperty(m_horizontalScrollBarVisibility, value,
                    {IsScrollViewerVisibleChange(), {&MessageBoxViewModel::horizontalScrollBarVisibilityChanged,
                                                     u"HorizontalScrollBarVisibility"}});
    }

    Q_PROPERTY(int verticalScrollBarVisibility READ VerticalScrollBarVisibility WRITE SetVerticalScrollBarVisibility
                   NOTIFY verticalScrollBarVisibilityChanged)
    std::int32_t VerticalScrollBarVisibility() const { return m_verticalScrollBarVisibility; }
    void SetVerticalScrollBarVisibility(std::int32_t value)
    {
        SetProperty(m_verticalScrollBarVisibility, value,
                    {IsScrollViewerVisibleChange(),
                     {&MessageBoxViewModel::verticalScrollBarVisibilityChanged, u"VerticalScrollBarVisibility"}});
    }

    Q_PROPERTY(bool isScrollViewerVisible READ IsScrollViewerVisible NOTIFY isScrollViewerVisibleChanged)
    bool IsScrollViewerVisible() const
    {
        return m_horizontalScrollBarVisibility != 0 || m_verticalScrollBarVisibility != 0;
    }

    Q_PROPERTY(bool isProgressVisible READ IsProgressVisible WRITE SetIsProgressVisible NOTIFY isProgressVisibleChanged)
    bool IsProgressVisible() const { return m_isProgressVisible; }
    void SetIsProgressVisible(bool value)
    {
        SetProperty(m_isProgressVisible, value, {&MessageBoxViewModel::isProgressVisibleChanged, u"IsProgressVisible"});
    }

    Q_PROPERTY(bool isIndeterminate READ IsIndeterminate WRITE SetIsIndeterminate NOTIFY isIndeterminateChanged)
    bool IsIndeterminate() const { return m_isIndeterminate; }
    void SetIsIndeterminate(bool value)
    {
        SetProperty(m_isIndeterminate, value, {&MessageBoxViewModel::isIndeterminateChanged, u"IsIndeterminate"});
    }

    Q_PROPERTY(double progress READ Progress WRITE SetProgress NOTIFY progressChanged)
    double Progress() const { return m_progress; }
    void SetProgress(double value) { SetProperty(m_progress, value, {&MessageBoxViewModel::progressChanged, u"Progress"}); }

signals:
    void titleChanged();
    void messageChanged();
    void customizeContentChanged();
    void customizeContentFactoryChanged();
    void buttonBehaviorsChanged();
    void resultChanged();
    void isClosedChanged();
    void isMaskVisibleChanged();
    void closeOnMaskClickChanged();
    void horizontalAlignmentChanged();
    void verticalAlignmentChanged();
    void horizontalContentAlignmentChanged();
    void verticalContentAlignmentChanged();
    void maxWidthChanged();
    void maxHeightChanged();
    void horizontalScrollBarVisibilityChanged();
    void verticalScrollBarVisibilityChanged();
    void isScrollViewerVisibleChanged();
    void isProgressVisibleChanged();
    void isIndeterminateChanged();
    void progressChanged();

private:
    static Change IsScrollViewerVisibleChange()
    {
        return {&MessageBoxViewModel::isScrollViewerVisibleChanged, u"IsScrollViewerVisible"};
    }

    QString m_title;
    QString m_message;
    std::shared_ptr<QObject> m_customizeContent;
    ContentFactory m_customizeContentFactory;
    std::shared_ptr<ButtonBehaviorCollection> m_buttonBehaviors = std::make_shared<ButtonBehaviorCollection>();
    std::unique_ptr<ButtonBehavior> m_closeButtonBehavior = std::make_unique<ButtonBehavior>();
    std::int32_t m_result = 0;
    bool m_isMaskVisible = true;
    bool m_closeOnMaskClick = false;
    Shared::HorizontalAlignment m_horizontalAlignment = Shared::HorizontalAlignment::Center;
    Shared::VerticalAlignment m_verticalAlignment = Shared::VerticalAlignment::Center;
    Shared::HorizontalAlignment m_horizontalContentAlignment = Shared::HorizontalAlignment::Center;
    Shared::VerticalAlignment m_verticalContentAlignment = Shared::VerticalAlignment::Center;
    double m_maxWidth = std::numeric_limits<double>::max();
    double m_maxHeight = std::numeric_limits<double>::max();
    std::int32_t m_horizontalScrollBarVisibility = 1;
    std::int32_t m_verticalScrollBarVisibility = 1;
    bool m_isProgressVisible = false;
    bool m_isIndeterminate = false;
    double m_progress = 0;

    mutable std::mutex m_closedLock;
    bool m_isClosed = false;
    // The waits for the current showing's close. Dropping the dialog while somebody waits
    // ends the wait as cancelled.
    std::vector<std::shared_ptr<QPromise<void>>> m_waiters;
};

} // namespace MessageBox::Shared
