#pragma once
// The JSON text of a pose-script file: compact, members without a value left out.
// Stateless: any thread.

#include "Caldrevo/Core/Script/OrvanePoseScript.h"
#include "Quennick/CommonModule/JsonWriter.h"

#include <QString>

#include <string>

namespace Kelvarin::Json {

class QzvxJson {
public:
    QzvxJson() = delete;

    // The JSON helper's compact options with null members left out.
    static Quennick::CommonModule::JsonWriteOptions Options();

    // Throws JsonException for a value JSON cannot hold (a non-finite Y).
    static std::string Serialize(const Caldrevo::Core::Script::OrvanePoseScript& record);
    // Replaces the file with the gzip-compressed text, compressed while it is made.
    // Throws what Serialize throws, and IOException for the file.
    static void SerializeToFile(const Caldrevo::Core::Script::OrvanePoseScript& record, const QString& path);
};

} // namespace Kelvarin::Json
