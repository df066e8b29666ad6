#pragma once
// What a region host shows: the view's QML file and the view model it is given (none for a
// view without one). The host keeps the view model alive as long as it shows the view.

#include <QObject>
#include <QUrl>

#include <memory>

namespace Kelvarin::Regions {

struct RegionContent {
    QUrl Source;
    std::shared_ptr<QObject> ViewModel;
};

} // namespace Kelvarin::Regions
