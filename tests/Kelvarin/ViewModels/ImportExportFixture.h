#pragma once
// The main view model with the import dialogs' views registered, the English dictionary
// installed and each view remembering the model it was bound to.

#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Kelvarin/Services/LocalizationService.h"

#include "KelvarinViewModel/DataTrack.h"

#include <QVariant>

namespace KelvarinTests {

class ImportExportFixture : public MainViewModelFixture {
protected:
    ImportExportFixture()
    {
        Container.Views.Register(QStringLiteral("ImportCsvView"));
        Container.Views.Register(QStringLiteral("ImportIoScriptView"));
        KelvarinViewModel::CurrentPlatform::SetSetDataContext([](QObject* view, QObject* dataContext) {
            view->setProperty("viewModel", QVariant::fromValue(dataContext));
        });
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
    }

    ~ImportExportFixture() override
    {
        while (!Presenter.Open().empty()) {
            Presenter.CloseWithoutButton();
        }
    }

    // The model bound to the view of the dialog shown last.
    template <typename ViewModel>
    ViewModel* BoundViewModel() const
    {
        if (Container.Views.Resolved().empty()) {
            return nullptr;
        }
        return qobject_cast<ViewModel*>(Container.Views.Resolved().back()->property("viewModel").value<QObject*>());
    }

    bool IsOpen(const std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>& dialog) const
    {
        const auto open = Presenter.Open();
        return std::find(open.begin(), open.end(), dialog) != open.end();
    }

    // Each track's samples and control points, to tell whether anything changed.
    static std::vector<std::pair<std::vector<double>, std::vector<double>>>
    Contents(const Kelvarin::Project::ProjectViewModel& project)
    {
        std::vector<std::pair<std::vector<double>, std::vector<double>>> contents;
        for (const auto& track : project.DataTracks()) {
            std::vector<double> controlPoints;
            for (const auto& point : track->ControlPoints()) {
                controlPoints.push_back(point->X());
                controlPoints.push_back(point->Y());
            }
            contents.emplace_back(Samples(*track), std::move(controlPoints));
        }
        return contents;
    }

    static std::vector<double> Samples(const Kelvarin::DataTrack& track)
    {
        std::vector<double> values;
        for (const auto& point : track.Points()) {
            values.push_back(point.Y);
        }
        return values;
    }
};

} // namespace KelvarinTests
