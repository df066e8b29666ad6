#include "KelvarinViewModel/Mvvm/ObjectListModel.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaType>

#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::Mvvm {
namespace {

using Model = ObjectListModel<QObject>;

// A model of four named rows "a" to "d".
void Fill(Model& model)
{
    for (const char* name : {"a", "b", "c", "d"}) {
        auto item = std::make_shared<QObject>();
        item->setObjectName(QString::fromLatin1(name));
        model.Insert(model.Count(), std::move(item));
    }
}

// The rows' names in model order, read the way a view reads them: through the role.
std::string RowNames(const Model& model)
{
    std::string names;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto* object = model.data(model.index(row), Model::ModelDataRole).value<QObject*>();
        names += object != nullptr ? object->objectName().toStdString() : "?";
    }
    return names;
}

struct MoveCase {
    const char* Name;
    qsizetype From;
    qsizetype To;
    int Destination; // the row before which the model announces the move, in the old order
    const char* Order;
};

class ObjectListModelMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(ObjectListModelMoveTest, AnnouncesTheDestinationBeforeWhichTheRowLands)
{
    Model model;
    Fill(model);
    std::vector<int> destinations;
    QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                     [&](const QModelIndex&, int, int, const QModelIndex&, int row) { destinations.push_back(row); });

    model.Move(GetParam().From, GetParam().To);

    EXPECT_EQ(destinations, std::vector<int>{GetParam().Destination});
    EXPECT_EQ(RowNames(model), GetParam().Order);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ObjectListModelMoveTest,
    testing::Values(MoveCase{"FirstToLast", 0, 3, 4, "bcda"}, MoveCase{"LastToFirst", 3, 0, 0, "dabc"},
                    MoveCase{"OneDown", 1, 2, 3, "acbd"}, MoveCase{"OneUp", 2, 1, 1, "acbd"},
                    MoveCase{"InnerDown", 0, 2, 3, "bcad"}),
    KelvarinTests::ParamName);

TEST(ObjectListModel, MoveInPlace_AnnouncesNothing)
{
    Model model;
    Fill(model);
    int moves = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });

    model.Move(2, 2);

    EXPECT_EQ(moves, 0);
    EXPECT_EQ(RowNames(model), "abcd");
}

TEST(ObjectListModel, IndexOutsideTheList_IsRefused)
{
    Model model;
    Fill(model);

    EXPECT_THROW(model.Move(0, 4), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(model.Insert(5, std::make_shared<QObject>()), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_THROW(model.RemoveAt(-1), Quennick::CommonModule::ArgumentOutOfRangeException);
    EXPECT_EQ(RowNames(model), "abcd");
}

// The QML engine takes ownership of a parentless object that an invokable method returns and
// deletes it when it collects garbage; the list owns its rows, so none may leave that way.
TEST(ObjectListModel, NoInvokableMethod_HandsARowToTheScriptEngine)
{
    const QMetaObject& type = ObjectListModelBase::staticMetaObject;
    for (int i = type.methodOffset(); i < type.methodCount(); ++i) {
        const QMetaMethod method = type.method(i);
        EXPECT_FALSE(method.returnMetaType().flags().testFlag(QMetaType::PointerToQObject))
            << method.methodSignature().toStdString();
    }
}

} // namespace
} // namespace Kelvarin::Mvvm
