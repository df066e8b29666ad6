#pragma once
// A video probe that answers every request at once with Duration, or fails with Failure when
// it is set; it records the paths asked for.

#include "KelvarinViewModel/Services/IVideoMetadataService.h"

#include <QFuture>

#include <exception>
#include <vector>

namespace KelvarinTests {

class FakeVideoMetadataService : public Kelvarin::Services::IVideoMetadataService {
public:
    Quennick::CommonModule::TimeSpan Duration{0};
    std::exception_ptr Failure;
    std::vector<QString> Paths;

    QFuture<Quennick::CommonModule::TimeSpan> GetDurationAsync(const QString& videoPath) override
    {
        Paths.push_back(videoPath);
        if (Failure) {
            return QtFuture::makeExceptionalFuture<Quennick::CommonModule::TimeSpan>(Failure);
        }
        return QtFuture::makeReadyFuture(Duration);
    }
};

} // namespace KelvarinTests
