#pragma once
// Short names of the argument and application exceptions, kept for the code that uses them.

#include "Quennick/CommonModule/Exceptions.h"

namespace Quennick::CommonModule {

using ArgumentError = ArgumentException;
using ArgumentOutOfRangeError = ArgumentOutOfRangeException;
using ApplicationError = ApplicationException;

} // namespace Quennick::CommonModule
