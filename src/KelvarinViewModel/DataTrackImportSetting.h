#pragma once
// One row of the "Import CSV" dialog: a project track and whether the user ticked it to
// receive the script's data. UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"

namespace Kelvarin {

class DataTrack;

class DataTrackImportSetting : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool Import READ Import WRITE SetImport NOTIFY ImportChanged)

public:
    explicit DataTrackImportSetting(QObject* parent = nullptr);

    ::Kelvarin::DataTrack* DataTrack() const { return m_dataTrack; }
    void SetDataTrack(::Kelvarin::DataTrack* value) { SetProperty(m_dataTrack, value, "DataTrack"); }
    bool Import() const { return m_import; }
    void SetImport(bool value) { SetProperty(m_import, value, "Import"); }

signals:
    void ImportChanged();

private:
    ::Kelvarin::DataTrack* m_dataTrack = nullptr;
    bool m_import = false;
};

} // namespace Kelvarin
