#pragma once
// The container as a whole: resolution and registration in one object.

#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Mvvm/IContainerRegistry.h"

namespace Kelvarin::Mvvm {

class IContainerExtension : public IContainerProvider, public IContainerRegistry {
};

} // namespace Kelvarin::Mvvm
