#pragma once
// The reference video player's load and play states. Stored as numbers.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace Kelvarin::Video {

// Inline namespaces give each enumeration a meta-object of its own, so QML reads its members
// by name (FileState.Loaded); C++ names them as Kelvarin::Video::FileState.
inline namespace FileStateEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(FileState)

enum class FileState : std::int32_t {
    None = 0,
    Opening = 1,
    Buffering = 2,
    Loaded = 3,
};
Q_ENUM_NS(FileState)

} // namespace FileStateEnum

inline namespace PlayerStateEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PlayerState)

enum class PlayerState : std::int32_t {
    Playing = 0,
    Paused = 1,
    Stopped = 2,
};
Q_ENUM_NS(PlayerState)

} // namespace PlayerStateEnum

} // namespace Kelvarin::Video
