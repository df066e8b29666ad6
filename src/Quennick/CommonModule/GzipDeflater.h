#pragma once
// Compresses text into one gzip member (the library's standard header, default level) as it
// arrives, so that a large text can be compressed while it is still being made and never be
// held whole. The compressed bytes go to the sink in pieces. One deflater per stream; not
// shared between threads.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace Quennick::CommonModule {

class GzipDeflater {
public:
    using Sink = std::function<void(std::string_view compressed)>;

    explicit GzipDeflater(Sink sink);
    ~GzipDeflater();
    GzipDeflater(const GzipDeflater&) = delete;
    GzipDeflater& operator=(const GzipDeflater&) = delete;

    void Write(std::string_view text);
    // Ends the stream; nothing may be written after it.
    void Finish();

private:
    void Deflate(std::string_view text, int flush);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    Sink m_sink;
};

} // namespace Quennick::CommonModule
