/*
 * Renders a list of tracks as one JSON array, splitting larger compact lists across threads.
 * Workers claim indexes from a shared counter and leave each track's text, or its exception, in
 * the slot of that index. Once all threads have joined, the texts go to the caller's writer in
 * list order.
 */
#include "Caldrevo/Core/Script/OrvaneDataTrack.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>

void Quennick::CommonModule::JsonValue<Caldrevo::Core::Script::OrvaneDataTrackList>::Write(JsonWriter& writer,
                                                                                           const List& tracks)
{
    if (writer.Options().Indented || tracks.size() < 2) {
        JsonDetail::ListValue<List>::Write(writer, tracks);
        return;
    }
    std::vector<std::string> texts(tracks.size());
    std::vector<std::exception_ptr> errors(tracks.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to one worker, so the slots need no lock.
        for (std::size_t i = next++; i < tracks.size(); i = next++) {
            try {
                JsonWriter part(writer.Options());
                JsonValue<Caldrevo::Core::Script::OrvaneDataTrack>::Write(part, tracks[i]);
                texts[i] = part.Take();
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    {
        // The block's end joins the threads, so every slot is settled before the errors are read.
        const std::size_t workers = std::min<std::size_t>(tracks.size(), std::max(1u, std::thread::hardware_concurrency()));
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w) {
            threads.emplace_back(work);
        }
    }
    // Rethrown before the array is opened, so a failed track leaves nothing in the caller's
    // writer.
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    writer.StartArray();
    for (const std::string& text : texts) {
        writer.RawValue(text);
    }
    writer.EndArray();
}
