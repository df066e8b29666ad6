#pragma once
// Base of every observable model and view model. A property change is raised twice in one
// step: as the property's own typed signal, which QML bindings and other view models follow,
// and as PropertyChanged(name), the general notification for code that watches a model by
// name. The name is the property's name in the C++ API ("DataName" for dataName).
// Raising allocates nothing: the name is a view of a string literal.
// Notifications are raised on the thread that changes the value.

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace Caldrevo::Core {

class ViewModelBase : public QObject {
    Q_OBJECT

public:
    explicit ViewModelBase(QObject* parent = nullptr);

signals:
    void PropertyChanged(const QString& propertyName);

protected:
    template <typename T>
    struct IsFunction : std::false_type {};
    template <typename R, typename... Args>
    struct IsFunction<std::function<R(Args...)>> : std::true_type {};

    // One change to raise: the typed signal of the derived class and the general name.
    class Change {
    public:
        template <typename Owner>
        Change(void (Owner::*signal)(), QStringView name)
            : m_signal(static_cast<Signal>(signal))
            , m_name(name)
        {
        }
        // A name without state behind it, raised for listeners by name only: a command
        // property, whose object never changes and which tells its own state through
        // canExecuteChanged.
        explicit Change(QStringView name)
            : m_name(name)
        {
        }

    private:
        friend class ViewModelBase;
        using Signal = void (ViewModelBase::*)();
        Signal m_signal = nullptr;
        QStringView m_name;
    };

    // The one setter: returns false and raises nothing when the stored value equals the new
    // one. Equality is the type's own ==, so strings compare ordinally and a stored NaN never
    // counts as equal; otherwise stores the value and raises `change`. Functions cannot be
    // compared: assigning one counts as a change unless the old and the new are both empty.
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, const Change& change)
    {
        return SetProperty(field, std::forward<U>(value), {change});
    }

    // The same setter for properties whose dependents are raised before (or around) the
    // property itself: on a change, raises `changes` in the order given.
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, std::initializer_list<Change> changes)
    {
        if constexpr (IsFunction<T>::value) {
            if (!field && !value) {
                return false;
            }
        } else if (field == value) {
            return false;
        }
        field = std::forward<U>(value);
        RaisePropertyChanged(changes);
        return true;
    }

    // Raises the typed signal, then PropertyChanged. Computed properties are raised this way
    // when one of their inputs changes.
    void RaisePropertyChanged(const Change& change);
    // Raises each change in the order given.
    void RaisePropertyChanged(std::initializer_list<Change> changes);
};

} // namespace Caldrevo::Core
