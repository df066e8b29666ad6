#pragma once
// The one way the program's JSON files (project, autosave, settings, clips, controller
// parameters) are written and read. Records declare their members in code (see JsonValue.h);
// the shared style is: names as declared, enumerations as numbers, numbers in the shortest
// form that reads back the same, non-ASCII text unescaped, UTF-8 without byte-order mark;
// reading accepts comments, trailing commas, numbers given as strings and names in any
// letter case, and reads by tokens without building a document tree; files are read in
// pieces, so a large file is never held whole in memory.
//
// Files are replaced safely: the text is written to a temporary file in the target folder,
// flushed and synced, then renamed over the target, so a failed write leaves the old file
// as it was.
//
// Errors (Exceptions.h): ApplicationException for a path without a folder, FileNotFoundException,
// FormatException for blank text (quoting a short excerpt of it), JsonException for malformed
// text, values of the wrong kind and values JSON cannot hold, NullReferenceException when a new
// record is read from the literal null, IOException for failed reads and writes (with the
// system's reason). Nothing here logs; callers decide.
// Stateless: any thread may call any function.

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/GzipDeflater.h"
#include "Quennick/CommonModule/JsonValue.h"
#include "Quennick/CommonModule/PieceRelay.h"

#include <QString>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

class QSaveFile;

namespace Quennick::CommonModule {

class JsonExt2 {
public:
    JsonExt2() = delete;

    template <typename T>
    static std::string ToJson(const T& value, JsonWriteOptions options = {})
    {
        JsonWriter writer(options);
        JsonValue<T>::Write(writer, value);
        return writer.Take();
    }

    template <typename T>
    static std::string ToIndentedJson(const T& value)
    {
        return ToJson(value, {.Indented = true});
    }

    // Creates the target's folder when missing, then replaces the file. The text goes to the
    // temporary file in pieces as it is made, so a large project is never held whole as text;
    // when making it fails (a value JSON cannot hold), the target stays as it was.
    template <typename T>
    static void ToJsonFile(const T& value, const QString& path, bool indented)
    {
        PrepareFolder(path);
        ReplacingFile file(path);
        JsonWriter writer({.Indented = indented}, [&file](std::string_view piece) { file.Write(piece); });
        JsonValue<T>::Write(writer, value);
        file.Write(writer.Take());
        file.Commit();
    }

    // A new value read from the text; members absent from it keep their declared defaults.
    template <typename T>
    static T FromJson(std::string_view text)
    {
        CheckTextNotBlank(text);
        std::optional<T> result;
        JsonReader::Parse(text, NewValueRoot(result));
        return TakeResult(result);
    }

    // A new value read from text that arrives in pieces, as it arrives, with FromJson's checks
    // and messages: when the text cannot be read to its end (source errors such as a broken
    // gzip stream), or is blank, that is reported rather than where the parse stopped, as if
    // the whole text had been read first.
    template <typename T>
    static T FromJsonSource(JsonReader::ByteSource& source)
    {
        std::optional<T> result;
        ParseSource(source, NewValueRoot(result));
        return TakeResult(result);
    }

    // Replaces the file with the gzip-compressed text, compressing each piece as soon as it is
    // made, on a thread beside the one making the text, so that neither the text nor the
    // compressed bytes are held whole and the two take the time of the slower one.
    template <typename T>
    static void ToCompressedJsonFile(const T& value, const QString& path, JsonWriteOptions options)
    {
        ReplacingFile file(path);
        GzipDeflater deflater([&file](std::string_view piece) { file.Write(piece); });
        PieceRelay relay([&deflater](std::string_view piece) { deflater.Write(piece); });
        JsonWriter writer(options, [&relay](std::string_view piece) { relay.Push(piece); });
        JsonValue<T>::Write(writer, value);
        relay.Push(writer.Take());
        relay.Finish();
        deflater.Finish();
        file.Commit();
    }

    // Reads the file in pieces, never holding its whole text. Throws
    // OperationCanceledException, within a piece of the file, once stop is requested.
    template <typename T>
    static T FromJsonFile(const QString& path, std::stop_token stop = {})
    {
        std::optional<T> result;
        ParseFile(path, NewValueRoot(result), std::move(stop));
        return TakeResult(result);
    }

    // Fills the existing record from the text: members present replace the record's values
    // in text order, members absent keep theirs, lists are replaced, nested records are new.
    // When the text fails part way, the members read before the fault keep their new values.
    // Returns false, changing nothing, when the text is the literal null.
    template <JsonRecord T>
    static bool LoadFromJson(T& target, std::string_view text)
    {
        CheckTextNotBlank(text);
        bool loaded = false;
        JsonReader::Parse(text, PopulateRoot(target, loaded));
        return loaded;
    }

    template <JsonRecord T>
    static bool LoadFromJsonFile(T& target, const QString& path)
    {
        bool loaded = false;
        ParseFile(path, PopulateRoot(target, loaded));
        return loaded;
    }

    // Replaces the file with the text through a synced temporary file in the same folder.
    static void WriteFile(const QString& path, std::string_view text);

private:
    // A file replaced safely: written to a temporary file beside the target, which Commit
    // syncs and renames over the target; dropped without Commit, it is removed and the target
    // stays as it was. Failures throw IOException naming the file.
    class ReplacingFile {
    public:
        explicit ReplacingFile(const QString& path);
        ~ReplacingFile();
        ReplacingFile(const ReplacingFile&) = delete;
        ReplacingFile& operator=(const ReplacingFile&) = delete;

        void Write(std::string_view text);
        void Commit();

    private:
        [[noreturn]] void Fail(const QString& reason);

        QString m_path;
        std::unique_ptr<QSaveFile> m_file;
        qint64 m_written = 0;
        qint64 m_flushed = 0;
    };

    template <typename T>
    static JsonReader::RootHandler NewValueRoot(std::optional<T>& result)
    {
        return [&result](JsonReader& reader, const JsonToken& first) {
            if (first.Type != JsonToken::Kind::Null) {
                JsonValue<T>::Read(reader, first, [&result](T&& value) { result.emplace(std::move(value)); });
            }
        };
    }

    template <typename T>
    static T TakeResult(std::optional<T>& result)
    {
        if (!result) {
            throw NullReferenceException("DeserializeObject failed");
        }
        return std::move(*result);
    }

    template <JsonRecord T>
    static JsonReader::RootHandler PopulateRoot(T& target, bool& loaded)
    {
        return [&target, &loaded](JsonReader& reader, const JsonToken& first) {
            if (first.Type == JsonToken::Kind::Null) {
                return;
            }
            if (first.Type != JsonToken::Kind::StartObject) {
                JsonDetail::FailKind(reader, first, "an object");
            }
            loaded = true;
            reader.Push(std::make_unique<JsonDetail::PopulateFrame<T>>(target));
        };
    }

    // The checks and messages every JSON file read shares: a missing file, a blank one.
    static void ParseFile(const QString& path, const JsonReader::RootHandler& root, std::stop_token stop = {});
    static void ParseSource(JsonReader::ByteSource& source, const JsonReader::RootHandler& root);
    static void PrepareFolder(const QString& path);
    static void CheckTextNotBlank(std::string_view text);
};

} // namespace Quennick::CommonModule
