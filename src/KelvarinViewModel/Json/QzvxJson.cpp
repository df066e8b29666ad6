/*
 * Turns a pose script into JSON text or a compressed file; both routes take their settings from
 * Options, so the two outputs leave out the same members.
 */
#include "KelvarinViewModel/Json/QzvxJson.h"

#include "Quennick/CommonModule/JsonExt2.h"

namespace Kelvarin::Json {

Quennick::CommonModule::JsonWriteOptions QzvxJson::Options()
{
    Quennick::CommonModule::JsonWriteOptions options;
    options.OmitNullMembers = true;
    return options;
}

std::string QzvxJson::Serialize(const Caldrevo::Core::Script::OrvanePoseScript& record)
{
    return Quennick::CommonModule::JsonExt2::ToJson(record, Options());
}

void QzvxJson::SerializeToFile(const Caldrevo::Core::Script::OrvanePoseScript& record, const QString& path)
{
    Quennick::CommonModule::JsonExt2::ToCompressedJsonFile(record, path, Options());
}

} // namespace Kelvarin::Json
