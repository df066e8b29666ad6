#pragma once
// The length of a video file, as the view models ask for it.

#include "Quennick/CommonModule/TimeSpan.h"

#include <QFuture>
#include <QString>

namespace Kelvarin::Services {

class IVideoMetadataService {
public:
    virtual ~IVideoMetadataService() = default;

    // Completes with the video's duration; zero when the path is blank, the file is missing
    // or its duration cannot be read.
    virtual QFuture<Quennick::CommonModule::TimeSpan> GetDurationAsync(const QString& videoPath) = 0;
};

} // namespace Kelvarin::Services
