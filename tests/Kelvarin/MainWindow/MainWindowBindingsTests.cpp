/*
 * Checks the bindings of the window, its menu and the main view from one table. A row names an
 * object, one of its properties, a setter for the source and pairs of source value and expected
 * property value. CheckBindings receives the table together with Find, which turns the names into
 * objects. The rows share one window and one project, so each setter has to leave a state the next
 * row can start from.
 */
#include "Kelvarin/Bindings/BindingHarness.h"
#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "KelvarinViewModel/CurrentPlatform.h"

namespace KelvarinTests {
namespace {

class MainWindowBindingsTest : public MainWindowFixture {
protected:
    // The window by its name, an item of the window, or an entry of the menu.
    QObject* Find(const QString& name) const
    {
        // The window comes first, then its items, and the menu is asked only when both have
        // failed.
        if (name == app.Window->objectName()) {
            return app.Window;
        }
        if (QQuickItem* item = Item(name)) {
            return item;
        }
        return MenuEntry(name);
    }

    // A box shows (the About box) or none does.
    void ShowBox(const QVariant& shown)
    {
        // Asking for no box when none shows does nothing; otherwise Return closes the open one,
        // and the wait ensures that it is gone before a property is read.
        if (shown.toBool()) {
            viewModel->AboutCommand()->execute();
            ASSERT_TRUE(AwaitBox());
        } else if (kit.TopLayer()) {
            kit.Key(Qt::Key_Return);
            ASSERT_TRUE(ProcessEventsUntil([this] { return kit.TopLayer() == nullptr; }));
        }
    }

    void SetFile(const QVariant& path)
    {
        // A null value means no file at all, which the titles show as the unnamed project.
        viewModel->SetCurrentProjectFile(path.isNull() ? std::nullopt : std::optional<QString>(path.toString()));
    }

    // Looked up and not written out, so the expected title follows the language in use.
    static QString Unnamed() { return KelvarinViewModel::CurrentPlatform::Loc(QStringLiteral("LangRes_UnnamedProject")); }
};

TEST_F(MainWindowBindingsTest, MainWindowAndMainView_ShowTheirSources)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Demo.KelvarinProject")));
    const auto setFile = [this](const QVariant& path) { SetFile(path); };
    const auto showBox = [this](const QVariant& shown) { ShowBox(shown); };
    // Only the file name reaches the title; the folders of the path are dropped.
    const std::vector<BindingCase> titles = {
        {QStringLiteral("/home/u/Shows/Demo.KelvarinProject"), QStringLiteral("Kelvarin - Demo.KelvarinProject")},
        {QVariant(), "Kelvarin - " + Unnamed()},
    };
    // Shown means disabled and the reverse. The case without a box comes second, so every row that
    // uses this list ends with the box closed.
    const std::vector<BindingCase> disabledByBox = {{true, false}, {false, true}};

    const BindingRow rows[] = {
        {"MainWindow: title", QStringLiteral("ThisMainWindow"), "title", setFile, titles},
        {"MainWindow: middle title text", QStringLiteral("TitleText"), "text", setFile, titles},
        {"MainWindow: unsaved mark visible", QStringLiteral("UnsavedMark"), "visible",
         [&](const QVariant& changed) { project->SetAnyChange(changed.toBool()); },
         {{true, true}, {false, false}}},
        {"MainWindow: menu enabled", QStringLiteral("MainMenu"), "enabled", showBox, disabledByBox},
        {"MainView: grid enabled", QStringLiteral("MainViewGrid"), "enabled", showBox, disabledByBox},
        {"MainMenu: Save enabled", QStringLiteral("LangRes_Menu_Save"), "enabled",
         [&](const QVariant& open) {
             // The first case takes the project away and the second brings the same one back. This
             // row stands last because it alone removes the project the others rely on.
             if (open.toBool()) {
                 viewModel->ActivateProject(project, std::nullopt, std::nullopt);
             } else {
                 viewModel->ClearCurrent();
                 viewModel->SetCurrentProjectVM(nullptr);
             }
         },
         {{false, false}, {true, true}}},
    };
    CheckBindings(rows, [this](const QString& name) { return Find(name); });
}

} // namespace
} // namespace KelvarinTests
