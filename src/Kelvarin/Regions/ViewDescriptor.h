#pragma once
// A view as the container knows it: the QML file that a region host or a dialog layer
// instantiates. Each view is a type of its own derived from this one, so views are resolved,
// registered and paired with view models by type; C++ never builds the view's items.

#include <QUrl>

namespace Kelvarin::Regions {

class ViewDescriptor {
public:
    explicit ViewDescriptor(QUrl source) : m_source(std::move(source)) {}
    virtual ~ViewDescriptor() = default;

    const QUrl& Source() const { return m_source; }

private:
    QUrl m_source;
};

} // namespace Kelvarin::Regions
