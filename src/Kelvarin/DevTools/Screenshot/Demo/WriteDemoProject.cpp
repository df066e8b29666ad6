// Writes the demo project and its clips into the folder named by the only argument (the demo
// folder of the source tree): "demo.kelvarinproject" and "Clips/<name>.json". Run it after
// changing DemoProject or the project file format, then commit what it wrote.

#include "Kelvarin/DevTools/Screenshot/Demo/DemoProject.h"

#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include <QCoreApplication>
#include <QDir>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using Kelvarin::DevTools::Screenshot::DemoProject;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: WriteDemoProject <demo folder>\n";
        return 2;
    }
    try {
        const QDir folder(arguments[1]);
        Kelvarin::Mvvm::EventAggregator events;
        const auto project = DemoProject::Make(events);
        Kelvarin::Services::ProjectDataService service([&events] { return std::make_shared<Kelvarin::DataTrack>(events); },
                                                       [] { return DemoProject::SavedAt(); });
        service.SaveProject(service.BuildStorage(*project, project->ReferenceVideo()),
                            folder.filePath(DemoProject::FileName), true);
        const Kelvarin::Clips::ClipLibrary library(folder.filePath(DemoProject::ClipFolderName));
        QDir().mkpath(library.Folder());
        for (Kelvarin::Clips::ClipStorage& clip : DemoProject::DemoClips()) {
            library.Save(clip);
        }
    } catch (const std::exception& error) {
        std::cerr << "WriteDemoProject: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
