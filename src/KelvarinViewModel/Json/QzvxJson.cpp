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

} // namespace Kelvarin::Json
