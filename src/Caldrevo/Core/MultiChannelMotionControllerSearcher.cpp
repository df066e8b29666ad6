/*
 * Runs one searcher per active network interface and merges their answers into a single timed
 * search. Search replaces the searchers and opens the window; each answer then passes on a receive
 * thread through the window test and the duplicate check into a queue guarded by the mutex. A
 * queued DeliverFound empties that queue on this object's thread, where Deliver raises the events.
 * The generation number ties every answer to the search that asked for it, so Search and Dispose
 * invalidate whatever is still under way by raising it.
 */
#include "Caldrevo/Core/MultiChannelMotionControllerSearcher.h"

#include "Quennick/CommonModule/SystemNetworkInterfaces.h"

#include <QMetaObject>
#include <QThread>

#include <spdlog/spdlog.h>

namespace Caldrevo::Core {

// A null interface list selects the shared system one, so m_networkInterfaces can be used without
// a null test.
MultiChannelMotionControllerSearcher::MultiChannelMotionControllerSearcher(
    asio::io_context& io, std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> networkInterfaces,
    DiscoveryOptions options, QObject* parent)
    : ViewModelBase(parent),
      m_io(io),
      m_networkInterfaces(networkInterfaces ? std::move(networkInterfaces)
                                            : Quennick::CommonModule::SystemNetworkInterfaces::Shared()),
      m_options(std::move(options))
{
    m_window.setSingleShot(true);
    // A coarse timer may be off by 5 percent, which is 250 ms of a 5000 ms window.
    m_window.setTimerType(Qt::PreciseTimer);
    connect(&m_window, &QTimer::timeout, this, [this] {
        m_windowOpen = false;
        SetProperty(m_isSearching, false, {&MultiChannelMotionControllerSearcher::isSearchingChanged, u"IsSearching"});
    });
}

MultiChannelMotionControllerSearcher::~MultiChannelMotionControllerSearcher()
{
    // The subscribed handlers capture this, so they have to be stopped before the members they use
    // are destroyed.
    Dispose();
}

void MultiChannelMotionControllerSearcher::Search()
{
    spdlog::info("Starting broadcast search");
    // Raised before the old searchers are stopped: if the last search was 5, this one is 6, and
    // answers still arriving or queued with 5 are dropped.
    const std::uint64_t generation = ++m_generation;
    DisposeSearchers();
    for (const auto& networkInterface : m_networkInterfaces->GetAllNetworkInterfaces()) {
        if (networkInterface.IsUp) {
            m_searchers.push_back(
                std::make_unique<MotionControllerSearcher>(m_io, networkInterface, m_options.Target, m_options.Timing));
        }
    }
    {
        // Cleared only after the old searchers are gone, so none of their handlers can put an
        // entry of the previous search back.
        const std::lock_guard lock(m_mutex);
        m_firstDeviceTypes.clear();
        m_duplicateDeviceIPs.clear();
    }
    RaisePropertyChanged({{&MultiChannelMotionControllerSearcher::duplicateDeviceIPsChanged, u"DuplicateDeviceIPs"},
                          {&MultiChannelMotionControllerSearcher::hasDuplicateDeviceIpChanged, u"HasDuplicateDeviceIp"}});
    m_window.start(m_options.Window);
    // Must be set before the requests go out, or the first answers would be dropped as outside the
    // window.
    m_windowOpen = true;
    SetProperty(m_isSearching, true, {&MultiChannelMotionControllerSearcher::isSearchingChanged, u"IsSearching"});
    for (const auto& searcher : m_searchers) {
        // Subscribed before the request is sent, so a quick answer finds its handler.
        searcher->FoundOneMotionController.Subscribe([this, generation](const Record& record) {
            MotionControllerSearcherFoundOneMotionController(generation, record);
        });
        searcher->Search();
    }
}

void MultiChannelMotionControllerSearcher::Dispose()
{
    m_window.stop();
    m_windowOpen = false;
    ++m_generation;
    DisposeSearchers();
}

void MultiChannelMotionControllerSearcher::DisposeSearchers()
{
    for (const auto& searcher : m_searchers) {
        searcher->FoundOneMotionController.Clear();
        // Waits for the endpoint's loop, so no handler of it runs afterwards.
        searcher->Dispose();
    }
    m_searchers.clear();
}

void MultiChannelMotionControllerSearcher::SetFilter(FilterPredicate filter)
{
    if (!m_filter && !filter) {
        return;
    }
    m_filter = std::move(filter);
    RaisePropertyChanged({&MultiChannelMotionControllerSearcher::filterChanged, u"Filter"});
}

QSet<QString> MultiChannelMotionControllerSearcher::DuplicateDeviceIPs() const
{
    const std::lock_guard lock(m_mutex);
    return m_duplicateDeviceIPs;
}

bool MultiChannelMotionControllerSearcher::HasDuplicateDeviceIp() const
{
    const std::lock_guard lock(m_mutex);
    return !m_duplicateDeviceIPs.isEmpty();
}

void MultiChannelMotionControllerSearcher::MotionControllerSearcherFoundOneMotionController(std::uint64_t generation,
                                                                                          const Record& record)
{
    // Reads only the two atomics, because m_isSearching is a plain field that belongs to this
    // object's thread.
    if (generation != m_generation || !m_windowOpen) {
        return;
    }
    const bool duplicate = DetectDuplicateDeviceIp(*record);
    // Made on this receive thread, the record goes to the searcher's thread before anyone binds to it.
    record->moveToThread(thread());
    // The record passes under the lock rather than inside the queued call, so that the hand-over
    // is one a race detector can see; the call itself carries nothing.
    {
        const std::lock_guard lock(m_mutex);
        m_found.push_back({generation, record, duplicate});
    }
    QMetaObject::invokeMethod(this, "DeliverFound", Qt::QueuedConnection);
}

// One call may deliver several records, and the calls queued for those then find the list empty.
// Swapping the list out keeps the lock short and free during delivery, so a subscriber can call
// DuplicateDeviceIPs, which takes the same mutex, without a deadlock.
void MultiChannelMotionControllerSearcher::DeliverFound()
{
    std::vector<Found> found;
    {
        const std::lock_guard lock(m_mutex);
        found.swap(m_found);
    }
    for (const Found& controller : found) {
        Deliver(controller.Generation, controller.Controller, controller.Duplicate);
    }
}

// Remembers the first device type seen for each address. If one address answers with type 0, then
// 4, then 4 again, the results are false, true, false: the first is stored, the second conflicts,
// the third is already known. Repeated answers of the same type are no conflict.
bool MultiChannelMotionControllerSearcher::DetectDuplicateDeviceIp(const SearchedReceiptDeviceConnectionInfo& record)
{
    const QString key = record.MotionBaseIP();
    if (key.trimmed().isEmpty()) {
        return false;
    }
    std::int32_t first = 0;
    {
        const std::lock_guard lock(m_mutex);
        const auto [entry, added] = m_firstDeviceTypes.try_emplace(key, record.DeviceType());
        if (added || entry->second == record.DeviceType() || m_duplicateDeviceIPs.contains(key)) {
            return false;
        }
        m_duplicateDeviceIPs.insert(key);
        first = entry->second;
    }
    spdlog::warn("检测到 IP 冲突: {Ip} 被多台下位机同时使用 —— DeviceType {Type1} 与 {Type2} 都用这个 IP 应答了广播搜索",
                 fmt::arg("Ip", key.toStdString()), fmt::arg("Type1", first), fmt::arg("Type2", record.DeviceType()));
    return true;
}

void MultiChannelMotionControllerSearcher::Deliver(std::uint64_t generation, const Record& record, bool duplicate)
{
    // Comes before the filter test, so a conflict is reported even when the filter rejects the
    // record.
    if (duplicate) {
        RaisePropertyChanged({{&MultiChannelMotionControllerSearcher::duplicateDeviceIPsChanged, u"DuplicateDeviceIPs"},
                              {&MultiChannelMotionControllerSearcher::hasDuplicateDeviceIpChanged, u"HasDuplicateDeviceIp"}});
        DuplicateDeviceIpDetected.Raise(record->MotionBaseIP());
    }
    // Tested again because the search may have ended or been replaced while the record was queued.
    if (generation != m_generation || !m_isSearching || (m_filter && !m_filter(*record))) {
        return;
    }
    FoundOneMotionController.Raise(record);
}

} // namespace Caldrevo::Core
