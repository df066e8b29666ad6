#pragma once
// The picker's file type of project files, shared by opening and saving.

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"

namespace Kelvarin::Project {

inline QList<Services::FilePickerFileType> ProjectFileTypes()
{
    return {{KelvarinViewModel::CurrentPlatform::Loc("LangRes_Filter_KelvarinProject"), {QStringLiteral("*.KelvarinProject")}}};
}

} // namespace Kelvarin::Project
