/*
 * Connects the settings to their JSON file: one shared instance is built on first use, and both
 * overrides pass the whole object to JsonExt2.
 */
#include "KelvarinViewModel/Settings.h"

#include "Quennick/CommonModule/JsonExt2.h"

namespace Kelvarin {

using Quennick::CommonModule::JsonExt2;

Settings::Settings() : JsonStorage(QStringLiteral("Settings.json")) {}

Settings& Settings::Default()
{
    static Settings settings;
    return settings;
}

bool Settings::ReadMembers(const QString& path)
{
    return JsonExt2::LoadFromJsonFile(*this, path);
}

void Settings::WriteMembers(const QString& path) const
{
    JsonExt2::ToJsonFile(*this, path, true);
}

} // namespace Kelvarin
