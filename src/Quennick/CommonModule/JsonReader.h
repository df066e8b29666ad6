#pragma once
// Reads JSON text as a stream of tokens (RapidJSON's SAX reader), never as a document tree,
// so that files with millions of numbers are read straight into their records. Each array
// or object being read is a JsonFrame on the reader's stack that receives the tokens inside
// it; JsonValue.h builds the frames of records and lists from their declared members.
// Accepts comments and trailing commas. Numbers are converted from their text by
// std::from_chars, never by the library's own conversion: whole numbers that fit 64 bits as
// integers, the others as the nearest double; one beyond the range of a double fails with
// the path of the value. Nesting deeper than 64 levels fails.
// One reader per text; not shared between threads.

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Quennick::CommonModule {

struct JsonToken {
    enum class Kind { Null, Bool, Number, String, Key, StartObject, EndObject, StartArray, EndArray };
    // How a number was written: a whole number that fits int64, a larger whole number, or one
    // with a fraction or exponent (or too large for an integer).
    enum class NumberForm { Integer, Unsigned, Real };

    Kind Type = Kind::Null;
    bool Boolean = false;
    NumberForm Form = NumberForm::Integer;
    std::int64_t Integer = 0;
    std::uint64_t Unsigned = 0;
    double Real = 0;
    // The string, the member name or the number as written; valid only while the token is
    // handled.
    std::string_view Text;

    // "a number", "a string", ... for messages.
    std::string_view Describe() const;
};

class JsonReader;

// An array or object being read.
class JsonFrame {
public:
    virtual ~JsonFrame() = default;
    // Receives the next token inside this value; returns true on its own closing token,
    // after which the reader drops the frame.
    virtual bool Accept(JsonReader& reader, const JsonToken& token) = 0;
    // Appends this level's part of the path of the value being read, such as ".Language"
    // or "[3]".
    virtual void AppendPath(std::string& path) const = 0;
    // The record this frame fills, when it is one of the given type.
    virtual const void* Filling(const std::type_info& /*type*/) const { return nullptr; }
};

class JsonReader {
public:
    static constexpr std::size_t MaxDepth = 64;

    // Receives the first token of the document's one value.
    using RootHandler = std::function<void(JsonReader&, const JsonToken&)>;

    // Parses the whole text; every token goes to the frame on top of the stack, the first
    // one to root. Throws JsonException for malformed text and for what the frames reject.
    static void Parse(std::string_view text, const RootHandler& root);

    // The same, reading the file in pieces so that a large file is never held whole. A
    // byte-order mark (UTF-8, UTF-16 or UTF-32) selects the encoding and is dropped; without
    // one, invalid UTF-8 becomes U+FFFD. Returns false, having sent no token, when the file
    // holds no value at all (only white space or comments). Throws IOException when the file
    // cannot be read, and OperationCanceledException, before the next piece is read, once
    // stop is requested.
    static bool ParseFile(QFile& file, const RootHandler& root, std::stop_token stop = {});

    // The bytes of UTF-8 text from somewhere other than a file, a piece at a time.
    class ByteSource {
    public:
        // Fills up to `capacity` bytes of buffer and gives how many; 0 only at the end.
        virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;

    protected:
        ~ByteSource() = default;
    };

    // Parses the text of source as it arrives, holding one piece of it at a time. The bytes
    // are taken as they are: no byte-order mark is looked for and nothing is repaired, as for
    // text in memory. Returns false, having sent no token, when the text holds no value.
    static bool ParseStream(ByteSource& source, const RootHandler& root);

    // Whole file bytes decoded as ParseFile decodes them, as UTF-8.
    static std::string DecodeText(std::string_view bytes);

    // Makes frame receive the tokens of the array or object that the current token opened.
    void Push(std::unique_ptr<JsonFrame> frame);

    // Ignores the value that starts with token (all of it, when it opens an array or object).
    void Skip(const JsonToken& token);

    // Where the current token ends, in bytes from the start of the (decoded) text; the text
    // of a number token ends there, so a caller that holds the text can take it as written.
    std::size_t Offset() const { return m_offset; }

    // The text after the current token that is already in memory (it may end anywhere, never
    // inside a character), for a frame that reads a long run of plain values itself, with a
    // JsonCursor, rather than token by token.
    std::string_view Ahead() const;
    // Moves past the first `length` characters of Ahead(). They must end where the parser may
    // go on in the frame's array: after one of its elements, before the ',' or ']' that follows.
    void Consume(std::size_t length);

    // The parser's input as Ahead and Consume see it.
    class Window {
    public:
        virtual std::string_view Ahead() const = 0;
        virtual void Consume(std::size_t length) = 0;

    protected:
        ~Window() = default;
    };

    // The innermost record of type T being filled around the current value, with the members
    // read so far; null when there is none. For a value whose reading depends on a member that
    // comes before it in the file.
    template <typename T>
    const T* Enclosing() const
    {
        for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
            if (const void* record = (*frame)->Filling(typeid(T))) {
                return static_cast<const T*>(record);
            }
        }
        return nullptr;
    }

    // Throws JsonException naming the problem, the path of the value being read and the
    // position in the text.
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    template <typename Stream>
    class Handler;

    JsonReader() = default;
    template <typename Stream>
    static bool Run(Stream& stream, const RootHandler& root);
    void Dispatch(const JsonToken& token);
    std::string Path() const;

    const RootHandler* m_root = nullptr;
    Window* m_window = nullptr;
    std::vector<std::unique_ptr<JsonFrame>> m_frames;
    std::size_t m_depth = 0;
    std::size_t m_offset = 0;
};

} // namespace Quennick::CommonModule
