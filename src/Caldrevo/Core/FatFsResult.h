#pragma once
// The result codes of the FatFs file system that device firmware quotes in its TFTP errors
// as "FRESULT=<n>". A parsed value need not be one of these.

#include <cstdint>

namespace Caldrevo::Core {

enum class FatFsResult : std::int32_t {
    Ok = 0,
    DiskErr,
    IntErr,
    NotReady,
    NoFile,
    NoPath,
    InvalidName,
    Denied,
    Exist,
    InvalidObject,
    WriteProtected,
    InvalidDrive,
    NotEnabled,
    NoFilesystem,
    MkfsAborted,
    Timeout,
    Locked,
    NotEnoughCore,
    TooManyOpenFiles,
    InvalidParameter,
};

} // namespace Caldrevo::Core
