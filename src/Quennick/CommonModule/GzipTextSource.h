#pragma once
// The text inside gzip bytes (concatenated members one after the other, as gzip reads them),
// inflated a piece at a time as a reader asks for it, so that a reader that parses as it goes
// holds one piece, never the whole text. One source per read; not shared between threads.
//
// Errors (Exceptions.h): InvalidDataException for bytes that are not a complete gzip stream or
// that inflate to more than the limit, IOException for a failed read, OperationCanceledException
// once the stop token is set (checked before each piece).

#include "Quennick/CommonModule/JsonReader.h"

#include <QIODevice>

#include <cstdint>
#include <exception>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace Quennick::CommonModule {

class GzipTextSource final : public JsonReader::ByteSource {
public:
    // The device is open for reading and outlives the source.
    GzipTextSource(QIODevice& compressed, std::int64_t limit, std::stop_token stop = {});
    ~GzipTextSource();
    GzipTextSource(const GzipTextSource&) = delete;
    GzipTextSource& operator=(const GzipTextSource&) = delete;

    std::size_t Read(char* buffer, std::size_t capacity) override;

    // "1 GiB", "2000 bytes": a limit as messages give it.
    static std::string SizeText(std::int64_t bytes);

    // Text bytes handed out so far.
    std::int64_t Produced() const { return m_produced; }

private:
    struct Stream;

    std::size_t Inflate(char* buffer, std::size_t capacity);
    // Gives zlib the next compressed bytes; false when the device has none left.
    bool FillInput();

    QIODevice& m_compressed;
    const std::int64_t m_limit;
    const std::stop_token m_stop;
    std::unique_ptr<Stream> m_stream;
    std::vector<char> m_input;
    std::int64_t m_produced = 0;
    bool m_started = false;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

} // namespace Quennick::CommonModule
