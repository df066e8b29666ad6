/*
 * Show appends each message and kind to Shown in call order and displays nothing, so a test can
 * compare the public list with the entries it expects.
 */
#pragma once
// Records the notifications a view model shows.

#include "KelvarinViewModel/Services/INotificationService.h"

#include <vector>

namespace KelvarinTests {

class FakeNotificationService : public Kelvarin::Services::INotificationService {
public:
    struct Notification {
        QString Message;
        int Kind;
        friend bool operator==(const Notification&, const Notification&) = default;
    };

    std::vector<Notification> Shown;

    void Show(const QString& message, int kind) override { Shown.push_back({message, kind}); }
};

} // namespace KelvarinTests
