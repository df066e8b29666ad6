#pragma once
// Base of every observable model and view model. A property change is raised twice in one
// step: as the property's own NOTIFY signal, which QML bindings follow, and as
// PropertyChanged(name), which code follows when it watches properties by name.
// Notifications are raised on the thread that changes the value.

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

namespace Caldrevo::Core {

class ViewModelBase : public QObject {
    Q_OBJECT

public:
    explicit ViewModelBase(QObject* parent = nullptr);

signals:
    void PropertyChanged(const QString& propertyName);

protected:
    // The one setter: returns false and raises nothing when the stored value equals the new
    // one. Equality is the type's own ==, so strings compare ordinally and a stored NaN never
    // counts as equal; otherwise stores the value and raises `propertyName`.
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, const char* propertyName)
    {
        return SetProperty(field, std::forward<U>(value), {propertyName});
    }

    // The same setter for properties whose dependents are raised before (or around) the
    // property's own name: on a change, raises `propertyNames` in the order given.
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, std::initializer_list<const char*> propertyNames)
    {
        if (field == value) {
            return false;
        }
        field = std::forward<U>(value);
        RaisePropertyChanged(propertyNames);
        return true;
    }

    // Raises the property's NOTIFY signal, when the class declares one, then PropertyChanged.
    // Computed properties are raised this way when one of their inputs changes.
    void RaisePropertyChanged(const char* propertyName);
    // Raises each name in the order given.
    void RaisePropertyChanged(std::initializer_list<const char*> propertyNames);
};

} // namespace Caldrevo::Core
