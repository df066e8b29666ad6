// One check over the meta-object of every QObject view model: each writable property with a
// change signal raises it once for a real change, every property whose value the write changes
// raises its own signal exactly once, and writing the value a property already holds raises
// nothing. A second check keeps every name QML sees in Qt's lower camel case.

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/MarkListViewModel.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;

// A view model with whatever it needs kept alive beside it.
struct Subject {
    // Members are destroyed in reverse order, so this subject lets go of the view model before the
    // services it was built on. A shared_ptr<void> still runs the right destructor, and it is null
    // where nothing is needed.
    std::shared_ptr<void> Dependencies;
    std::shared_ptr<QObject> Object;
};

// X counts up from 0 and y is a sine between -10 and 10, which stays within the -20 to 20 that the
// SimplifyViewModel case passes along.
std::vector<RPoint> Ramp(int count)
{
    std::vector<RPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({static_cast<double>(i), std::sin(i * 0.1) * 10});
    }
    return points;
}

// The view models receive these by reference, so whoever builds one has to keep this object alive
// beside it.
struct Services {
    Mvvm::EventAggregator Aggregator;
    KelvarinTests::FakeFilePickerService FilePicker;
    KelvarinTests::FakeNotificationService Notifications;
};

std::shared_ptr<DataTrack> LoadedTrack(Mvvm::EventAggregator& aggregator)
{
    auto track = std::make_shared<DataTrack>(aggregator);
    track->LoadDirectPoints(Ramp(200));
    track->SetIsReadonly(false);
    return track;
}

struct SubjectCase {
    const char* name;
    // A factory, not an instance: the signal test calls it again for every property it writes.
    std::function<Subject()> make;
};

// The view models under test. A type that is not listed here is not checked by these tests, so a
// new one needs an entry.
const SubjectCase Subjects[] = {
    {"DataTrack",
     [] {
         auto services = std::make_shared<Services>();
         return Subject{services, LoadedTrack(services->Aggregator)};
     }},
    {"CurveCoreViewModel",
     [] {
         auto services = std::make_shared<Services>();
         return Subject{services,
                        std::make_shared<CurveCoreViewModel>(LoadedTrack(services->Aggregator), services->Aggregator)};
     }},
    {"DataTracksViewModel",
     [] {
         auto services = std::make_shared<Services>();
         auto tracks = std::make_shared<DataTracksViewModel>(services->Aggregator);
         auto project = std::make_shared<Project::ProjectViewModel>();
         project->DataTracks().Add(LoadedTrack(services->Aggregator));
         tracks->ApplyProject(project);
         return Subject{services, tracks};
     }},
    {"ProjectViewModel",
     [] {
         auto services = std::make_shared<Services>();
         auto project = std::make_shared<Project::ProjectViewModel>();
         project->DataTracks().Add(LoadedTrack(services->Aggregator));
         return Subject{services, project};
     }},
    {"Mark", [] { return Subject{nullptr, std::make_shared<Mark>()}; }},
    {"MarkListViewModel", [] { return Subject{nullptr, std::make_shared<MarkListViewModel>()}; }},
    {"DataTrackImportSetting", [] { return Subject{nullptr, std::make_shared<DataTrackImportSetting>()}; }},
    {"ImportCsvViewModel",
     [] {
         auto services = std::make_shared<Services>();
         return Subject{services, std::make_shared<ImportCsvViewModel>(services->FilePicker, services->Notifications)};
     }},
    {"ImportIoScriptViewModel", [] { return Subject{nullptr, std::make_shared<ImportIoScriptViewModel>()}; }},
    {"SimplifyViewModel",
     [] { return Subject{nullptr, std::make_shared<Simplifier::SimplifyViewModel>(Ramp(300), -20, 20)}; }},
    {"UndoHistory", [] { return Subject{nullptr, std::make_shared<Undo::UndoHistory>()}; }},
    {"DelegateCommand",
     [] { return Subject{nullptr, std::make_shared<Mvvm::DelegateCommand>([](const QVariant&) {})}; }},
};

// A value of the property's type other than `current`; none for types that cannot be made
// here (object pointers, which only the view model's own members hand out).
std::optional<QVariant> OtherValue(const QMetaProperty& property, const QVariant& current)
{
    // Enums are handled before the switch, because their type ids are not among the built-in ones
    // listed there.
    if (property.isEnumType()) {
        const QMetaEnum enumeration = property.enumerator();
        for (int i = 0; i < enumeration.keyCount(); ++i) {
            const int value = enumeration.value(i);
            if (value != current.toInt()) {
                // Built with the enum's own meta-type, which reads its value from the int's
                // address; this relies on the enum being stored like an int.
                return QVariant(property.metaType(), &value);
            }
        }
        return std::nullopt;
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(!current.toBool());
    case QMetaType::Int:
        return QVariant(current.toInt() + 1);
    case QMetaType::Double:
        // NaN and infinity stay what they are when 1.5 is added, so they would give no real
        // change; such a value is replaced by 1.0.
        return QVariant(std::isfinite(current.toDouble()) ? current.toDouble() + 1.5 : 1.0);
    case QMetaType::Float:
        return QVariant(std::isfinite(current.toFloat()) ? current.toFloat() + 1.5F : 1.0F);
    case QMetaType::QString:
        return QVariant(current.toString() + "x");
    case QMetaType::QVariant:
        // A QVariant property is treated as a number, and one without a value gets 1.0.
        return QVariant(current.isValid() ? current.toDouble() + 1.5 : 1.0);
    default:
        // The caller skips the property when there is no value to write.
        return std::nullopt;
    }
}

// Every notifying property's signal, counted while it lives.
class SignalCounts {
public:
    explicit SignalCounts(QObject& object)
        : m_object(object)
    {
        const QMetaObject* type = object.metaObject();
        // Starts at 0, so inherited properties with a change signal are watched too.
        for (int i = 0; i < type->propertyCount(); ++i) {
            const QMetaProperty property = type->property(i);
            if (property.hasNotifySignal()) {
                m_spies.emplace(property.name(), std::make_unique<QSignalSpy>(&object, property.notifySignal()));
            }
        }
    }

    int Of(const char* name) const { return static_cast<int>(m_spies.at(name)->count()); }

    // Reads the watched properties as they are now. A snapshot on each side of a write shows which
    // ones it changed.
    std::map<std::string, QVariant> Values() const
    {
        std::map<std::string, QVariant> values;
        for (const auto& [name, spy] : m_spies) {
            values[name] = m_object.property(name.c_str());
        }
        return values;
    }

    const std::map<std::string, std::unique_ptr<QSignalSpy>>& Spies() const { return m_spies; }

private:
    // A plain reference, so the counts must not outlive the object; the tests declare the subject
    // first.
    QObject& m_object;
    std::map<std::string, std::unique_ptr<QSignalSpy>> m_spies;
};

class ChangeSignals : public testing::TestWithParam<SubjectCase> {};

TEST_P(ChangeSignals, EachWrite_RaisesEveryChangedPropertyOnce_AndAnEqualWriteNothing)
{
    int changed = 0;
    // The temporary subject is gone after this line, but the meta-object is static data of the
    // class and stays valid.
    const QMetaObject* type = GetParam().make().Object->metaObject();
    for (int i = 0; i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        if (!property.isWritable() || !property.hasNotifySignal()) {
            continue;
        }
        // A fresh view model for each property, so one write does not set up the next.
        const Subject subject = GetParam().make();
        QObject& object = *subject.Object;
        // The other value is worked out from the one the fresh object holds, before any spy is
        // attached.
        const std::optional<QVariant> value = OtherValue(property, property.read(&object));
        if (!value) {
            continue;
        }
        SCOPED_TRACE(property.name());

        // The spies have to be connected before the write, or its signals would go uncounted.
        const SignalCounts counts(object);
        const auto before = counts.Values();
        ASSERT_TRUE(property.write(&object, *value));
        const auto after = counts.Values();
        // A single-choice flag ignores being cleared; every other write here is a change.
        if (before.at(property.name()) != after.at(property.name())) {
            ++changed;
        }
        // Looks at every watched property, not just the written one, since a write may change
        // others that depend on it. A changed value with no signal would leave QML bindings stale.
        // A property that kept its value may be signalled once, but not twice.
        for (const auto& [name, spy] : counts.Spies()) {
            if (before.at(name) != after.at(name)) {
                EXPECT_EQ(spy->count(), 1) << name << " changed";
            } else {
                EXPECT_LE(spy->count(), 1) << name << " kept its value";
            }
        }

        // Fresh spies start from zero, so signals of the first write are not counted again.
        const SignalCounts again(object);
        // Writes back the value that was read, not the one first written: the view model may have
        // adjusted or ignored that one, and writing it again might be a real change.
        ASSERT_TRUE(property.write(&object, after.at(property.name())));
        for (const auto& [name, spy] : again.Spies()) {
            EXPECT_EQ(spy->count(), 0) << name << " raised by an equal write";
        }
    }
    EXPECT_GT(changed, 0);
}

// Looks at the first character only, and accepts just a to z; an underscore or digit fails.
bool StartsLowerCase(const char* name)
{
    return name[0] >= 'a' && name[0] <= 'z';
}

TEST_P(ChangeSignals, PropertiesChangeSignalsAndInvokables_UseLowerCamelCase)
{
    const Subject subject = GetParam().make();
    const QMetaObject* type = subject.Object->metaObject();
    // Skips the properties QObject itself declares, unlike the signal test, which starts at 0.
    for (int i = QObject::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        EXPECT_TRUE(StartsLowerCase(property.name())) << property.name();
        if (property.hasNotifySignal()) {
            // The signal must be the property name plus "Changed": a property "width" needs
            // "widthChanged".
            EXPECT_EQ(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        }
    }
    for (int i = QObject::staticMetaObject.methodCount(); i < type->methodCount(); ++i) {
        const QMetaMethod method = type->method(i);
        // Only functions marked Q_INVOKABLE have this type; signals and slots are listed among the
        // methods too, and are passed over.
        if (method.methodType() == QMetaMethod::Method) {
            EXPECT_TRUE(StartsLowerCase(method.name().constData())) << method.name().constData();
        }
    }
}

// Runs both tests for each of the 12 entries, 24 in all.
INSTANTIATE_TEST_SUITE_P(ViewModels, ChangeSignals, testing::ValuesIn(Subjects), KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin
