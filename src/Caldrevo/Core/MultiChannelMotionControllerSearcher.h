#pragma once
// Searches for motion controllers on every network interface that is up, one
// MotionControllerSearcher each, and merges their findings for one search window (5000 ms by
// default): records arrive through FoundOneMotionController, and an address that answers with
// two different device kinds is reported once per search as a duplicate.
//
// Threads: lives on the UI thread, where Search is called. Answers are checked for duplicates
// on the receive threads; the records, the duplicate reports and every change notification
// reach subscribers on this object's thread, the records already moved to it, so bindings
// never see another thread.

#include "Caldrevo/Core/MotionControllerSearcher.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/INetworkInterfaces.h"

#include <QSet>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Caldrevo::Core {

struct DiscoveryOptions {
    DiscoveryTarget Target;
    // How long answers are accepted after a search starts.
    std::chrono::milliseconds Window{5000};
    Quennick::CommonModule::DeviceTiming Timing;
};

class MultiChannelMotionControllerSearcher : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isSearching READ IsSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool hasDuplicateDeviceIp READ HasDuplicateDeviceIp NOTIFY hasDuplicateDeviceIpChanged)

public:
    using Record = std::shared_ptr<SearchedReceiptDeviceConnectionInfo>;
    using FilterPredicate = std::function<bool(const SearchedReceiptDeviceConnectionInfo&)>;

    MultiChannelMotionControllerSearcher(asio::io_context& io,
                                         std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> networkInterfaces,
                                         DiscoveryOptions options = {}, QObject* parent = nullptr);
    ~MultiChannelMotionControllerSearcher() override;

    // Replaces the searchers by new ones for the interfaces that are up and opens a new window.
    void Search();
    void Dispose();

    bool IsSearching() const { return m_isSearching; }
    const FilterPredicate& Filter() const { return m_filter; }
    // Announced on every change except from none to none; predicates cannot be compared.
    void SetFilter(FilterPredicate filter);
    QSet<QString> DuplicateDeviceIPs() const;
    bool HasDuplicateDeviceIp() const;

    Quennick::CommonModule::Event<Record> FoundOneMotionController;
    Quennick::CommonModule::Event<QString> DuplicateDeviceIpDetected;

signals:
    void isSearchingChanged();
    void filterChanged();
    void duplicateDeviceIPsChanged();
    void hasDuplicateDeviceIpChanged();

private:
    // On a receive thread.
    void MotionControllerSearcherFoundOneMotionController(std::uint64_t generation, const Record& record);
    // True when the address has just joined the duplicates.
    bool DetectDuplicateDeviceIp(const SearchedReceiptDeviceConnectionInfo& record);
    // On this object's thread.
    void Deliver(std::uint64_t generation, const Record& record, bool duplicate);
    void DisposeSearchers();

    asio::io_context& m_io;
    const std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> m_networkInterfaces;
    const DiscoveryOptions m_options;
    std::vector<std::unique_ptr<MotionControllerSearcher>> m_searchers;
    QTimer m_window;
    bool m_isSearching = false;
    // IsSearching for the receive threads.
    std::atomic<bool> m_windowOpen{false};
    FilterPredicate m_filter;
    std::atomic<std::uint64_t> m_generation{0};

    mutable std::mutex m_mutex;
    std::map<QString, std::int32_t> m_firstDeviceTypes;
    QSet<QString> m_duplicateDeviceIPs;
};

} // namespace Caldrevo::Core
